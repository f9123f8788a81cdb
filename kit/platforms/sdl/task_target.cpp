#include "kit/platforms/sdl/task_target.h"

#include <algorithm>
#include <utility>

#include "kit/backends/argb_frame.h"
#include "kit/platforms/sdl/notice.h"
#include "kit/platforms/sdl/overlay_place.h"

namespace kit::sdl {

namespace {

constexpr int kPad = 6;            // output pixels around the target and between its parts
constexpr int kLeastField = 96;    // the narrowest field worth showing in the margin
constexpr int kLabelColumns = 10;  // the label's letters a line at least: «Задание 5:»
// DrawNotice's box beside its letters, and its distance from the picture's sides, both sides, in
// font pixels.
constexpr int kNoticeBox = 14, kNoticeMargins = 16;
constexpr uint32_t kGround = 0xFF000000u;

// The field scaled to at most w x h with its shape kept, through the picture's own scaler: the
// whole screen scaled to the size at which its field comes out so, and only the field's part made.
TargetImage ScaledField(const TargetSource& source, int w, int h) {
  TargetImage out;
  const PictureRect& f = source.field;
  if (f.w <= 0 || f.h <= 0 || w <= 0 || h <= 0) return out;
  const int width = std::min(w, h * f.w / f.h);
  const int screenW = width * kScreenWidth / f.w, screenH = screenW * kScreenHeight / kScreenWidth;
  SharpScaler scaler;
  const PictureRect part = scaler.Touching(screenW, screenH, f.x, f.y, f.x + f.w - 1, f.y + f.h - 1);
  if (part.w <= 0 || part.h <= 0) return out;
  out.w = part.w;
  out.h = part.h;
  out.argb.assign(static_cast<size_t>(out.w * out.h), kGround);
  scaler.ScalePart(source.argb.data(), screenW, screenH, part, out.argb.data(), out.w);
  return out;
}

}  // namespace

TargetSource MakeTargetSource(const Framebuffer& screen, const PictureRect& field, std::string label) {
  TargetSource source{std::vector<uint32_t>(static_cast<size_t>(kScreenWidth * kScreenHeight)), field,
                      std::move(label)};
  FrameToArgb(screen, source.argb.data());
  return source;
}

bool TargetInMargin(const PictureRect& picture) { return picture.x - 2 * kPad >= kLeastField; }

TargetImage DrawTarget(const TargetSource& source, const PictureRect& picture, bool over) {
  if (source.argb.empty() || picture.w <= 0) return {};
  const bool beside = TargetInMargin(picture);
  if (!beside && !over) return {};
  // In the margin, or within the picture.
  const SDL_Rect room = beside
                            ? SDL_Rect{kPad, picture.y + kPad, picture.x - 2 * kPad, picture.h - 2 * kPad}
                            : SDL_Rect{picture.x + kPad, picture.y + kPad, picture.w - 2 * kPad, picture.h - 2 * kPad};
  // The label as large as the picture's overlays, or smaller where its lines would be too short.
  const int factor = std::clamp(room.w / (kLabelColumns * 8 + kNoticeBox), 1, OverlayFactor(picture));
  const NoticeImage label = DrawNotice(source.label, room.w / factor + kNoticeMargins);
  const int labelH = label.h * factor;
  const TargetImage field = ScaledField(source, room.w, room.h - labelH - kPad);
  if (field.w <= 0) return {};
  TargetImage out;
  out.w = std::max(label.w * factor, field.w);
  out.h = labelH + kPad + field.h;
  out.argb.assign(static_cast<size_t>(out.w * out.h), kGround);
  for (int y = 0; y < labelH; ++y) {
    for (int x = 0; x < label.w * factor; ++x) {
      out.argb[static_cast<size_t>(y * out.w + x)] =
          label.argb[static_cast<size_t>((y / factor) * label.w + x / factor)];
    }
  }
  for (int y = 0; y < field.h; ++y) {
    std::copy_n(field.argb.begin() + static_cast<ptrdiff_t>(y) * field.w, field.w,
                out.argb.begin() + static_cast<ptrdiff_t>(labelH + kPad + y) * out.w);
  }
  // Beside: at the margin's top, against the picture; over: in the picture's middle.
  out.at = beside ? SDL_Rect{room.x + room.w - out.w, room.y, out.w, out.h}
                  : SDL_Rect{room.x + (room.w - out.w) / 2, room.y + (room.h - out.h) / 2, out.w, out.h};
  return out;
}

bool TargetBox::Update(const PictureRect& picture) {
  if (!stale_ && picture == picture_) return false;
  stale_ = false;
  picture_ = picture;
  TargetImage image = source_ ? DrawTarget(*source_, picture, over_) : TargetImage{};
  const bool same = image.argb == image_.argb && image.at.x == image_.at.x && image.at.y == image_.at.y;
  image_ = std::move(image);
  return !same;
}

}  // namespace kit::sdl
