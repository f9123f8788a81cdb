#pragma once
// The window: full screen or windowed, the picture scaled into it with its aspect kept, and the
// pointer drawn over the shown frame (never into the program's picture).

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/backends/backend.h"
#include "kit/graphics/framebuffer.h"

namespace kit::sdl {

class Presentation {
 public:
  Presentation() = default;
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // Opens the full-screen window; false with the reason when it cannot.
  bool Open(const std::string& title, std::string& reason);
  bool IsOpen() const { return window_ != nullptr; }

  void SetFrame(const Framebuffer& frame);
  void Render();
  void ToggleFullscreen();

  // The pointer overlay; the next RenderIfDue shows a change.
  void SetPointer(int x, int y);
  void SetPointerVisible(bool visible);
  bool PointerVisible() const { return pointerVisible_; }
  void RenderIfDue();

  // A window position (in window units) as a pixel of the 640x480 picture, clamped to it; false
  // while nothing is shown.
  bool WindowToScreen(int wx, int wy, int& x, int& y) const;
  // Moves the system pointer to the window position of a picture pixel, when the window has focus.
  void WarpTo(int x, int y);

 private:
  void UpdateDest();
  void MakeArrow();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* arrow_ = nullptr;
  bool fullscreen_ = true;
  std::vector<uint32_t> argb_ = std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
  bool haveFrame_ = false;
  SDL_Rect dest_{0, 0, kScreenWidth, kScreenHeight};
  float pixelScale_ = 1.0f;  // renderer pixels per window unit (high-DPI screens)

  int pointerX_ = kScreenWidth / 2;
  int pointerY_ = kScreenHeight / 2;
  bool pointerVisible_ = false;
  bool overlayDirty_ = false;  // the pointer moved while shown, or was shown or hidden
  uint32_t lastRender_ = 0;
};

}  // namespace kit::sdl
