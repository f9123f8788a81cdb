// The help page: drawn over the pegs, closed by any key, the screen and the move left as they were.
#include <gtest/gtest.h>

#include "tests/hanoi/hanoi_fixture.h"

namespace {

using hanoi_test::Moves;
using hanoi_test::Play;
using screen_test::CountColour;
using screen_test::CountDifferences;

TEST(HelpPage, RestoresPegsAndDiscsPixelForPixel) {
  auto p = Play("key 4\n" + Moves({12, 13}) + "shot before.png\nkey F1\nshot page.png\nkey Space\nshot after.png\n");
  const auto& page = p.run.Shot("page.png");
  EXPECT_EQ(page.At(320, 72), 1) << "blue frame";
  EXPECT_EQ(page.At(539, 200), 1);
  EXPECT_EQ(page.At(102, 200), 1);
  EXPECT_EQ(page.At(320, 75), 8) << "dark grey page";
  EXPECT_EQ(page.At(110, 350), 8);
  EXPECT_EQ(CountColour(page, 100, 70, 540, 360, 4), 0) << "the pegs are covered";
  // Rows in their colours: paragraphs green, items and key explanations cyan, key names light
  // grey, separators brown.
  EXPECT_GT(CountColour(page, 104, 86, 536, 123, 2), 0);
  EXPECT_GT(CountColour(page, 170, 135, 470, 152, 3), 0);
  EXPECT_GT(CountColour(page, 300, 161, 340, 168, 6), 0);
  EXPECT_GT(CountColour(page, 280, 226, 360, 233, 7), 0);
  EXPECT_GT(CountColour(page, 120, 246, 520, 253, 3), 0);
  EXPECT_GT(CountColour(page, 300, 321, 340, 328, 6), 0);
  EXPECT_EQ(CountDifferences(p.run.Shot("before.png"), p.run.Shot("after.png")), 0)
      << screen_test::DescribeDifferences(p.run.Shot("before.png"), p.run.Shot("after.png"));
  EXPECT_FALSE(p.run.result.programEnded);
  EXPECT_EQ(p.game.HelpImage.image, nullptr) << "the saved rectangle is released";
  EXPECT_EQ(p.game.LastKey, ' ');
}

TEST(HelpPage, EscAndF1OnlyCloseIt) {
  for (const char* key : {"Esc", "F1", "Enter"}) {
    auto p = Play(std::string("key 3\nkey F1\nkey ") + key + "\nshot s.png\nkey 1 2\nshot moved.png\n");
    EXPECT_FALSE(p.run.result.programEnded) << key;
    EXPECT_EQ(CountColour(p.run.Shot("s.png"), 100, 70, 540, 360, 8), 0) << key;
    EXPECT_EQ(p.game.Pegs[2].Count, 1) << key << ": the game goes on";
  }
}

TEST(HelpPage, HalfMoveSurvivesAndCompletes) {
  auto p = Play("key 3\nkey 1\nkey F1\nkey a\nshot s.png\nkey 3\nshot moved.png\n");
  EXPECT_GT(CountColour(p.run.Shot("s.png"), 297, 393, 343, 420, 7), 0) << "1 still in the move box";
  EXPECT_EQ(p.game.Pegs[3].Count, 1);
}

TEST(HelpPage, HelpBoxClickOpensItAndKeepsTheMainSettings) {
  auto p = Play("key 3\nmouse 160 400\ndown\nup\nshot page.png\nkey x\nkey 1\nshot s.png\n");
  EXPECT_EQ(p.run.Shot("page.png").At(320, 75), 8);
  // The move text after the page is still drawn in 16-pixel characters.
  const auto digit = hanoi_test::Draw([] {
    kit::SetTextStyle(0, 0, 2);
    kit::SetColor(7);
    kit::OutTextXY(306, 400, "1");
  });
  EXPECT_EQ(hanoi_test::ColourMismatches(p.run.Shot("s.png"), digit, 7, 297, 393, 343, 420), 0);
}

}  // namespace
