#include "kit/platforms/sdl/surface_picture.h"

#include <algorithm>

#include "kit/platforms/sdl/notice.h"
#include "kit/platforms/sdl/overlay_place.h"

namespace kit::sdl {

namespace {

// Changed rows this close together are scaled and handed over as one rectangle.
constexpr int kBandGap = 4;
// More rectangles than this in one Draw are handed over as the one around them all.
constexpr size_t kMostRects = 8;

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

uint32_t* PixelAt(SDL_Surface& surface, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) +
                                     static_cast<ptrdiff_t>(y) * surface.pitch) +
         x;
}

}  // namespace

bool SurfacePicture::Takes(const SDL_Surface& surface) {
  const SDL_PixelFormat* f = surface.format;
  return f != nullptr && f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
}

void SurfacePicture::SetFrame(const Framebuffer& frame) {
  const bool whole = &frame != source_ || frame.changes < seenChanges_;
  if (!whole && frame.changes == seenChanges_) return;
  source_ = &frame;
  seenChanges_ = frame.changes;
  std::array<uint32_t, 16> lut{};
  for (size_t i = 0; i < lut.size(); ++i) lut[i] = 0xFF000000u | kPalette[i];
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto row = static_cast<size_t>(y);
    if (!whole && frame.rowChanges[row] == seenRows_[row]) continue;
    seenRows_[row] = frame.rowChanges[row];
    const uint8_t* src = frame.pixels.data() + row * kScreenWidth;
    uint32_t* dst = argb_.data() + row * kScreenWidth;
    int x1 = kScreenWidth, x2 = -1;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t v = lut[src[x] & 15];
      if (v == dst[x]) continue;
      dst[x] = v;
      x1 = std::min(x1, x);
      x2 = x;
    }
    if (x2 < 0) continue;
    if (!bands_.empty() && y >= bands_.back().y1 && y - bands_.back().y2 <= kBandGap) {
      Band& b = bands_.back();
      b.x1 = std::min(b.x1, x1);
      b.x2 = std::max(b.x2, x2);
      b.y2 = std::max(b.y2, y);
    } else {
      bands_.push_back({x1, y, x2, y});
    }
  }
}

void SurfacePicture::PlaceBox(Box& box, SDL_Rect (*at)(const PictureRect& picture, int w, int h, int factor),
                              int factor) {
  Overlay& o = box.overlay;
  o.want = {0, 0, 0, 0};
  if (box.text.empty() || rect_.w <= 0) return;
  const int width = rect_.w / factor;
  if (box.text != box.shown || width != box.width) {
    NoticeImage image = DrawNotice(box.text, width);
    box.shown = box.text;
    box.width = width;
    o.argb = std::move(image.argb);
    o.w = image.w;
    o.h = image.h;
    o.fresh = true;
  }
  o.factor = factor;
  if (o.w > 0) o.want = at(rect_, o.w * factor, o.h * factor, factor);
}

void SurfacePicture::PlaceOverlays() {
  const int factor = OverlayFactor(rect_);
  if (target_.Update(rect_)) {
    const TargetImage& image = target_.Image();
    targetOverlay_.argb = image.argb;
    targetOverlay_.w = image.w;
    targetOverlay_.h = image.h;
    targetOverlay_.fresh = true;
  }
  targetOverlay_.want = target_.Image().at;
  PlaceBox(notice_, NoticePlace, factor);
  PlaceBox(mark_, MarkPlace, factor);
  if (arrow_.argb.empty()) {
    arrow_.argb = ArrowPixels();
    arrow_.w = kArrowWidth;
    arrow_.h = kArrowHeight;
  }
  arrow_.factor = factor;
  arrow_.want = pointerVisible_ && rect_.w > 0 ? PointerPlace(rect_, pointerX_, pointerY_) : SDL_Rect{0, 0, 0, 0};
}

void SurfacePicture::Repaint(SDL_Surface& surface, const SDL_Rect& r) {
  const SDL_Rect picture{rect_.x, rect_.y, rect_.w, rect_.h};
  SDL_Rect inside;
  if (SDL_IntersectRect(&r, &picture, &inside) == SDL_TRUE) {
    const PictureRect part{inside.x - rect_.x, inside.y - rect_.y, inside.w, inside.h};
    scaler_.ScalePart(argb_.data(), rect_.w, rect_.h, part, PixelAt(surface, inside.x, inside.y),
                      surface.pitch / static_cast<int>(sizeof(uint32_t)));
  }
  // The bars beside the picture, as the renderer clears them.
  const SDL_Rect bars[] = {{0, 0, outW_, rect_.y},
                           {0, rect_.y + rect_.h, outW_, outH_ - rect_.y - rect_.h},
                           {0, rect_.y, rect_.x, rect_.h},
                           {rect_.x + rect_.w, rect_.y, outW_ - rect_.x - rect_.w, rect_.h}};
  const Uint32 black = SDL_MapRGB(surface.format, 0, 0, 0);
  for (const SDL_Rect& bar : bars) {
    SDL_Rect part;
    if (SDL_IntersectRect(&r, &bar, &part) == SDL_TRUE) SDL_FillRect(&surface, &part, black);
  }
}

void SurfacePicture::Paint(SDL_Surface& surface, const Overlay& o) {
  const int factor = o.factor;
  const SDL_Rect all{0, 0, surface.w, surface.h};
  SDL_Rect r;
  if (o.want.w <= 0 || SDL_IntersectRect(&o.want, &all, &r) != SDL_TRUE) return;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* src = o.argb.data() + static_cast<ptrdiff_t>((y - o.want.y) / factor) * o.w;
    uint32_t* dst = PixelAt(surface, 0, y);
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t p = src[(x - o.want.x) / factor];
      if ((p >> 24) != 0) dst[x] = p;
    }
  }
}

bool SurfacePicture::Draw(SDL_Surface& surface, bool whole, std::vector<SDL_Rect>& changed) {
  const PictureRect fitted = FitPicture(surface.w, surface.h, wholeFactors_);
  if (surface.w != outW_ || surface.h != outH_ || fitted != rect_) whole = true;
  outW_ = surface.w;
  outH_ = surface.h;
  rect_ = fitted;
  PlaceOverlays();
  const SDL_Rect all{0, 0, outW_, outH_};
  std::vector<SDL_Rect> repaint;
  if (whole) {
    repaint.push_back(all);
  } else if (rect_.w > 0) {
    for (const Band& b : bands_) {
      const PictureRect part = scaler_.Touching(rect_.w, rect_.h, b.x1, b.y1, b.x2, b.y2);
      if (part.w > 0) repaint.push_back({rect_.x + part.x, rect_.y + part.y, part.w, part.h});
    }
  }
  Overlay* const overlays[] = {&targetOverlay_, &notice_.overlay, &mark_.overlay, &arrow_};
  // What an overlay leaves, the picture beneath is restored over.
  for (const Overlay* o : overlays) {
    if (whole || o->drawn.w <= 0 || (!o->fresh && Same(o->drawn, o->want))) continue;
    SDL_Rect r;
    if (SDL_IntersectRect(&o->drawn, &all, &r) == SDL_TRUE) repaint.push_back(r);
  }
  if (repaint.size() > kMostRects) {
    SDL_Rect around = repaint.front();
    for (const SDL_Rect& r : repaint) SDL_UnionRect(&around, &r, &around);
    repaint.assign(1, around);
  }
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
  bands_.clear();
  for (const SDL_Rect& r : repaint) Repaint(surface, r);
  changed.insert(changed.end(), repaint.begin(), repaint.end());
  // The overlays in their order, each over those before it: one is drawn again where the picture
  // was restored beneath it, or where one before it was drawn over it.
  std::vector<SDL_Rect> drawnOver;
  for (Overlay* o : overlays) {
    const bool moved = o->fresh || !Same(o->drawn, o->want);
    o->fresh = false;
    o->drawn = o->want;
    if (o->want.w <= 0) continue;
    const auto under = [&](const SDL_Rect& r) { return Overlap(r, o->want); };
    if (!whole && !moved && std::none_of(repaint.begin(), repaint.end(), under) &&
        std::none_of(drawnOver.begin(), drawnOver.end(), under)) {
      continue;
    }
    Paint(surface, *o);
    drawnOver.push_back(o->want);
    SDL_Rect r;
    if (!whole && SDL_IntersectRect(&o->want, &all, &r) == SDL_TRUE) changed.push_back(r);
  }
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  return true;
}

}  // namespace kit::sdl
