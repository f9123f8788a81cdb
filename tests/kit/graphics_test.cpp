#include "kit/graphics/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "kit/state/kit_state.h"
#include "tests/kit/kit_fixture.h"

namespace {

using kit::Framebuffer;
using kit_test::Count;
using kit_test::Draw;

TEST(Graphics, InitGraphDefaults) {
  Framebuffer f = Draw([] {
    EXPECT_EQ(kit::GraphResult(), kit::grOk);
    EXPECT_EQ(kit::GetColor(), 15);
    EXPECT_EQ(kit::GetX(), 0);
    EXPECT_EQ(kit::GetY(), 0);
    EXPECT_EQ(kit::GetMaxX(), 639);
    kit::Bar(0, 0, 1, 1);           // solid fill in colour 15
    kit::OutTextXY(100, 100, "A");  // left/top, size 1
  });
  EXPECT_EQ(f.At(0, 0), 15);
  EXPECT_EQ(f.At(2, 2), 0);
  // The bar covers 2 by 2 pixels, hence the 4. The letter's share is measured from a drawing of
  // its own, so the test holds whatever shape the font gives it.
  EXPECT_EQ(Count(f, 15), 4 + Count(Draw([] { kit::OutTextXY(100, 100, "A"); }), 15));
}

// Lines along a row or a column, solid or dotted, either way, partly off the screen: the pixels
// of the line's points, counted as changes only where they change, on a picture that already has
// some of them.
TEST(Graphics, StraightLinesSetTheirPointsAndCountWhatChanged) {
  struct Case {
    int x1, y1, x2, y2;
    bool dotted;
  };
  for (const Case c : {Case{10, 10, 300, 10, false}, Case{300, 12, 10, 12, true}, Case{-20, 5, 700, 5, false},
                       Case{-7, 6, 650, 6, true}, Case{20, 470, 20, 500, true}, Case{21, -3, 21, 90, false},
                       Case{22, 90, 22, 0, true}, Case{5, 5, 5, 5, true}, Case{3, -1, 600, -1, false}}) {
    Draw([&] {
      kit::SetFillStyle(kit::CloseDotFill, 5);
      kit::Bar(0, 0, kit::GetMaxX(), kit::GetMaxY());
      Framebuffer expected = kit::Screen();
      const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
      for (int i = 0; i <= length; ++i) {
        const int x = c.x1 + i * ((c.x2 > c.x1) - (c.x2 < c.x1));
        const int y = c.y1 + i * ((c.y2 > c.y1) - (c.y2 < c.y1));
        if ((!c.dotted || (i & 3) < 2) && Framebuffer::Inside(x, y)) expected.Set(x, y, 5);
      }
      kit::SetColor(5);
      kit::SetLineStyle(c.dotted ? kit::DottedLn : kit::SolidLn, 0, kit::NormWidth);
      kit::Line(c.x1, c.y1, c.x2, c.y2);
      const Framebuffer& f = kit::Screen();
      EXPECT_TRUE(f.pixels == expected.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
      EXPECT_EQ(f.changes, expected.changes) << c.x1 << "," << c.y1;
      EXPECT_TRUE(f.rowChanges == expected.rowChanges) << c.x1 << "," << c.y1;
    });
  }
}

TEST(Graphics, ColoursAreTakenModulo16) {
  Framebuffer f = Draw([] {
    // A lit pixel goes down first, so that colour 16, wrapped to 0, is seen painting black over
    // it. On an empty screen a line that drew nothing would look the same.
    kit::PutPixel(5, 5, 15);
    kit::SetColor(16);
    kit::Line(5, 5, 6, 5);
    kit::PutPixel(7, 5, 18);
  });
  EXPECT_EQ(f.At(5, 5), 0);
  EXPECT_EQ(f.At(6, 5), 0);
  EXPECT_EQ(f.At(7, 5), 2);
}

TEST(Graphics, LinesIncludeBothEndsAndAreSymmetric) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The cases cover a horizontal, a vertical, a shallow line and its reverse, a steep line going
  // up, and a single point, whose length is 1. From 10,10 to 60,30 the main direction is x, giving
  // 50 + 1 = 51 pixels.
  for (Case c : {Case{10, 10, 50, 10}, Case{10, 10, 10, 60}, Case{10, 10, 60, 30}, Case{60, 30, 10, 10},
                 Case{10, 40, 30, 5}, Case{3, 3, 3, 3}}) {
    Framebuffer f = Draw([&] { kit::Line(c.x1, c.y1, c.x2, c.y2); });
    Framebuffer back = Draw([&] { kit::Line(c.x2, c.y2, c.x1, c.y1); });
    EXPECT_EQ(f.At(c.x1, c.y1), 15);
    EXPECT_EQ(f.At(c.x2, c.y2), 15);
    const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(Count(f, 15), length) << c.x1 << "," << c.y1;  // one pixel per step of the main direction
    EXPECT_EQ(Count(back, 15), length);
  }
}

// The point goes from 10,10 to 20,10, then to 20,15, and MoveRel takes it on to 25,15 without
// drawing, which is why that last pixel must stay black.
TEST(Graphics, LineToAndLineRelMoveTheCurrentPoint) {
  Framebuffer f = Draw([] {
    kit::MoveTo(10, 10);
    kit::LineTo(20, 10);
    kit::LineRel(0, 5);
    kit::MoveRel(5, 0);
    EXPECT_EQ(kit::GetX(), 25);
    EXPECT_EQ(kit::GetY(), 15);
    kit::Line(0, 0, 3, 0);  // Line leaves the current point alone
    EXPECT_EQ(kit::GetX(), 25);
  });
  EXPECT_EQ(f.At(15, 10), 15);
  EXPECT_EQ(f.At(20, 15), 15);
  EXPECT_EQ(f.At(25, 15), 0);
}

TEST(Graphics, ThickLinesAddTheNeighboursAcrossTheMainDirection) {
  Framebuffer h = Draw([] {
    kit::SetLineStyle(0, 0, 3);
    kit::Line(20, 20, 60, 20);
  });
  for (int y : {19, 20, 21}) EXPECT_EQ(h.At(40, y), 15);
  EXPECT_EQ(h.At(40, 22), 0);
  EXPECT_EQ(h.At(19, 20), 0);  // not widened along the line
  // The 41 columns from 20 to 60 are each three pixels high. A wider end or a missing neighbour
  // would change the total of 123.
  EXPECT_EQ(Count(h, 15), 41 * 3);

  Framebuffer v = Draw([] {
    kit::SetLineStyle(0, 0, 3);
    kit::Line(20, 20, 20, 60);
  });
  for (int x : {19, 20, 21}) EXPECT_EQ(v.At(x, 40), 15);
  EXPECT_EQ(Count(v, 15), 41 * 3);

  Framebuffer d = Draw([] {
    kit::SetLineStyle(0, 0, 3);
    kit::Line(20, 20, 40, 30);  // x is the main direction
  });
  EXPECT_EQ(d.At(20, 19), 15);
  EXPECT_EQ(d.At(20, 21), 15);
  EXPECT_EQ(d.At(19, 20), 0);
}

TEST(Graphics, DottedLinesAreTwoOnTwoOffFromTheFirstPixel) {
  Framebuffer f = Draw([] {
    kit::SetLineStyle(1, 1, 1);
    kit::Line(10, 10, 30, 10);
    // Starting at the bottom matters: 21 pixels counted from the top would leave y = 29 dark,
    // while counted from y = 30 it is the second pixel and lit.
    kit::Line(50, 30, 50, 10);  // counted from its own first pixel, upwards
  });
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(f.At(10 + i, 10), (i % 4) < 2 ? 15 : 0) << i;
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(f.At(50, 30 - i), (i % 4) < 2 ? 15 : 0) << i;
}

TEST(Graphics, RectangleIsAnOutline) {
  Framebuffer f = Draw([] { kit::Rectangle(10, 10, 20, 15); });
  // Two rows of 11 pixels, and two sides of 4 between them (y 11 to 14), so that the corners are
  // counted once: 30 in all.
  EXPECT_EQ(Count(f, 15), 2 * 11 + 2 * 4);
  EXPECT_EQ(f.At(15, 12), 0);
}

// Every circle of the sizes the programs use is a closed ring: it has no gaps a 4-connected fill
// could leak through, every pixel lies within half a pixel of the radius, and it is symmetric.
TEST(Graphics, CirclesAreClosedRoundAndSymmetric) {
  // The ring is drawn in 4 and filled from its centre in 6 with 4 as the border, so a single gap
  // would let the fill out over the black screen.
  for (int r = 2; r <= 49; ++r) {
    const int cx = 100, cy = 100;
    Framebuffer f = Draw([&] {
      kit::SetColor(4);
      kit::Circle(cx, cy, r);
      kit::SetFillStyle(1, 6);
      kit::FloodFill(cx, cy, 4);
    });
    for (int y = cy - r - 2; y <= cy + r + 2; ++y) {
      for (int x = cx - r - 2; x <= cx + r + 2; ++x) {
        const int dx = x - cx, dy = y - cy;
        if (f.At(x, y) == 4) {
          EXPECT_LT(std::abs(std::sqrt(dx * dx + dy * dy) - r), 0.75) << "r=" << r << " at " << dx << "," << dy;
          EXPECT_EQ(f.At(cx - dx, cy + dy), 4);
          // Swapping dx and dy mirrors the point in the diagonal. Together with the left-right
          // mirror above, this ties all eight octants to each other.
          EXPECT_EQ(f.At(cx + dy, cy + dx), 4);
        }
      }
    }
    EXPECT_EQ(f.At(cx, cy - r), 4);
    EXPECT_EQ(f.At(cx + r, cy), 4);
    EXPECT_EQ(f.At(cx, cy - r - 1), 0) << "fill leaked out of r=" << r;
    EXPECT_EQ(f.At(0, 0), 0) << "fill leaked out of r=" << r;
    // For r = 2 this is the centre itself, where the fill starts. For larger rings it shows that
    // the fill came close to the right-hand edge.
    EXPECT_EQ(f.At(cx + r - 2, cy), 6);
  }
}

TEST(Graphics, EllipseArcWrapsThroughZeroDegrees) {
  // From 300 to 60 degrees: the right-hand part of the circle only.
  Framebuffer f = Draw([] { kit::Ellipse(100, 100, 300, 60, 30, 30); });
  EXPECT_EQ(f.At(130, 100), 15);  // 0 degrees
  EXPECT_EQ(f.At(70, 100), 0);    // 180
  EXPECT_EQ(f.At(100, 70), 0);    // 90
  EXPECT_EQ(f.At(100, 130), 0);   // 270
  for (int y = 60; y <= 140; ++y) {
    for (int x = 60; x <= 140; ++x) {
      if (f.At(x, y) != 15) continue;
      // Screen y grows downwards while angles run counter-clockwise, so y is negated. atan2 gives
      // -180 to 180, where the arc from 300 to 60 becomes -60 to 60; the half degree allows for
      // rounding to pixels.
      const double a = std::atan2(-(y - 100), x - 100) * 180 / M_PI;
      EXPECT_TRUE(a >= -60.5 && a <= 60.5) << x << "," << y;
    }
  }
  // Counter-clockwise from 0 to 180 is the upper half; an elliptic arc reaches its radii.
  Framebuffer upper = Draw([] { kit::Ellipse(100, 100, 0, 180, 40, 20); });
  EXPECT_EQ(upper.At(140, 100), 15);
  EXPECT_EQ(upper.At(60, 100), 15);
  EXPECT_EQ(upper.At(100, 80), 15);
  EXPECT_EQ(upper.At(100, 120), 0);
  Framebuffer full = Draw([] { kit::Ellipse(100, 100, 0, 360, 40, 20); });
  EXPECT_EQ(full.At(100, 120), 15);
}

TEST(Graphics, BarFillsEdgesIncludedWithoutOutline) {
  Framebuffer f = Draw([] {
    kit::SetColor(4);
    kit::SetFillStyle(1, 2);
    kit::Bar(30, 20, 10, 10);  // corners in any order
  });
  // Both edges count: x 10 to 30 is 21 columns and y 10 to 20 is 11 rows. The drawing colour 4
  // must not appear, as it would if the bar had an outline.
  EXPECT_EQ(Count(f, 2), 21 * 11);
  EXPECT_EQ(Count(f, 4), 0);
}

TEST(Graphics, FillPatternsAreTiedToTheScreen) {
  struct Case {
    int pattern;
    std::array<uint8_t, 8> rows;
  };
  // Each byte is one row of an 8 by 8 tile, with the highest bit on the left.
  for (Case c : {Case{0, {0, 0, 0, 0, 0, 0, 0, 0}}, Case{1, {255, 255, 255, 255, 255, 255, 255, 255}},
                 Case{10, {0x80, 0, 0x08, 0, 0x80, 0, 0x08, 0}}, Case{11, {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0}}}) {
    for (bool flood : {false, true}) {
      Framebuffer f = Draw([&] {
        kit::SetFillStyle(1, 9);
        kit::Bar(0, 0, 639, 479);  // the fill's zero bits must paint 0 over this
        kit::SetFillStyle(c.pattern, 12);
        if (flood) {
          kit::SetColor(14);
          // The inside of this outline is x 4 to 39, y 6 to 29, exactly the area of the plain bar
          // below, so one loop checks both ways of filling.
          kit::Rectangle(3, 5, 40, 30);
          kit::FloodFill(20, 20, 14);
        } else {
          kit::Bar(4, 6, 39, 29);
        }
      });
      for (int y = 6; y <= 29; ++y) {
        for (int x = 4; x <= 39; ++x) {
          // The tile is indexed by screen position, not by the area's corner. For pattern 10, the
          // pixel at 12,10 takes row 2, 0x08, shifted right by 7 - 4 = 3, which gives 1, so it is
          // lit though the area begins at 4,6.
          const bool on = (c.rows[static_cast<size_t>(y & 7)] >> (7 - (x & 7))) & 1;
          ASSERT_EQ(f.At(x, y), on ? 12 : 0) << "pattern " << c.pattern << " at " << x << "," << y;
        }
      }
      EXPECT_EQ(f.At(41, 20), 9);
      if (flood) {
        EXPECT_EQ(f.At(3, 5), 14);
      }
    }
  }
}

TEST(Graphics, FloodFillStopsOnlyAtTheBorderColour) {
  Framebuffer f = Draw([] {
    kit::SetColor(1);
    kit::Rectangle(10, 10, 100, 100);
    kit::SetColor(4);  // another colour inside the region does not stop the fill
    kit::Rectangle(30, 30, 60, 60);
    kit::SetColor(1);  // but a ring of the border colour does
    kit::Rectangle(70, 70, 90, 90);
    kit::SetFillStyle(1, 14);
    kit::FloodFill(20, 20, 1);
  });
  EXPECT_EQ(f.At(45, 45), 14);  // inside the red square: reached around nothing, it is not a border
  EXPECT_EQ(f.At(30, 30), 14);  // the red outline itself is filled over
  EXPECT_EQ(f.At(80, 80), 0);   // inside the blue ring: not reached
  EXPECT_EQ(f.At(10, 10), 1);
  EXPECT_EQ(f.At(5, 5), 0);
}

TEST(Graphics, FloodFillFromABorderPixelOrWithTheBorderColourAsFill) {
  Framebuffer f = Draw([] {
    kit::SetColor(1);
    kit::Rectangle(10, 10, 50, 50);
    kit::SetFillStyle(1, 14);
    kit::FloodFill(10, 30, 1);  // a seed on the border fills nothing
  });
  EXPECT_EQ(Count(f, 14), 0);
  Framebuffer g = Draw([] {
    kit::SetColor(1);
    // The ends at 640 and 480 lie one past the screen and are clipped, so the four lines frame the
    // whole screen.
    kit::Line(0, 0, 640, 0);
    kit::Line(639, 0, 639, 480);
    kit::Line(639, 479, 0, 479);
    kit::Line(0, 479, 0, 0);
    kit::SetFillStyle(1, 1);  // fill colour equal to the border colour
    // Filled pixels turn into border colour as the fill goes, so it cannot tell its own work from
    // the frame, yet it must still reach every pixel.
    kit::FloodFill(1, 1, 1);
  });
  EXPECT_EQ(Count(g, 1), 640 * 480);
}

TEST(Graphics, TextLeftTopAndCentredAtSizesOneAndTwo) {
  // Gives the smallest box around all pixels that are not black, as left, top, right, bottom. The
  // starting values lie outside the screen so that the first pixel found replaces them all; an
  // empty picture would return them unchanged.
  auto bounds = [](const Framebuffer& f) {
    int x1 = 999, y1 = 999, x2 = -1, y2 = -1;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (f.At(x, y) == 0) continue;
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
    }
    return std::array<int, 4>{x1, y1, x2, y2};
  };
  // A full block shows the text's cell exactly.
  const kit::Text block = kit::Text::FromBytes("\xDB\xDB\xDB");
  auto left = bounds(Draw([&] { kit::OutTextXY(100, 50, block); }));
  EXPECT_EQ(left, (std::array<int, 4>{100, 50, 123, 57}));
  auto centred = bounds(Draw([&] {
    kit::SetTextJustify(1, 1);
    kit::OutTextXY(100, 50, block);
  }));
  // Three cells of 8 make the text 24 by 8, so centring moves it by 12 and 4: 100 - 12 = 88 and 50
  // - 4 = 46. At size 2 it is 48 by 16 and the shifts are 24 and 8.
  EXPECT_EQ(centred, (std::array<int, 4>{88, 46, 111, 53}));
  auto big = bounds(Draw([&] {
    kit::SetTextStyle(0, 0, 2);
    kit::OutTextXY(100, 50, block);
  }));
  EXPECT_EQ(big, (std::array<int, 4>{100, 50, 147, 65}));
  auto bigCentred = bounds(Draw([&] {
    kit::SetTextStyle(0, 0, 2);
    kit::SetTextJustify(1, 1);
    kit::OutTextXY(100, 50, block);
  }));
  EXPECT_EQ(bigCentred, (std::array<int, 4>{76, 42, 123, 57}));

  // A Cyrillic letter has a shape of its own, in the drawing colour, doubled at size 2.
  Framebuffer zhe = Draw([] {
    kit::SetColor(4);
    kit::OutTextXY(10, 10, kit::Cp866("Ж"));
  });
  Framebuffer x = Draw([] {
    kit::SetColor(4);
    kit::OutTextXY(10, 10, "X");
  });
  EXPECT_GT(Count(zhe, 4), 10);
  EXPECT_NE(zhe.pixels, x.pixels);
  Framebuffer zhe2 = Draw([] {
    kit::SetColor(4);
    kit::SetTextStyle(0, 0, 2);
    kit::OutTextXY(10, 10, kit::Cp866("Ж"));
  });
  EXPECT_EQ(Count(zhe2, 4), 4 * Count(zhe, 4));
  for (int y = 0; y < 8; ++y) {
    // Each font pixel becomes a 2 by 2 block, and the lower right pixel of the block is compared.
    // Column 3, row 2 is read at 17,15 in the large letter and at 13,12 in the small one.
    for (int xx = 0; xx < 8; ++xx) EXPECT_EQ(zhe2.At(10 + 2 * xx + 1, 10 + 2 * y + 1), zhe.At(10 + xx, 10 + y));
  }
}

TEST(Graphics, XorPutTwiceRestoresTheScreen) {
  Framebuffer before;
  Framebuffer after = Draw([&] {
    for (int i = 0; i < 40; ++i) {
      kit::SetColor(i);
      kit::Circle(100 + i * 5, 100 + i * 3, 10 + i);
    }
    // A copy taken before any image is put; it is declared outside the lambda so that the finished
    // picture can be compared with it too.
    before = kit::Screen();
    kit::SavedImage image;
    kit::GetImage(50, 60, 200, 150, image);
    EXPECT_EQ(image.width, 151);
    EXPECT_EQ(image.height, 91);
    kit::PutImage(300, 200, image, kit::XorPut);
    // Without this check, a PutImage that did nothing would pass as restoring the screen.
    EXPECT_NE(kit::Screen().pixels, before.pixels);
    kit::PutImage(300, 200, image, kit::XorPut);
    kit::PutImage(-20, -20, image, kit::XorPut);  // clipped, twice, also restores
    kit::PutImage(-20, -20, image, kit::XorPut);
  });
  EXPECT_EQ(after.pixels, before.pixels);
}

TEST(Graphics, CopyPutAndImageSize) {
  Framebuffer f = Draw([] {
    kit::SetFillStyle(1, 5);
    kit::Bar(10, 10, 19, 14);
    kit::SavedImage image;
    kit::GetImage(10, 10, 19, 14, image);
    kit::PutImage(100, 100, image, kit::CopyPut);
  });
  EXPECT_EQ(kit_test::Count(f, 5), 2 * 50);
  EXPECT_EQ(f.At(109, 104), 5);
  // The formula is 6 bytes plus 4 times the rows times the bytes per row, with 8 columns to a
  // byte, rounded up. Ten columns take 2 bytes; the 276 columns of the next case take 35, for
  // 57126 in all.
  EXPECT_EQ(kit::ImageSize(10, 10, 19, 14), 6u + 4u * 5u * 2u);
  EXPECT_EQ(kit::ImageSize(25, 50, 300, 457), 6u + 4u * 408u * 35u);  // fits 16 bits
  // The image lived only inside the lambda, so by now its destruction must have brought the count
  // back to zero.
  EXPECT_EQ(kit::SavedImage::LiveCount(), 0);
}

TEST(Graphics, EverythingIsClippedAtAllFourEdges) {
  Framebuffer f = Draw([] {
    kit::Line(-100, 10, 740, 10);
    kit::Line(10, -100, 10, 580);
    kit::SetLineStyle(0, 0, 3);
    kit::Line(0, 0, 639, 0);
    kit::Line(0, 479, 639, 479);
    kit::Circle(0, 0, 30);
    kit::Circle(639, 479, 30);
    kit::Ellipse(320, 479, 0, 360, 100, 40);
    kit::SetFillStyle(1, 2);
    kit::Bar(-50, 200, 700, 210);
    kit::Bar(600, -10, 700, 5);
    kit::SetTextStyle(0, 0, 2);
    kit::OutTextXY(630, 470, "Hello");
    kit::OutTextXY(-10, -5, "Hello");
    kit::PutPixel(-1, -1, 4);
    kit::PutPixel(640, 480, 4);
    kit::SavedImage image;
    kit::GetImage(600, 440, 700, 520, image);
    kit::PutImage(-30, 450, image, kit::CopyPut);
    // The seed itself is off the screen here, at x = 700.
    kit::FloodFill(700, 10, 0);
  });
  EXPECT_EQ(f.At(0, 10), 15);
  EXPECT_EQ(f.At(639, 10), 15);
  EXPECT_EQ(f.At(10, 0), 15);
  // Row 449 is the last one above the image put at row 450, so the vertical line is read where
  // that copy cannot have covered it.
  EXPECT_EQ(f.At(10, 449), 15);
  EXPECT_EQ(f.At(639, 205), 2);
  EXPECT_EQ(f.At(0, 205), 2);
}

TEST(Graphics, DrawingAfterAFailedInitGraphEndsWithCodeOne) {
  kit::HeadlessBackend backend({.mouse = true, .display = false});
  int result = 0;
  std::string message;
  const int code = kit::RunProgram(backend, [&] {
    kit::InitGraph(0, 0, "");
    result = kit::GraphResult();
    message = kit::GraphErrorMsg(result);
    // InitGraph only records its failure, and the program can still read the code and message. The
    // first drawing call is what ends it, so the line below is never reached.
    kit::Line(0, 0, 10, 10);
    ADD_FAILURE() << "drawing went on";
  });
  EXPECT_EQ(code, 1);
  EXPECT_NE(result, 0);
  EXPECT_NE(message.find("no display"), std::string::npos) << message;
  EXPECT_NE(backend.ConsoleOutput().find("Graphics error"), std::string::npos);
}

// A driver looks again only at the rows whose count moved since it last showed the picture.
TEST(Graphics, OnlyRealChangesMarkTheScreenAndTheirRowsChanged) {
  std::array<uint32_t, kit::kScreenHeight> last{};
  Draw([&] {
    // Cleared by hand, as if the picture had just been shown, so that the flag can only be set by
    // what follows.
    kit::Screen().changed = false;
    const auto before = kit::Screen().rowChanges;
    kit::SetColor(0);
    kit::Line(0, 0, 639, 0);  // black over black
    EXPECT_FALSE(kit::Screen().changed);
    EXPECT_EQ(kit::Screen().rowChanges, before);
    kit::SetColor(1);
    kit::Line(0, 0, 639, 0);
    kit::PutPixel(5, 7, 2);
    EXPECT_TRUE(kit::Screen().changed);
    for (size_t y = 0; y < before.size(); ++y) {
      EXPECT_EQ(kit::Screen().rowChanges[y] != before[y], y == 0 || y == 7) << "row " << y;
    }
    // Kept beyond this run, so that the next program's counts can be compared with the ones a
    // driver would remember from here.
    last = kit::Screen().rowChanges;
  });
  // A new program's picture, and InitGraph's clearing it, count as a change of every row, whatever
  // the counts were.
  Draw([&] {
    for (size_t y = 0; y < last.size(); ++y) EXPECT_NE(kit::Screen().rowChanges[y], last[y]) << "row " << y;
    const auto before = kit::Screen().rowChanges;
    // Nothing is drawn before this second call, so even rows that were black already must get a
    // new count.
    kit::InitGraph(0, 0, "");
    for (size_t y = 0; y < before.size(); ++y) EXPECT_NE(kit::Screen().rowChanges[y], before[y]) << "row " << y;
  });
}

}  // namespace
