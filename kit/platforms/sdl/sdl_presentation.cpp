#include "kit/platforms/sdl/sdl_presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kit::sdl {

namespace {

constexpr uint64_t kFrameMs = 16;
// How long after leaving full screen the window is placed again when the window manager's frame
// around it turns out other than it was taken to be.
constexpr uint64_t kPlacingMs = 2000;
constexpr int kMinimumWidth = 160, kMinimumHeight = 120;

SDL_Rect DisplayBounds(int display, bool usable) {
  SDL_Rect r{0, 0, kScreenWidth, kScreenHeight};
  const int failed = usable ? SDL_GetDisplayUsableBounds(display, &r) : SDL_GetDisplayBounds(display, &r);
  if (failed != 0 || r.w <= 0 || r.h <= 0) SDL_GetDisplayBounds(display, &r);
  return r;
}

}  // namespace

bool PictureInWindow::ToPicture(int wx, int wy, int& x, int& y) const {
  if (rect.w <= 0 || rect.h <= 0) return false;
  const int px = static_cast<int>(std::floor(static_cast<float>(wx) * pixelScale)) - rect.x;
  const int py = static_cast<int>(std::floor(static_cast<float>(wy) * pixelScale)) - rect.y;
  x = ScaleAxis(kScreenWidth, rect.w).SourceOf(px);
  y = ScaleAxis(kScreenHeight, rect.h).SourceOf(py);
  return true;
}

Presentation::~Presentation() {
  layer_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool Presentation::Open(const std::string& title, std::string& reason) {
  // The processor scales the picture about as fast as a GL driver does here, and without loading
  // GL the window shows its first picture in a third of the time and the program needs a sixth of
  // the memory. SDL_RENDER_DRIVER in the environment still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A click that gives the window the focus is a click too: SDL would drop one that comes within
  // moments of the focus, as the window of a session with no window manager gets it at start.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const SDL_Rect display = DisplayBounds(0, false);
  window_ = SDL_CreateWindow(title.c_str(), display.x, display.y, display.w, display.h,
                             SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
  // Drawing straight into the window's surface hands the display only what changed; a renderer
  // (asked for, or for a surface of other pixels) takes the whole frame every time.
  if (std::getenv("SDL_RENDER_DRIVER") == nullptr) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface != nullptr && SurfacePicture::Takes(*surface)) {
      Render();
      return true;
    }
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    reason = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  layer_ = std::make_unique<PictureLayer>(wholeFactors_);
  if (!layer_->Attach(renderer_, reason)) return false;
  layer_->SetTarget(target_);
  layer_->SetTargetOver(targetOver_);
  layer_->SetNotice(notice_);
  layer_->SetMark(mark_);
  Render();
  return true;
}

void Presentation::SetTitle(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

void Presentation::SetFrame(const Framebuffer& frame) {
  if (layer_) {
    layer_->SetFrame(frame);
  } else {
    picture_.SetFrame(frame);
  }
}

void Presentation::Render() {
  if (window_ == nullptr) return;
  if (layer_) {
    RenderThroughRenderer();
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_); surface == nullptr) {
    wholeNext_ = true;  // lost; a new one is drawn whole
  } else {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelScale_ = ww > 0 ? static_cast<float>(surface->w) / static_cast<float>(ww) : 1.0f;
    picture_.SetPointer(pointerX_, pointerY_);
    picture_.SetPointerVisible(pointerVisible_);
    changed_.clear();
    const bool drawn = picture_.Draw(*surface, wholeNext_ || surface != shown_, changed_);
    shown_ = surface;
    wholeNext_ = !drawn || (!changed_.empty() && SDL_UpdateWindowSurfaceRects(window_, changed_.data(),
                                                                              static_cast<int>(changed_.size())) != 0);
  }
  lastRender_ = SDL_GetTicks64();
  overlayDirty_ = false;
}

void Presentation::RenderWhole() {
  wholeNext_ = true;
  Render();
}

void Presentation::RenderThroughRenderer() {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  pixelScale_ = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  layer_->SetPointer(pointerX_, pointerY_);
  layer_->SetPointerVisible(pointerVisible_);
  layer_->Draw();
  SDL_RenderPresent(renderer_);
}

void Presentation::RenderIfDue() {
  if (overlayDirty_ && SDL_GetTicks64() - lastRender_ >= kFrameMs) Render();
}

void Presentation::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    // As at the start: a window manager makes the window full screen, and without one the window
    // already covers the display.
    const SDL_Rect display = DisplayBounds(SDL_GetWindowDisplayIndex(window_), false);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    placeAgainUntil_ = 0;
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    const SDL_Rect usable = DisplayBounds(SDL_GetWindowDisplayIndex(window_), true);
    const SDL_Rect& kept = windowed_;
    // The window as it was, moved wholly onto the screen; when the screen has become smaller than
    // it, placed anew.
    if (kept.w > 0 && kept.w <= usable.w && kept.h <= usable.h) {
      SDL_SetWindowSize(window_, kept.w, kept.h);
      SDL_SetWindowPosition(window_, std::clamp(kept.x, usable.x, usable.x + usable.w - kept.w),
                            std::clamp(kept.y, usable.y, usable.y + usable.h - kept.h));
      placeAgainUntil_ = 0;
    } else {
      PlaceWindowed();
      placeAgainUntil_ = SDL_GetTicks64() + kPlacingMs;
    }
  }
  RenderWhole();
}

// The largest whole multiple of the picture that fits on the screen with the window's frame, or
// when none does, the largest 4:3 window that fits; centred on the usable part of the screen.
void Presentation::PlaceWindowed() {
  const SDL_Rect usable = DisplayBounds(SDL_GetWindowDisplayIndex(window_), true);
  Borders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = Borders{};
  placedWith_ = b;
  const int availW = std::max(kMinimumWidth, usable.w - b.left - b.right);
  const int availH = std::max(kMinimumHeight, usable.h - b.top - b.bottom);
  const PictureRect size = FitPicture(availW, availH, true);
  SDL_SetWindowSize(window_, size.w, size.h);
  SDL_SetWindowPosition(window_, usable.x + b.left + (availW - size.w) / 2, usable.y + b.top + (availH - size.h) / 2);
}

// The frame's size is known only once the window manager has put it around the window: the window
// is placed again when it turns out other than it was taken to be.
void Presentation::WindowChanged() {
  if (fullscreen_ || placeAgainUntil_ == 0) return;
  if (SDL_GetTicks64() > placeAgainUntil_) {
    placeAgainUntil_ = 0;
    return;
  }
  Borders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
  if (b.top != placedWith_.top || b.left != placedWith_.left || b.bottom != placedWith_.bottom ||
      b.right != placedWith_.right) {
    PlaceWindowed();
  }
}

void Presentation::SetPointer(int x, int y) {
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

void Presentation::SetNotice(const std::string& text) {
  notice_ = text;
  picture_.SetNotice(text);
  if (layer_) layer_->SetNotice(text);
  overlayDirty_ = true;
}

void Presentation::SetMark(const std::string& text) {
  mark_ = text;
  picture_.SetMark(text);
  if (layer_) layer_->SetMark(text);
  overlayDirty_ = true;
}

void Presentation::SetTarget(SharedTarget source) {
  picture_.SetTarget(source);
  if (layer_) layer_->SetTarget(source);
  target_ = std::move(source);
  overlayDirty_ = true;
}

void Presentation::SetTargetOver(bool over) {
  targetOver_ = over;
  picture_.SetTargetOver(over);
  if (layer_) layer_->SetTargetOver(over);
  overlayDirty_ = true;
}

void Presentation::WarpTo(int x, int y) {
  const PictureRect& r = PictureRectNow();
  // With no window manager nothing has the focus, but the pointer is over the window.
  const Uint32 over = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS;
  if (window_ == nullptr || r.w <= 0 || (SDL_GetWindowFlags(window_) & over) == 0) return;
  const float px = static_cast<float>(r.x + ScaleAxis(kScreenWidth, r.w).FirstOutputOf(x)) + 0.5f;
  const float py = static_cast<float>(r.y + ScaleAxis(kScreenHeight, r.h).FirstOutputOf(y)) + 0.5f;
  SDL_WarpMouseInWindow(window_, static_cast<int>(px / pixelScale_), static_cast<int>(py / pixelScale_));
}

}  // namespace kit::sdl
