#pragma once
// A task's target shown by the window, never in the program's frame: its field (a part of the
// screen the task's solution leaves) scaled sharply as the picture is, under a label that names the
// task. In the left margin of a window wider than 4:3 when the margin has room for it; else over
// the picture while it is asked for (Ctrl+T). One image and one place for every way the window draws.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"

namespace kit::sdl {

struct TargetSource {
  std::vector<uint32_t> argb;  // the screen the target is taken from, 640x480 ARGB; empty: no task
  PictureRect field;           // the part of it shown, in picture pixels
  std::string label;           // «Задание 5: Лесенка»
};
// One copy of a target for every layer that draws it; null: no task.
using SharedTarget = std::shared_ptr<const TargetSource>;

// The source of a target from the screen a task's solution leaves.
TargetSource MakeTargetSource(const Framebuffer& screen, const PictureRect& field, std::string label);

// Whether the margin left of a picture at `picture` has room for a target.
bool TargetInMargin(const PictureRect& picture);

// The target's pixels at the output's own size (opaque ARGB) and where they go.
struct TargetImage {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  SDL_Rect at{0, 0, 0, 0};
};

// The target for a picture at `picture`: in the margin when it has room, else over the picture
// when `over`; empty for neither, or no source.
TargetImage DrawTarget(const TargetSource& source, const PictureRect& picture, bool over);

// A target's image, made again only when its source, its showing over the picture or the
// picture's place changed.
class TargetBox {
 public:
  void SetSource(SharedTarget source) {
    source_ = std::move(source);
    stale_ = true;
  }
  void SetOver(bool over) {
    stale_ = stale_ || over != over_;
    over_ = over;
  }
  bool Over() const { return over_; }
  // True when the image is other than at the last call.
  bool Update(const PictureRect& picture);
  const TargetImage& Image() const { return image_; }

 private:
  SharedTarget source_;
  bool over_ = false;
  bool stale_ = true;
  PictureRect picture_{-1, -1, -1, -1};
  TargetImage image_;
};

}  // namespace kit::sdl
