#include "kit/backends/sharp_scale.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/backends/framebuffer.h"

namespace kit {

PictureRect FitPicture(int outW, int outH, bool wholeFactors) {
  if (outW <= 0 || outH <= 0) return {};
  int w = 0, h = 0;
  const int factor = std::min(outW / kScreenWidth, outH / kScreenHeight);
  if (wholeFactors && factor >= 1) {
    w = kScreenWidth * factor;
    h = kScreenHeight * factor;
  } else if (outW * kScreenHeight >= outH * kScreenWidth) {
    h = outH;  // wider than 4:3: the height is filled
    w = std::max(1, outH * kScreenWidth / kScreenHeight);
  } else {
    w = outW;
    h = std::max(1, outW * kScreenHeight / kScreenWidth);
  }
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

bool IsWholeMultiple(const PictureRect& r) {
  return r.w > 0 && r.w % kScreenWidth == 0 && r.h * kScreenWidth == r.w * kScreenHeight;
}

namespace {

// Scaled up by k and linearly down to size, a picture pixel is shown unmixed over a stretch of
// size/source * (k - 1)/k screen pixels and mixed with the next over size/source/k. The first must
// reach one screen pixel, so that the pixel keeps an unmixed row or column, and the second must not
// pass one, so that no two mixed ones lie side by side: k at least size/(size - source) and at
// least size/source. Below the picture's size no k helps: it is only scaled down.
int UpFactor(int source, int size) {
  if (size <= source) return 1;
  return std::max((size + source - 1) / source, (size + (size - source) - 1) / (size - source));
}

}  // namespace

ScaleAxis::ScaleAxis(int source, int size)
    : source_(std::max(1, source)), size_(std::max(1, size)), factor_(UpFactor(source_, size_)) {}

ScaleAxis::Sample ScaleAxis::At(int i) const {
  // The centre of output pixel i on the picture scaled up by factor_ is c = (i + 1/2) * up / size
  // - 1/2; linear scaling mixes the two scaled-up pixels on either side of c. Kept in integers,
  // so that whole multiples come out exact.
  const int64_t up = static_cast<int64_t>(source_) * factor_;
  const int64_t twice = 2 * static_cast<int64_t>(size_);
  const int64_t n = (2 * static_cast<int64_t>(i) + 1) * up - size_;  // c = n / twice, never negative
  const int64_t j = n / twice;
  if (j >= up - 1) return {source_ - 1, 0};
  const int first = static_cast<int>(j / factor_);
  if ((j + 1) / factor_ == first) return {first, 0};  // both inside one picture pixel
  const int weight = static_cast<int>(((n % twice) * 256 + size_) / twice);
  if (weight <= 0) return {first, 0};
  if (weight >= 256) return {first + 1, 0};
  return {first, weight};
}

int ScaleAxis::SourceOf(int i) const {
  const Sample s = At(std::clamp(i, 0, size_ - 1));
  return s.weight >= 128 ? s.first + 1 : s.first;
}

int ScaleAxis::FirstOutputOf(int s) const {
  s = std::clamp(s, 0, source_ - 1);
  int i = std::clamp(static_cast<int>(static_cast<int64_t>(s) * size_ / source_), 0, size_ - 1);
  while (i > 0 && SourceOf(i - 1) >= s) --i;
  while (i < size_ - 1 && SourceOf(i) < s) ++i;
  return i;
}

namespace {

// p and q mixed by weight/256 of q, per channel; equal colours stay exact.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t rb = (((p & 0xFF00FFu) * keep + (q & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
  const uint32_t g = (((p & 0x00FF00u) * keep + (q & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

}  // namespace

void SharpScaler::Prepare(int w, int h) {
  if (w == w_ && h == h_) return;
  w_ = w;
  h_ = h;
  const ScaleAxis across(kScreenWidth, w), down(kScreenHeight, h);
  columns_.resize(static_cast<size_t>(w));
  rows_.resize(static_cast<size_t>(h));
  for (int i = 0; i < w; ++i) columns_[static_cast<size_t>(i)] = across.At(i);
  for (int i = 0; i < h; ++i) rows_[static_cast<size_t>(i)] = down.At(i);
  for (auto& line : lines_) line.assign(static_cast<size_t>(w), 0);
}

const uint32_t* SharpScaler::Line(const uint32_t* picture, int row, int from, int to) {
  for (int k = 0; k < 2; ++k) {
    if (lineRow_[k] == row) return lines_[k].data();
  }
  // Rows only go down the picture, so the older line is the one to reuse.
  const int k = lineRow_[0] < lineRow_[1] ? 0 : 1;
  const uint32_t* src = picture + static_cast<ptrdiff_t>(row) * kScreenWidth;
  uint32_t* out = lines_[k].data();
  for (int i = from; i < to; ++i) {
    const ScaleAxis::Sample s = columns_[static_cast<size_t>(i)];
    out[i] = s.weight == 0 ? src[s.first] : Mix(src[s.first], src[s.first + 1], static_cast<uint32_t>(s.weight));
  }
  lineRow_[k] = row;
  return out;
}

void SharpScaler::Scale(const uint32_t* picture, int w, int h, uint32_t* out, int pitch) {
  ScalePart(picture, w, h, {0, 0, w, h}, out, pitch);
}

PictureRect SharpScaler::Touching(int w, int h, int x1, int y1, int x2, int y2) {
  if (w <= 0 || h <= 0) return {};
  Prepare(w, h);
  // The output pixels whose samples reach from..to; samples only go right and down.
  auto span = [](const std::vector<ScaleAxis::Sample>& axis, int from, int to) {
    int lo = 0, hi = static_cast<int>(axis.size()) - 1;
    while (lo <= hi && axis[static_cast<size_t>(lo)].first + (axis[static_cast<size_t>(lo)].weight > 0 ? 1 : 0) < from)
      ++lo;
    while (hi >= lo && axis[static_cast<size_t>(hi)].first > to) --hi;
    return std::pair{lo, hi - lo + 1};
  };
  const auto [x, cw] = span(columns_, x1, x2);
  const auto [y, ch] = span(rows_, y1, y2);
  if (cw <= 0 || ch <= 0) return {};
  return {x, y, cw, ch};
}

void SharpScaler::ScalePart(const uint32_t* picture, int w, int h, const PictureRect& part, uint32_t* out, int pitch) {
  if (w <= 0 || h <= 0 || part.w <= 0 || part.h <= 0) return;
  Prepare(w, h);
  lineRow_[0] = lineRow_[1] = -1;  // a new picture, and the lines only as wide as the part
  const int from = part.x, to = part.x + part.w;
  for (int y = 0; y < part.h; ++y) {
    const ScaleAxis::Sample s = rows_[static_cast<size_t>(part.y + y)];
    uint32_t* dst = out + static_cast<ptrdiff_t>(y) * pitch;
    const uint32_t* top = Line(picture, s.first, from, to) + part.x;
    if (s.weight == 0) {
      std::memcpy(dst, top, static_cast<size_t>(part.w) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* bottom = Line(picture, s.first + 1, from, to) + part.x;
    const auto weight = static_cast<uint32_t>(s.weight);
    for (int i = 0; i < part.w; ++i) dst[i] = top[i] == bottom[i] ? top[i] : Mix(top[i], bottom[i], weight);
  }
}

}  // namespace kit
