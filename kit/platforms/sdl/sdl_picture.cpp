#include "kit/platforms/sdl/sdl_picture.h"

#include <algorithm>
#include <array>

#include "kit/backends/argb_frame.h"
#include "kit/platforms/sdl/notice.h"
#include "kit/platforms/sdl/overlay_place.h"

namespace kit::sdl {

PictureLayer::~PictureLayer() {
  for (const Box* box : {&notice_, &mark_}) {
    if (box->texture != nullptr) SDL_DestroyTexture(box->texture);
  }
  if (arrow_ != nullptr) SDL_DestroyTexture(arrow_);
  if (targetTexture_ != nullptr) SDL_DestroyTexture(targetTexture_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool PictureLayer::Attach(SDL_Renderer* renderer, std::string& reason) {
  renderer_ = renderer;
  MakeArrow();
  // The arrow doubles as a test that the renderer can make textures at all.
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
  // A missing texture is tried again even when the output's size is unchanged.
  if (outW == outW_ && outH == outH_ && texture_ != nullptr) return;
  outW_ = outW;
  outH_ = outH;
  const PictureRect fitted = FitPicture(outW, outH, wholeFactors_);
  // Only a new size needs a new texture; a picture that merely shifts within the output keeps its
  // scaled pixels.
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
  DrawTarget();
  DrawBox(notice_, NoticePlace);
  DrawBox(mark_, MarkPlace);
  if (pointerVisible_ && arrow_ != nullptr && rect_.w > 0) {
    const SDL_Rect r = PointerPlace(rect_, pointerX_, pointerY_);
    SDL_RenderCopy(renderer_, arrow_, nullptr, &r);
  }
}

void PictureLayer::DrawBox(Box& box, SDL_Rect (*at)(const PictureRect& picture, int w, int h, int factor)) {
  if (box.text.empty() || rect_.w <= 0) return;
  const int factor = OverlayFactor(rect_);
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

void PictureLayer::DrawTarget() {
  if (target_.Update(rect_) || targetTexture_ == nullptr) {
    if (targetTexture_ != nullptr) SDL_DestroyTexture(targetTexture_);
    targetTexture_ = nullptr;
    const TargetImage& image = target_.Image();
    if (image.w <= 0) return;
    targetTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.w, image.h);
    if (targetTexture_ == nullptr) return;
    SDL_UpdateTexture(targetTexture_, nullptr, image.argb.data(), image.w * 4);
  }
  SDL_RenderCopy(renderer_, targetTexture_, nullptr, &target_.Image().at);
}

void PictureLayer::MakeArrow() {
  const std::vector<uint32_t> px = ArrowPixels();
  arrow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kArrowWidth, kArrowHeight);
  if (arrow_ == nullptr) return;
  SDL_SetTextureBlendMode(arrow_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(arrow_, SDL_ScaleModeNearest);
  SDL_UpdateTexture(arrow_, nullptr, px.data(), kArrowWidth * 4);
}

}  // namespace kit::sdl
