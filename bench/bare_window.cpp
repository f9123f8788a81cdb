// The yardstick for the programs' key-to-picture time: a bare SDL program that opens its window as
// the programs do (full screen, software renderer) and repaints the whole of it in the other of two
// colours at every key or pointer move, and does nothing else. scripts/measure times both.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Rect bounds{0, 0, 640, 480};
  SDL_GetDisplayBounds(0, &bounds);
  SDL_Window* window = SDL_CreateWindow("bare", bounds.x, bounds.y, bounds.w, bounds.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) return 1;
  SDL_ShowCursor(SDL_DISABLE);
  bool green = false;
  auto paint = [&] {
    SDL_SetRenderDrawColor(renderer, 0, green ? 170 : 0, green ? 0 : 170, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  };
  paint();
  SDL_Event e;
  while (SDL_WaitEvent(&e) != 0) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEMOTION) {
      green = !green;
      paint();
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      paint();
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
