// The picture on screens of every size: where it goes, and what its scaled pixels are.
#include "kit/backends/sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::FitPicture;
using kit::PictureRect;
using kit::ScaleAxis;

TEST(SharpScale, ThePictureOnCommonScreens) {
  struct Case {
    int w, h;
    PictureRect sharp;    // the default
    bool whole;           // whether that picture is a whole multiple (nearest neighbour)
    PictureRect integer;  // with --integer-scale
  };
  const Case cases[] = {
      {1366, 768, {171, 0, 1024, 768}, false, {363, 144, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}, false, {320, 60, 1280, 960}},
      {1280, 1024, {0, 32, 1280, 960}, true, {0, 32, 1280, 960}},
      {640, 480, {0, 0, 640, 480}, true, {0, 0, 640, 480}},
      {1440, 900, {120, 0, 1200, 900}, false, {400, 210, 640, 480}},
      {1536, 864, {192, 0, 1152, 864}, false, {448, 192, 640, 480}},
      {1600, 900, {200, 0, 1200, 900}, false, {480, 210, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}, true, {0, 0, 1280, 960}},
      {1024, 768, {0, 0, 1024, 768}, false, {192, 144, 640, 480}},
      {800, 600, {0, 0, 800, 600}, false, {80, 60, 640, 480}},
      {2560, 1440, {320, 0, 1920, 1440}, true, {320, 0, 1920, 1440}},
      {3840, 2160, {480, 0, 2880, 2160}, false, {640, 120, 2560, 1920}},
      // Smaller than the picture (a small window, a screen with decorations taken off): it shrinks,
      // whole factors or not.
      {620, 440, {17, 0, 586, 440}, false, {17, 0, 586, 440}},
      {320, 240, {0, 0, 320, 240}, false, {0, 0, 320, 240}},
      {480, 640, {0, 140, 480, 360}, false, {0, 140, 480, 360}},  // a portrait screen
      {0, 0, {}, false, {}},
  };
  for (const Case& c : cases) {
    const PictureRect sharp = FitPicture(c.w, c.h, false);
    const PictureRect integer = FitPicture(c.w, c.h, true);
    EXPECT_EQ(sharp, c.sharp) << c.w << "x" << c.h << ": " << sharp.x << "," << sharp.y << " " << sharp.w << "x"
                              << sharp.h;
    EXPECT_EQ(kit::IsWholeMultiple(sharp), c.whole) << c.w << "x" << c.h;
    EXPECT_EQ(integer, c.integer) << c.w << "x" << c.h << ": " << integer.x << "," << integer.y << " " << integer.w
                                  << "x" << integer.h;
  }
}

// A colour of its own for every picture pixel.
std::vector<uint32_t> UniquePicture() {
  std::vector<uint32_t> p(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      p[static_cast<size_t>(y * 640 + x)] =
          0xFF000000u | (x * 97 % 256) << 16 | (y * 53 % 256) << 8 | ((x + y) * 31 % 256);
  }
  return p;
}

std::vector<uint32_t> Scaled(const std::vector<uint32_t>& picture, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w * h), 0);
  kit::SharpScaler scaler;
  scaler.Scale(picture.data(), w, h, out.data(), w);
  return out;
}

TEST(SharpScale, WholeMultiplesAreNearestNeighbour) {
  const std::vector<uint32_t> picture = UniquePicture();
  for (const int k : {1, 2, 3}) {
    const std::vector<uint32_t> out = Scaled(picture, 640 * k, 480 * k);
    int wrong = 0;
    for (int y = 0; y < 480 * k; ++y) {
      for (int x = 0; x < 640 * k; ++x) {
        wrong += out[static_cast<size_t>(y * 640 * k + x)] != picture[static_cast<size_t>((y / k) * 640 + x / k)];
      }
    }
    EXPECT_EQ(wrong, 0) << "factor " << k;
  }
}

// The definition, written out plainly: nearest neighbour up to the smallest whole multiple at or
// above the size that shows each picture pixel unmixed over at least one screen pixel, then linear
// down, in floating point.
uint32_t Reference(const std::vector<uint32_t>& picture, int w, int h, int x, int y) {
  auto axis = [](int source, int size, int i, int& a, int& b, double& f) {
    const double scale = static_cast<double>(size) / source;
    int k = static_cast<int>(std::ceil(scale));
    while (size > source && scale * (k - 1) / k < 1) ++k;
    const int up = source * k;
    const double c = std::clamp((i + 0.5) * up / size - 0.5, 0.0, up - 1.0);
    const int j = static_cast<int>(std::floor(c));
    a = j / k;
    b = std::min(j + 1, up - 1) / k;
    f = c - j;
  };
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  double fx = 0, fy = 0;
  axis(640, w, x, x0, x1, fx);
  axis(480, h, y, y0, y1, fy);
  uint32_t out = 0xFF000000u;
  for (const int shift : {16, 8, 0}) {
    auto c = [&](int px, int py) {
      return static_cast<double>(picture[static_cast<size_t>(py * 640 + px)] >> shift & 0xFF);
    };
    const double top = c(x0, y0) * (1 - fx) + c(x1, y0) * fx;
    const double bottom = c(x0, y1) * (1 - fx) + c(x1, y1) * fx;
    out |= static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
  }
  return out;
}

int ChannelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (const int shift : {16, 8, 0})
    d = std::max(d, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  return d;
}

TEST(SharpScale, SharpPicturesFollowTheDefinition) {
  const std::vector<uint32_t> picture = UniquePicture();
  for (const auto& [w, h] :
       {std::pair{1440, 1080}, {1024, 768}, {1200, 900}, {800, 600}, {680, 510}, {586, 440}, {1066, 800}}) {
    const std::vector<uint32_t> out = Scaled(picture, w, h);
    int worst = 0;
    for (int y = 0; y < h; y += 3) {
      for (int x = 0; x < w; ++x)
        worst = std::max(worst, ChannelDistance(out[static_cast<size_t>(y * w + x)], Reference(picture, w, h, x, y)));
    }
    EXPECT_LE(worst, 2) << w << "x" << h;  // 8-bit weights
  }
}

TEST(SharpScale, BlockCentresAreExactAtFullHd) {
  const std::vector<uint32_t> picture = UniquePicture();
  const int w = 1440, h = 1080;
  const std::vector<uint32_t> out = Scaled(picture, w, h);
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int ox = (2 * x + 1) * w / 1280, oy = (2 * y + 1) * h / 960;
      wrong += out[static_cast<size_t>(oy * w + ox)] != picture[static_cast<size_t>(y * 640 + x)];
    }
  }
  EXPECT_EQ(wrong, 0);
}

// What a learner sees of a thin line on the screens schools have: every picture column and row
// keeps at least one screen line of its own colour, unmixed, and covers its share of the screen to
// within one screen pixel. Measured on the scaled pixels of stripes, a colour of its own for each
// column (or row), neighbours apart by the whole of red, so that a mix shows no stripe's colour.
TEST(SharpScale, EveryPictureLineKeepsAnUnmixedScreenLine) {
  struct Case {
    int screenW, screenH;
    double within;  // the largest gap between a line's cover and its share, in screen pixels
  };
  const Case cases[] = {
      {1366, 768, 0.41},  {1024, 600, 0.26}, {1280, 800, 0.45}, {1280, 720, 0.34},
      {1440, 900, 0.13},  {1536, 864, 0.21}, {1600, 900, 0.13}, {1920, 1080, 0.09},
      {3840, 2160, 0.06}, {680, 510, 0.44},  // a window a little larger than the picture
  };
  auto stripe = [](int i) {
    const auto u = static_cast<uint32_t>(i);
    return 0xFF000000u | (u % 2 != 0 ? 0xFF0000u : 0u) | (u & 0xFFu) << 8 | u >> 8;
  };
  std::vector<uint32_t> columns(640 * 480), rows(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      columns[static_cast<size_t>(y * 640 + x)] = stripe(x);
      rows[static_cast<size_t>(y * 640 + x)] = stripe(y);
    }
  }
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.screenW, c.screenH, false);
    const std::vector<uint32_t> across = Scaled(columns, r.w, r.h), down = Scaled(rows, r.w, r.h);
    for (const auto& [source, size, shown, step] : {std::tuple{640, r.w, &across, 1}, {480, r.h, &down, r.w}}) {
      std::vector<int> unmixed(static_cast<size_t>(source), 0);
      for (int i = 0; i < size; ++i) {
        const uint32_t p = (*shown)[static_cast<size_t>(i * step)];
        const int s = static_cast<int>((p >> 8 & 0xFFu) | (p & 0xFFu) << 8);
        if (s < source && p == stripe(s)) ++unmixed[static_cast<size_t>(s)];
      }
      const int without = static_cast<int>(std::count(unmixed.begin(), unmixed.end(), 0));
      EXPECT_EQ(without, 0) << c.screenW << "x" << c.screenH << ": picture lines of " << source
                            << " without an unmixed screen line";
      // The cover of a picture line: its weight summed over the screen lines that show it.
      const ScaleAxis axis(source, size);
      std::vector<double> cover(static_cast<size_t>(source), 0.0);
      for (int i = 0; i < size; ++i) {
        const ScaleAxis::Sample sample = axis.At(i);
        cover[static_cast<size_t>(sample.first)] += (256 - sample.weight) / 256.0;
        if (sample.weight > 0) cover[static_cast<size_t>(sample.first) + 1] += sample.weight / 256.0;
      }
      double worst = 0;
      for (const double d : cover) worst = std::max(worst, std::abs(d - static_cast<double>(size) / source));
      EXPECT_LE(worst, c.within) << c.screenW << "x" << c.screenH << " along " << source;
    }
  }
  // And on every size up to three times the picture, from its samples: each picture line has an
  // unmixed one, and covers its share to within one screen line.
  for (const int source : {640, 480}) {
    for (int size = source + 1; size < 3 * source; ++size) {
      const ScaleAxis axis(source, size);
      std::vector<int> unmixed(static_cast<size_t>(source), 0);
      std::vector<int> cover(static_cast<size_t>(source), 0);  // in 256ths
      for (int i = 0; i < size; ++i) {
        const ScaleAxis::Sample sample = axis.At(i);
        unmixed[static_cast<size_t>(sample.first)] += sample.weight == 0;
        cover[static_cast<size_t>(sample.first)] += 256 - sample.weight;
        if (sample.weight > 0) cover[static_cast<size_t>(sample.first) + 1] += sample.weight;
      }
      ASSERT_EQ(std::count(unmixed.begin(), unmixed.end(), 0), 0) << source << "->" << size;
      for (const int c : cover) ASSERT_LT(std::abs(c - 256 * size / source), 256) << source << "->" << size;
    }
  }
}

// Along each axis, between two picture pixels there is at most one blended output pixel, and a
// click lands on the picture pixel an output pixel shows (most of).
TEST(SharpScale, OneBlendAtMostAtEachEdgeAndClicksLandOnWhatIsShown) {
  for (const auto& [source, size] :
       {std::pair{640, 1024}, {480, 768}, {640, 1440}, {480, 1080}, {640, 1200}, {480, 900}, {640, 1280}, {480, 440}}) {
    const ScaleAxis axis(source, size);
    std::vector<int> blendsAtEdge(static_cast<size_t>(source), 0);
    int previous = 0;
    for (int i = 0; i < size; ++i) {
      const ScaleAxis::Sample s = axis.At(i);
      ASSERT_GE(s.first, previous) << "the picture goes backwards at " << i;
      previous = s.first;
      if (s.weight > 0) ++blendsAtEdge[static_cast<size_t>(s.first)];
      const int shown = s.weight >= 128 ? s.first + 1 : s.first;
      EXPECT_EQ(axis.SourceOf(i), shown) << source << "->" << size << " at " << i;
    }
    for (int e = 0; e < source; ++e) {
      if (size >= source) {
        EXPECT_LE(blendsAtEdge[static_cast<size_t>(e)], 1) << source << "->" << size << " edge " << e;
      }
    }
    // The pointer's tip is drawn at the first output pixel of its picture pixel.
    for (int s = 0; s < source; ++s) {
      const int first = axis.FirstOutputOf(s);
      if (size >= source) {
        EXPECT_EQ(axis.SourceOf(first), s) << source << "->" << size << " pixel " << s;
      }
      if (first > 0) {
        EXPECT_LT(axis.SourceOf(first - 1), s);
      }
    }
  }
}

// A page redraws only the part of its canvas that changed pixels show in: that part, scaled alone,
// is the whole picture's, and nothing outside it changes.
TEST(SharpScale, APartChangedIsScaledAloneAsInTheWholePicture) {
  std::vector<uint32_t> picture = UniquePicture();
  const struct {
    int w, h, x1, y1, x2, y2;
  } cases[] = {
      {1024, 768, 200, 400, 437, 415},   // hanoi's disc prompt, sharp
      {1280, 960, 0, 0, 0, 0},           // the first pixel, a whole multiple
      {1440, 1080, 639, 479, 639, 479},  // the last
      {586, 440, 100, 50, 300, 51},      // smaller than the picture
  };
  for (const auto& c : cases) {
    const std::vector<uint32_t> before = Scaled(picture, c.w, c.h);
    std::vector<uint32_t> changed = picture;
    for (int y = c.y1; y <= c.y2; ++y) {
      for (int x = c.x1; x <= c.x2; ++x) changed[static_cast<size_t>(y * 640 + x)] ^= 0x00FFFFFFu;
    }
    const std::vector<uint32_t> after = Scaled(changed, c.w, c.h);
    kit::SharpScaler scaler;
    const PictureRect part = scaler.Touching(c.w, c.h, c.x1, c.y1, c.x2, c.y2);
    std::vector<uint32_t> alone(static_cast<size_t>(part.w * part.h), 0);
    scaler.ScalePart(changed.data(), c.w, c.h, part, alone.data(), part.w);
    int outside = 0, wrong = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const size_t i = static_cast<size_t>(y * c.w + x);
        const bool in = x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
        if (!in) outside += after[i] != before[i];
        if (in) wrong += alone[static_cast<size_t>((y - part.y) * part.w + x - part.x)] != after[i];
      }
    }
    EXPECT_EQ(outside, 0) << c.w << "x" << c.h << ": changed pixels show outside the part";
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << ": the part scaled alone differs";
    EXPECT_LE(part.w, (c.x2 - c.x1 + 3) * c.w / 640 + 2) << "the part is wider than what changed";
  }
}

}  // namespace
