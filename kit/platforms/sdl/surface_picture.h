#pragma once
// The picture, a task's target, the notice, the mark and the arrow drawn straight into a surface that keeps what it
// shows (the window's own): each Draw repaints only what changed since the last one (the picture's
// changed rows, scaled; the overlays that moved or changed, the picture restored beneath where they
// were) and names those rectangles, so that the window hands over only them. It shows what
// PictureLayer draws for the same state, pixel for pixel, and needs no copy of the scaled picture:
// what an overlay leaves is scaled again from the picture.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "kit/platforms/sdl/task_target.h"

namespace kit::sdl {

class SurfacePicture {
 public:
  explicit SurfacePicture(bool wholeFactors) : wholeFactors_(wholeFactors) {}

  // Whether this draws into a surface of that format: 32 bits a pixel, red, green and blue as in
  // 0xRRGGBB.
  static bool Takes(const SDL_Surface& surface);

  // Only the rows whose change count moved are looked at; a frame other than the last one given,
  // or one whose counts went back, is looked at whole.
  void SetFrame(const Framebuffer& frame);
  void SetPointer(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
  }
  void SetPointerVisible(bool visible) { pointerVisible_ = visible; }
  void SetNotice(const std::string& text) { notice_.text = text; }
  void SetMark(const std::string& text) { mark_.text = text; }
  // The task's target (task_target.h), and whether it is shown over the picture.
  void SetTarget(SharedTarget source) { target_.SetSource(std::move(source)); }
  void SetTargetOver(bool over) { target_.SetOver(over); }

  // Draws what changed since the last Draw into surface, or all of it when whole is asked (a
  // surface that may not hold the last Draw's pixels: new, exposed, switched) or its size changed;
  // changed gets the rectangles drawn. False, with nothing drawn, when the surface cannot be
  // locked: what changed is kept for the next Draw, which should then be whole.
  bool Draw(SDL_Surface& surface, bool whole, std::vector<SDL_Rect>& changed);

  // The picture's place in the surface, as of the last Draw.
  const PictureRect& Rect() const { return rect_; }

 private:
  // A box of ARGB pixels, opaque or clear, drawn at a whole factor.
  struct Overlay {
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    int factor = 1;
    SDL_Rect want{0, 0, 0, 0};   // where it goes now; w 0: nowhere
    SDL_Rect drawn{0, 0, 0, 0};  // where the surface shows it
    bool fresh = false;          // its pixels changed since it was drawn
  };
  // A notice's text and its pixels for a picture `width` wide.
  struct Box {
    std::string text, shown;
    int width = -1;
    Overlay overlay;
  };
  // Rows of the picture changed since the last Draw, x1..x2 and y1..y2 inclusive.
  struct Band {
    int x1, y1, x2, y2;
  };

  void PlaceOverlays();
  void PlaceBox(Box& box, SDL_Rect (*at)(const PictureRect& picture, int w, int h, int factor), int factor);
  // The picture and the black around it over r.
  void Repaint(SDL_Surface& surface, const SDL_Rect& r);
  static void Paint(SDL_Surface& surface, const Overlay& overlay);

  bool wholeFactors_;
  int outW_ = 0, outH_ = 0;
  PictureRect rect_;
  SharpScaler scaler_;
  std::vector<uint32_t> argb_ = std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
  const Framebuffer* source_ = nullptr;
  uint32_t seenChanges_ = 0;
  std::array<uint32_t, kScreenHeight> seenRows_{};
  std::vector<Band> bands_;

  int pointerX_ = kScreenWidth / 2;
  int pointerY_ = kScreenHeight / 2;
  bool pointerVisible_ = false;
  TargetBox target_;
  Overlay targetOverlay_;
  Box notice_;
  Box mark_;
  Overlay arrow_;
};

}  // namespace kit::sdl
