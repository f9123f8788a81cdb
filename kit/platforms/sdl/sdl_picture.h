#pragma once
// The picture and the pointer drawn into an SDL renderer of any size: the picture scaled to its
// rectangle (sharp, or whole factors only), black around it, a task's target beside it or over it
// (task_target.h), the window's notice at its foot, a
// mark in its top right corner and the arrow over them. It needs no window, so the benchmarks and
// the tests draw through the very same code on a surface of their own.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "kit/platforms/sdl/task_target.h"

namespace kit::sdl {

class PictureLayer {
 public:
  explicit PictureLayer(bool wholeFactors) : wholeFactors_(wholeFactors) {}
  ~PictureLayer();
  PictureLayer(const PictureLayer&) = delete;
  PictureLayer& operator=(const PictureLayer&) = delete;

  // Draws into renderer from now on; false with the reason when it cannot.
  bool Attach(SDL_Renderer* renderer, std::string& reason);

  void SetFrame(const Framebuffer& frame);
  // Draws the whole output (the caller presents it); the picture is scaled again only when it or
  // the output's size changed.
  void Draw();

  void SetPointer(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
  }
  void SetPointerVisible(bool visible) { pointerVisible_ = visible; }
  // The notice drawn over the picture (see notice.h); empty: none.
  void SetNotice(const std::string& text) { notice_.text = text; }
  // A short text that stays in the picture's top right corner, in the notice's look (the clock's
  // pause); empty: none.
  void SetMark(const std::string& text) { mark_.text = text; }
  // The task's target (task_target.h), and whether it is shown over the picture.
  void SetTarget(SharedTarget source) { target_.SetSource(std::move(source)); }
  void SetTargetOver(bool over) { target_.SetOver(over); }

  // The picture's place in renderer pixels, as of the last Draw.
  const PictureRect& Rect() const { return rect_; }

 private:
  void Fit(int outW, int outH);
  void MakeArrow();
  void DrawTarget();
  // A text in the notice's look (notice.h), its texture made again only when the text or the
  // picture's size changes.
  struct Box {
    std::string text;
    SDL_Texture* texture = nullptr;
    std::string shown;  // what the texture holds, for a picture `width` wide
    int width = 0, w = 0, h = 0;
  };
  // The box at its size on the output (w x h), placed by `at` from that size; nothing for no text.
  void DrawBox(Box& box, SDL_Rect (*at)(const PictureRect& picture, int w, int h, int factor));

  bool wholeFactors_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the picture at its scaled size
  SDL_Texture* arrow_ = nullptr;
  int outW_ = 0, outH_ = 0;
  PictureRect rect_;
  SharpScaler scaler_;
  std::vector<uint32_t> argb_ = std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
  bool haveFrame_ = false;
  bool scaled_ = false;  // the texture shows argb_

  int pointerX_ = kScreenWidth / 2;
  int pointerY_ = kScreenHeight / 2;
  bool pointerVisible_ = false;

  TargetBox target_;
  SDL_Texture* targetTexture_ = nullptr;
  Box notice_;
  Box mark_;
};

}  // namespace kit::sdl
