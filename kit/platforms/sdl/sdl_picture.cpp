#include "kit/platforms/sdl/sdl_picture.h"

#include <algorithm>
#include <array>

#include "kit/backends/argb_frame.h"
#include "kit/platforms/sdl/notice.h"

namespace kit::sdl {

namespace {

// The classic arrow pointer: '#' black outline, '.' white inside.
constexpr std::array<const char*, 16> kArrow = {
    "#",         "##",         "#.#",        "#..#",    "#...#",    "#....#",   "#.....#",   "#......#",
    "#.......#", "#........#", "#.....####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "      ##",
};
constexpr int kArrowWidth = 10;
constexpr int kArrowHeight = 16;
constexpr int kNoticeFromFoot = 12;  // picture pixels between the notice and the picture's foot
constexpr int kMarkFromCorner = 8;   // picture pixels between the mark and the picture's sides

// The notice centred at the picture's foot, the mark in its top right corner.
SDL_Rect NoticePlace(const PictureRect& r, int w, int h, int factor) {
  return {r.x + (r.w - w) / 2, std::max(r.y, r.y + r.h - h - kNoticeFromFoot * factor), w, h};
}
SDL_Rect MarkPlace(const PictureRect& r, int w, int h, int factor) {
  return {std::max(r.x, r.x + r.w - w - kMarkFromCorner * factor), r.y + kMarkFromCorner * factor, w, h};
}

}  // namespace

PictureLayer::~PictureLayer() {
  for (const Box* box : {&notice_, &mark_}) {
    if (box->texture != nullptr) SDL_DestroyTexture(box->texture);
  }
  if (arrow_ != nullptr) SDL_DestroyTexture(arrow_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool PictureLayer::Attach(SDL_Renderer* renderer, std::string& reason) {
  renderer_ = renderer;
  MakeArrow();
  if (arrow_ == nullptr) {
    reason = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

void PictureLayer::SetFrame(const Framebuffer& frame) {
  FrameToArgb(frame, argb_.data());
  haveFrame_ = true;
  scaled_ = false;
}

void PictureLayer::Fit(int outW, int outH) {
  if (outW == outW_ && outH == outH_ && texture_ != nullptr) return;
  outW_ = outW;
  outH_ = outH;
  const PictureRect fitted = FitPicture(outW, outH, wholeFactors_);
  if (texture_ == nullptr || fitted.w != rect_.w || fitted.h != rect_.h) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = fitted.w > 0 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                fitted.w, fitted.h)
                            : nullptr;
    scaled_ = false;
  }
  rect_ = fitted;
}

void PictureLayer::Draw() {
  if (renderer_ == nullptr) return;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  Fit(outW, outH);
  if (texture_ != nullptr && haveFrame_ && !scaled_) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      scaler_.Scale(argb_.data(), rect_.w, rect_.h, static_cast<uint32_t*>(pixels),
                    pitch / static_cast<int>(sizeof(uint32_t)));
      SDL_UnlockTexture(texture_);
      scaled_ = true;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (texture_ != nullptr && scaled_) {
    // Only the bars around the picture need clearing: the picture covers the rest.
    const SDL_Rect bars[] = {{0, 0, outW, rect_.y},
                             {0, rect_.y + rect_.h, outW, outH - rect_.y - rect_.h},
                             {0, rect_.y, rect_.x, rect_.h},
                             {rect_.x + rect_.w, rect_.y, outW - rect_.x - rect_.w, rect_.h}};
    SDL_RenderFillRects(renderer_, bars, 4);
    const SDL_Rect dest{rect_.x, rect_.y, rect_.w, rect_.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
  } else {
    SDL_RenderClear(renderer_);
  }
  DrawBox(notice_, NoticePlace);
  DrawBox(mark_, MarkPlace);
  if (pointerVisible_ && arrow_ != nullptr && rect_.w > 0) {
    // The tip on the first screen pixel of its picture pixel.
    const ScaleAxis across(kScreenWidth, rect_.w), down(kScreenHeight, rect_.h);
    const int factor = OverlayFactor();
    const SDL_Rect r{rect_.x + across.FirstOutputOf(pointerX_), rect_.y + down.FirstOutputOf(pointerY_),
                     kArrowWidth * factor, kArrowHeight * factor};
    SDL_RenderCopy(renderer_, arrow_, nullptr, &r);
  }
}

int PictureLayer::OverlayFactor() const { return std::max(1, (rect_.w + kScreenWidth / 2) / kScreenWidth); }

void PictureLayer::DrawBox(Box& box, SDL_Rect (*at)(const PictureRect& picture, int w, int h, int factor)) {
  if (box.text.empty() || rect_.w <= 0) return;
  const int factor = OverlayFactor();
  const int width = rect_.w / factor;
  if (box.texture == nullptr || box.text != box.shown || width != box.width) {
    if (box.texture != nullptr) SDL_DestroyTexture(box.texture);
    box.texture = nullptr;
    const NoticeImage image = sdl::DrawNotice(box.text, width);
    box.shown = box.text;
    box.width = width;
    box.w = image.w;
    box.h = image.h;
    if (image.w <= 0) return;
    box.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.w, image.h);
    if (box.texture == nullptr) return;
    SDL_SetTextureScaleMode(box.texture, SDL_ScaleModeNearest);
    SDL_UpdateTexture(box.texture, nullptr, image.argb.data(), image.w * 4);
  }
  if (box.texture == nullptr) return;
  const SDL_Rect r = at(rect_, box.w * factor, box.h * factor, factor);
  SDL_RenderCopy(renderer_, box.texture, nullptr, &r);
}

void PictureLayer::MakeArrow() {
  std::vector<uint32_t> px(kArrowWidth * kArrowHeight, 0);
  for (int y = 0; y < kArrowHeight; ++y) {
    for (int x = 0; kArrow[static_cast<size_t>(y)][x] != '\0'; ++x) {
      const char c = kArrow[static_cast<size_t>(y)][x];
      if (c == '#') px[static_cast<size_t>(y * kArrowWidth + x)] = 0xFF000000u;
      if (c == '.') px[static_cast<size_t>(y * kArrowWidth + x)] = 0xFFFFFFFFu;
    }
  }
  arrow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kArrowWidth, kArrowHeight);
  if (arrow_ == nullptr) return;
  SDL_SetTextureBlendMode(arrow_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(arrow_, SDL_ScaleModeNearest);
  SDL_UpdateTexture(arrow_, nullptr, px.data(), kArrowWidth * 4);
}

}  // namespace kit::sdl
