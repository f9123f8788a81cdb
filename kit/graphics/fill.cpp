// Bar and FloodFill with the fill patterns, which are tied to screen coordinates.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/graphics/draw_log.h"
#include "kit/graphics/graphics.h"
#include "kit/graphics/graphics_state.h"

namespace kit {

namespace {

using Pattern = std::array<uint8_t, 8>;
constexpr Pattern kSolid = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pattern kEmpty = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr Pattern kWideDots = {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00};
constexpr Pattern kCloseDots = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};

const Pattern& CurrentPattern() {
  switch (Gfx().fillPattern) {
    case EmptyFill: return kEmpty;
    case WideDotFill: return kWideDots;
    case CloseDotFill: return kCloseDots;
    default: return kSolid;
  }
}

// Colour of the fill at a screen pixel: a one bit paints the fill colour, a zero bit colour 0.
inline uint8_t FillColourAt(const Pattern& pattern, uint8_t colour, int x, int y) {
  return ((pattern[static_cast<size_t>(y & 7)] >> (7 - (x & 7))) & 1) ? colour : 0;
}

// The one colour of a row of the pattern (solid, empty, or a pattern's empty row), or -1 when it
// has two.
inline int OneColour(uint8_t bits, uint8_t colour) { return bits == 0 || colour == 0 ? 0 : bits == 0xFF ? colour : -1; }

// The work of a run x1..x2 of one colour, compared and set eight pixels at a time; the row's own
// bookkeeping takes as long as two words.
inline uint64_t RunWork(int x1, int x2) { return static_cast<uint64_t>(x2 - x1 + 1) / 8 + 2; }

void FillSpan(Framebuffer& fb, const Pattern& pattern, uint8_t colour, int y, int x1, int x2) {
  const uint8_t bits = pattern[static_cast<size_t>(y & 7)];
  if (const int one = OneColour(bits, colour); one >= 0) {
    CountDrawn(RunWork(x1, x2));
    fb.SetRun(y, x1, x2, static_cast<uint8_t>(one));
    return;
  }
  CountDrawn(static_cast<uint64_t>(x2 - x1 + 1));
  std::array<uint8_t, 8> row{};
  for (int i = 0; i < 8; ++i) row[static_cast<size_t>(i)] = FillColourAt(pattern, colour, i, y);
  for (int x = x1; x <= x2; ++x) fb.Set(x, y, row[static_cast<size_t>(x & 7)]);
}

constexpr size_t kVisitedWords = (static_cast<size_t>(kScreenWidth) * kScreenHeight + 63) / 64;

// Sets the bits first..last.
void MarkVisited(std::vector<uint64_t>& bits, int first, int last) {
  for (int i = first; i <= last;) {
    const size_t word = static_cast<size_t>(i) >> 6;
    const int from = i & 63;
    const int to = std::min(63, from + (last - i));
    const uint64_t mask = (to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1) & ~((uint64_t{1} << from) - 1);
    bits[word] |= mask;
    i += to - from + 1;
  }
}

// The top bit of each byte of word that is zero.
inline uint64_t ZeroBytes(uint64_t word) { return ~NonzeroBytes(word) & kByteTops; }

// The first of row[from..end) that is colour (equal) or is not (!equal); end when none is.
int Find(const uint8_t* row, int from, int end, uint8_t colour, bool equal) {
  const uint64_t fill = kByteOnes * colour;
  for (; from + 8 <= end; from += 8) {
    const uint64_t same = ZeroBytes(LoadWord(row + from) ^ fill);
    const uint64_t found = equal ? same : same ^ kByteTops;
    if (found != 0) return from + std::countr_zero(found) / 8;
  }
  for (; from < end; ++from) {
    if ((row[from] == colour) == equal) return from;
  }
  return end;
}

// The last of row[0..from] that is colour; -1 when none is.
int FindBack(const uint8_t* row, int from, uint8_t colour) {
  const uint64_t fill = kByteOnes * colour;
  for (; from >= 7; from -= 8) {
    const uint64_t same = ZeroBytes(LoadWord(row + from - 7) ^ fill);
    if (same != 0) return from - 7 + (63 - std::countl_zero(same)) / 8;
  }
  for (; from >= 0; --from) {
    if (row[from] == colour) return from;
  }
  return -1;
}

}  // namespace

void Bar(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= kScreenWidth) x2 = kScreenWidth - 1;
  if (y2 >= kScreenHeight) y2 = kScreenHeight - 1;
  if (x1 > x2 || y1 > y2) return;
  if (DrawLog* log = ActiveDrawLog()) {
    log->push_back({.kind = DrawOp::Kind::Bar,
                    .colour = Gfx().fillColour,
                    .x1 = x1,
                    .y1 = y1,
                    .x2 = x2,
                    .y2 = y2,
                    .fillPattern = Gfx().fillPattern});
  }
  Framebuffer& fb = Screen();
  const Pattern& pattern = CurrentPattern();
  const uint8_t colour = Gfx().fillColour;
  if (pattern == kSolid || pattern == kEmpty || colour == 0) {
    // Every row of one colour, the same (most bars): counted at once.
    const auto one = static_cast<uint8_t>(OneColour(pattern[0], colour));
    CountDrawn(RunWork(x1, x2) * static_cast<uint64_t>(y2 - y1 + 1));
    for (int y = y1; y <= y2; ++y) fb.SetRun(y, x1, x2, one);
    return;
  }
  for (int y = y1; y <= y2; ++y) FillSpan(fb, pattern, colour, y, x1, x2);
}

// Fills the 4-connected region of non-border pixels around the seed. The region is taken from the
// picture as it was before the fill, so a fill colour equal to the border colour or to the old
// colour works like any other.
void FloodFill(int x, int y, int border) {
  RequireGraphics();
  DrawingPoint();
  Framebuffer& fb = Screen();
  const uint8_t borderColour = static_cast<uint8_t>(border & 15);
  if (!Framebuffer::Inside(x, y) || fb.At(x, y) == borderColour) return;
  if (DrawLog* log = ActiveDrawLog()) {
    log->push_back({.kind = DrawOp::Kind::FloodFill,
                    .colour = Gfx().fillColour,
                    .x1 = x,
                    .y1 = y,
                    .fillPattern = Gfx().fillPattern,
                    .border = borderColour});
  }

  // The region is found first, in spans, on the picture as it is; only then is it painted. Each
  // span is a whole run of non-border pixels, so a run is either all visited or not at all, and
  // one pixel of it tells.
  static std::vector<uint64_t> visited;  // a bit a pixel
  visited.assign(kVisitedWords, 0);
  auto isVisited = [&](int px, int py) {
    const size_t i = static_cast<size_t>(py * kScreenWidth + px);
    return ((visited[i >> 6] >> (i & 63)) & 1) != 0;
  };
  struct Span {
    int y, left, right;
  };
  static std::vector<Span> spans;
  static std::vector<std::pair<int, int>> seeds;
  spans.clear();
  seeds.clear();
  seeds.emplace_back(x, y);
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (isVisited(sx, sy)) continue;
    const uint8_t* const row = &fb.pixels[static_cast<size_t>(sy * kScreenWidth)];
    const int left = FindBack(row, sx, borderColour) + 1;
    const int right = Find(row, sx, kScreenWidth, borderColour, true) - 1;
    MarkVisited(visited, sy * kScreenWidth + left, sy * kScreenWidth + right);
    spans.push_back({sy, left, right});
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      const uint8_t* const next = &fb.pixels[static_cast<size_t>(ny * kScreenWidth)];
      for (int px = Find(next, left, right + 1, borderColour, false); px <= right;
           px = Find(next, Find(next, px, right + 1, borderColour, true), right + 1, borderColour, false)) {
        if (!isVisited(px, ny)) seeds.emplace_back(px, ny);
      }
    }
  }
  const Pattern& pattern = CurrentPattern();
  // The search looks at each span and at the rows beside it, eight pixels at a time.
  for (const Span& span : spans) CountDrawn(3 * (static_cast<uint64_t>(span.right - span.left + 1) / 8 + 1));
  for (const Span& span : spans) FillSpan(fb, pattern, Gfx().fillColour, span.y, span.left, span.right);
}

}  // namespace kit
