// The drawing record: made beside the pixels without changing one, and whole, so that drawing it
// again gives the same picture; it records only while asked to.
#include "kit/graphics/draw_log.h"

#include <gtest/gtest.h>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/draw_again.h"
#include "tests/support/screen_test.h"

namespace {

// Every operation the record knows, in the settings that change how it draws.
void Picture() {
  kit::SetColor(14);
  kit::Line(10, 10, 200, 90);
  // The line style stays set until the next call, so this dotted line and the thick ones after it
  // come out right only if style changes are replayed in their place among the drawing calls.
  kit::SetLineStyle(kit::DottedLn, 0, kit::NormWidth);
  kit::Line(10, 100, 300, 140);
  kit::SetLineStyle(kit::SolidLn, 0, kit::ThickWidth);
  kit::MoveTo(320, 20);
  kit::LineTo(400, 200);
  kit::Circle(500, 100, 40);
  kit::SetLineStyle(kit::SolidLn, 0, kit::NormWidth);
  kit::Rectangle(20, 200, 180, 300);
  kit::Ellipse(300, 300, 300, 45, 80, 30);
  kit::SetFillStyle(kit::WideDotFill, 12);
  kit::Bar(400, 250, 630, 470);
  kit::SetFillStyle(kit::CloseDotFill, 10);
  // The fill spreads to the rectangle's outline in colour 14, so its result depends on what is
  // already on the screen. Replayed before the rectangle, it would run out past it.
  kit::FloodFill(100, 250, 14);
  kit::PutPixel(5, 470, 9);
  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  kit::SetTextStyle(0, 0, 2);
  kit::OutTextXY(320, 420, kit::Cp866("Ход 12"));
  kit::SetTextStyle(0, 0, 1);
  kit::DrawGlyphText(30, 440, 11, kit::Glyphs("Ответ -"));
}

// The plain picture is the yardstick for both checks: against the recorded run it shows a side
// effect of recording, against the replay an operation or setting the log lost.
TEST(DrawLog, RecordingChangesNoPixelAndDrawingTheRecordAgainGivesThePicture) {
  const kit::Framebuffer plain = kit_test::Draw(Picture);
  kit::DrawLog log;
  const kit::Framebuffer recorded = kit_test::Draw([&] {
    const kit::DrawRecording recording(log);
    Picture();
  });
  EXPECT_EQ(screen_test::CountDifferences(plain, recorded), 0);
  const kit::Framebuffer again = kit_test::Draw([&] { screen_test::DrawAgain(log); });
  EXPECT_EQ(screen_test::CountDifferences(plain, again), 0) << screen_test::DescribeDifferences(plain, again);
}

// Recordings follow scope. The two lines outside go nowhere, the circle goes to the inner log
// alone, and the bar shows that the outer recording resumes once the nested one is destroyed.
TEST(DrawLog, OnlyWhileTheRecordingLastsAndTheInnerOneTakesItsOwn) {
  kit::DrawLog outer;
  kit::DrawLog inner;
  kit_test::Draw([&] {
    kit::Line(0, 0, 5, 5);
    {
      const kit::DrawRecording recording(outer);
      kit::PutPixel(1, 1, 3);
      {
        const kit::DrawRecording nested(inner);
        kit::Circle(50, 50, 5);
      }
      kit::Bar(1, 1, 3, 3);
    }
    kit::Line(0, 0, 5, 5);
    EXPECT_EQ(kit::ActiveDrawLog(), nullptr);
  });
  ASSERT_EQ(outer.size(), 2u);
  EXPECT_EQ(outer[0].kind, kit::DrawOp::Kind::Pixel);
  EXPECT_EQ(outer[1].kind, kit::DrawOp::Kind::Bar);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].kind, kit::DrawOp::Kind::Circle);
}

}  // namespace
