/*
 * Shows the program's picture in an SDL window, scaled and centred, with an arrow drawn over it.
 * Open has to succeed first; then SetFrame loads a picture into the texture and Render puts it on
 * the screen. Pointer changes just mark the overlay, and RenderIfDue draws them at a limited rate.
 * Render also fixes the layout in dest_ and pixelScale_, through which WindowToScreen and WarpTo
 * convert positions in opposite directions.
 */
#include "kit/backends/sdl/sdl_presentation.h"

#include <algorithm>
#include <array>

#include "kit/backends/argb_frame.h"

namespace kit::sdl {

namespace {

// The classic arrow pointer: '#' black outline, '.' white inside.
constexpr std::array<const char*, 16> kArrow = {
    "#",         "##",         "#.#",        "#..#",    "#...#",    "#....#",   "#.....#",   "#......#",
    "#.......#", "#........#", "#.....####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "      ##",
};
constexpr int kArrowWidth = 10;
constexpr int kArrowHeight = 16;

// Limits RenderIfDue alone; a direct Render isn't held back.
constexpr uint32_t kFrameMs = 16;

uint32_t Argb(uint32_t rgb) { return 0xFF000000u | rgb; }

}  // namespace

// Textures belong to the renderer and the renderer to the window, so they go in that order. This
// must happen before SDL itself is shut down.
Presentation::~Presentation() {
  if (arrow_ != nullptr) SDL_DestroyTexture(arrow_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

// On failure, reason says why, and whatever was made so far is left to the destructor. The hints
// come first because SDL reads them while it creates the window, renderer and textures.
bool Presentation::Open(const std::string& title, std::string& reason) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The processor scales a 640x480 picture about as fast as a GL driver does here (3 ms a frame at
  // 1920x1080), and without loading GL the window shows its first picture in a third of the time
  // and the program needs a sixth of the memory. SDL_RENDER_DRIVER in the environment still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * 2,
                             kScreenHeight * 2, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  // The fallback for when no renderer came from the hint or the accelerated flag.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
  }
  if (renderer_ == nullptr || texture_ == nullptr) {
    reason = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  MakeArrow();
  // Gives the window a black picture before the first frame, and a valid layout for the first
  // pointer events.
  Render();
  return true;
}

// Loads the texture without drawing it; the frame shows at the next Render.
void Presentation::SetFrame(const Framebuffer& frame) {
  if (texture_ == nullptr) return;
  FrameToArgb(frame, argb_.data());
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), kScreenWidth * 4);
  haveFrame_ = true;
}

// Runs at each Render, so a resize needs no handling beyond a redraw. For a 640x480 picture,
// 2560x1440 gives the factor min(4, 3) = 3: 1920x1440 at (320, 0). An output of 800x400 gives 0;
// the height is the tighter side, and the picture is 533x400 at (133, 0).
void Presentation::UpdateDest() {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  // Above 1 on high-DPI screens, where a window unit covers several renderer pixels. A window of
  // width 0 must not be divided by.
  pixelScale_ = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  // An integer factor where one fits, otherwise the largest picture that keeps the aspect.
  const int factor = std::min(ow / kScreenWidth, oh / kScreenHeight);
  int w = 0, h = 0;
  if (factor >= 1) {
    w = kScreenWidth * factor;
    h = kScreenHeight * factor;
  } else if (ow * kScreenHeight < oh * kScreenWidth) {
    w = ow;
    h = ow * kScreenHeight / kScreenWidth;
  } else {
    h = oh;
    w = oh * kScreenWidth / kScreenHeight;
  }
  dest_ = {(ow - w) / 2, (oh - h) / 2, w, h};
}

void Presentation::Render() {
  if (renderer_ == nullptr) return;
  UpdateDest();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (haveFrame_) SDL_RenderCopy(renderer_, texture_, nullptr, &dest_);
  if (pointerVisible_ && arrow_ != nullptr) {
    const double scale = static_cast<double>(dest_.w) / kScreenWidth;
    // The arrow grows with the picture: at the factor 3 it is 30 by 48 pixels. Adding 0.5 rounds
    // the size to the nearest pixel where the factor isn't whole.
    SDL_Rect r{dest_.x + static_cast<int>(pointerX_ * scale), dest_.y + static_cast<int>(pointerY_ * scale),
               static_cast<int>(kArrowWidth * scale + 0.5), static_cast<int>(kArrowHeight * scale + 0.5)};
    SDL_RenderCopy(renderer_, arrow_, nullptr, &r);
  }
  SDL_RenderPresent(renderer_);
  lastRender_ = SDL_GetTicks();
  // This drawing included the arrow, so RenderIfDue has nothing left to do.
  overlayDirty_ = false;
}

void Presentation::RenderIfDue() {
  // A change that comes too early stays marked, so this has to be called again for it to show. The
  // unsigned difference stays right when SDL_GetTicks wraps.
  if (overlayDirty_ && SDL_GetTicks() - lastRender_ >= kFrameMs) Render();
}

void Presentation::MakeArrow() {
  // Starts out fully transparent; with blending on, the picture shows through wherever the rows of
  // kArrow have a space or end early.
  std::vector<uint32_t> px(kArrowWidth * kArrowHeight, 0);
  for (int y = 0; y < kArrowHeight; ++y) {
    for (int x = 0; kArrow[static_cast<size_t>(y)][x] != '\0'; ++x) {
      const char c = kArrow[static_cast<size_t>(y)][x];
      if (c == '#') px[static_cast<size_t>(y * kArrowWidth + x)] = Argb(0x000000);
      if (c == '.') px[static_cast<size_t>(y * kArrowWidth + x)] = Argb(0xFFFFFF);
    }
  }
  arrow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kArrowWidth, kArrowHeight);
  if (arrow_ == nullptr) return;
  SDL_SetTextureBlendMode(arrow_, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(arrow_, nullptr, px.data(), kArrowWidth * 4);
}

void Presentation::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
    // The margins leave room around the picture on the desktop. The factor is at least 1, even if
    // the display is too small or its bounds can't be read.
    const int factor = std::max(1, std::min((usable.w - 40) / kScreenWidth, (usable.h - 80) / kScreenHeight));
    SDL_SetWindowSize(window_, kScreenWidth * factor, kScreenHeight * factor);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  Render();
}

void Presentation::SetPointer(int x, int y) {
  // A pointer at rest costs no redraw.
  if (x == pointerX_ && y == pointerY_) return;
  pointerX_ = x;
  pointerY_ = y;
  if (pointerVisible_) overlayDirty_ = true;
}

void Presentation::SetPointerVisible(bool visible) {
  if (pointerVisible_ == visible) return;
  pointerVisible_ = visible;
  overlayDirty_ = true;
}

// Gives false and leaves x and y alone while the picture has no size. Otherwise the point is
// clamped: with the picture at (320, 0) and three times its size, the window point (1280, 720) at
// a scale of 1 is (320, 240), and any point left of 320 gets x = 0.
bool Presentation::WindowToScreen(int wx, int wy, int& x, int& y) const {
  if (dest_.w <= 0 || dest_.h <= 0) return false;
  const float rx = static_cast<float>(wx) * pixelScale_ - static_cast<float>(dest_.x);
  const float ry = static_cast<float>(wy) * pixelScale_ - static_cast<float>(dest_.y);
  x = std::clamp(static_cast<int>(rx * kScreenWidth / static_cast<float>(dest_.w)), 0, kScreenWidth - 1);
  y = std::clamp(static_cast<int>(ry * kScreenHeight / static_cast<float>(dest_.h)), 0, kScreenHeight - 1);
  return true;
}

// Goes the way of WindowToScreen backwards, dividing by pixelScale_ last to return to window
// units. Without the input focus it does nothing, which leaves the mouse to whichever program has
// it.
void Presentation::WarpTo(int x, int y) {
  if (window_ == nullptr || dest_.w <= 0 || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
  const float wx = (static_cast<float>(dest_.x) + static_cast<float>(x) * dest_.w / kScreenWidth) / pixelScale_;
  const float wy = (static_cast<float>(dest_.y) + static_cast<float>(y) * dest_.h / kScreenHeight) / pixelScale_;
  SDL_WarpMouseInWindow(window_, static_cast<int>(wx), static_cast<int>(wy));
}

}  // namespace kit::sdl
