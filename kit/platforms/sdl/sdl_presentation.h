#pragma once
// The window: full screen or a resizable window, with the picture drawn straight into the window's
// surface by SurfacePicture, which hands the window only what changed; through a renderer by
// PictureLayer when SDL_RENDER_DRIVER asks for one or the surface's pixels are of another format.
// Full screen starts from a window of the display's size and place, so that a session with no
// window manager (which ignores the request for full screen) shows the whole picture too. Leaving
// full screen gives back the window as it was when full screen was entered from it.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/backends/backend.h"
#include "kit/backends/framebuffer.h"
#include "kit/platforms/sdl/sdl_picture.h"
#include "kit/platforms/sdl/surface_picture.h"
#include "kit/platforms/sdl/task_target.h"

namespace kit::sdl {

// The picture's place in the window: its rectangle in renderer pixels, and renderer pixels per
// window unit (more than 1 on high-DPI screens), which is what pointer positions come in.
struct PictureInWindow {
  PictureRect rect;
  float pixelScale = 1.0f;
  // The picture pixel under a window position, clamped to the picture; false while nothing is shown.
  bool ToPicture(int wx, int wy, int& x, int& y) const;
};

class Presentation {
 public:
  explicit Presentation(bool wholeFactors) : wholeFactors_(wholeFactors), picture_(wholeFactors) {}
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // Opens the full-screen window; false with the reason when it cannot.
  bool Open(const std::string& title, std::string& reason);
  bool IsOpen() const { return window_ != nullptr; }
  void SetTitle(const std::string& title);

  void SetFrame(const Framebuffer& frame);
  // Shows what changed since the last Render.
  void Render();
  // Shows the whole frame again: the window was exposed or resized.
  void RenderWhole();
  void ToggleFullscreen();
  // The window was moved or resized (by the user or the window manager).
  void WindowChanged();

  // The pointer overlay; the next RenderIfDue shows a change.
  void SetPointer(int x, int y);
  void SetPointerVisible(bool visible);
  // The notice over the picture (see notice.h); empty: none. The next RenderIfDue shows a change.
  void SetNotice(const std::string& text);
  // The mark in the picture's corner (see PictureLayer::SetMark); empty: none. Shown as a notice is.
  void SetMark(const std::string& text);
  // A task's target (task_target.h): beside the picture where the margin has room, else over it
  // while shown. Shown as a notice is.
  void SetTarget(SharedTarget source);
  void SetTargetOver(bool over);
  bool TargetOver() const { return targetOver_; }
  bool HasTarget() const { return target_ != nullptr; }
  // Whether the margin shows the target now.
  bool TargetBeside() const { return TargetInMargin(PictureRectNow()); }
  void RenderIfDue();

  PictureInWindow Placement() const { return {PictureRectNow(), pixelScale_}; }
  // Moves the system pointer to the window position of a picture pixel, when the window has the
  // focus or the pointer.
  void WarpTo(int x, int y);

 private:
  void PlaceWindowed();
  const PictureRect& PictureRectNow() const { return layer_ ? layer_->Rect() : picture_.Rect(); }
  void RenderThroughRenderer();

  SDL_Window* window_ = nullptr;
  bool wholeFactors_;
  SurfacePicture picture_;
  const SDL_Surface* shown_ = nullptr;  // the surface the last Render drew into
  bool wholeNext_ = true;               // the surface may not hold the last Render's pixels
  std::vector<SDL_Rect> changed_;
  // Only when drawing through a renderer.
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<PictureLayer> layer_;
  bool fullscreen_ = true;
  float pixelScale_ = 1.0f;
  // The window manager's frame around the window, as it was taken to be when the window was
  // placed; until placeAgainUntil_, a frame found to be other than that places the window again.
  struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  Borders placedWith_;
  uint64_t placeAgainUntil_ = 0;
  // The window's place and size when full screen was last entered from it, to come back to.
  SDL_Rect windowed_{0, 0, 0, 0};

  int pointerX_ = kScreenWidth / 2;
  int pointerY_ = kScreenHeight / 2;
  bool pointerVisible_ = false;
  // Kept for a renderer's layer made later: a notice may come before the window opens.
  SharedTarget target_;
  bool targetOver_ = false;
  std::string notice_, mark_;
  bool overlayDirty_ = false;  // the pointer moved while shown, or was shown or hidden; the notice changed
  uint64_t lastRender_ = 0;
};

}  // namespace kit::sdl
