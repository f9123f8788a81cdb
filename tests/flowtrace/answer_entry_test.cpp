#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/runtime/run_program.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

using flowtrace::Flowtrace;
using kit::Text;
using screen_test::CountColour;

// Centre row of the end block, which differs by task mode; its centre column is 163 in all three.
int EndBlockY(int taskMode) { return taskMode == 1 ? 389 : taskMode == 2 ? 402 : 410; }

// The answer entry opened from item 3 of the main screen, over a brown end block.
screen_test::ScriptRun RunEntry(Flowtrace& f, const std::string& script) {
  // The lambda holds f by reference, so a test can read the answer fields from its own object
  // after the run.
  return screen_test::RunScript(
      [&f] {
        kit::InitGraph(0, 0, "");
        f.DrawPanel(25, 52, 300, 457);
        f.DrawPanel(330, 52, 610, 247);
        for (int y = 67; y <= 212; y += 29) f.DrawMenuButton(350, y, 7, 8, 241);
        f.DrawMenuLabels(4, 14, 1);
        const int y = EndBlockY(f.TaskMode);
        kit::SetColor(0);
        kit::Circle(163, y, 32);
        kit::SetFillStyle(1, 6);
        // The black circle has to be drawn first: the fill spreads from the centre until it meets
        // colour 0.
        kit::FloodFill(163, y, 0);
        // Buttons start at y 67 and are 29 apart, so item 3 is at 67 + 2 * 29 = 125.
        f.MenuCursorY = 125;
        f.DrawMenuSelection(350, 125, 241, 1);
        f.EnterAnswer();
      },
      script);
}

// Black pixels in the 8x8 cell of a character centred at (cx, cy).
int InkAt(const kit::Framebuffer& shot, int cx, int cy) { return CountColour(shot, cx - 4, cy - 4, cx + 3, cy + 3, 0); }

// Bounds of the prompt's main text, 8 rows high. The word "ENTER" sits 4 rows lower in x 239 to
// 278, five cells of 8, which is why several checks add 4 to the rows.
constexpr int kPromptX1 = 48, kPromptX2 = 279, kPromptY1 = 445, kPromptY2 = 452;

TEST(AnswerEntry, MarksTheEndBlockOfTheModeAndBlinksThePrompt) {
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    Flowtrace f;
    f.TaskMode = static_cast<int16_t>(mode);
    const int y = EndBlockY(mode);
    const auto run = RunEntry(f, "shot waiting.png\nkey Enter\n");
    const auto& waiting = run.Shot("waiting.png");
    // The samples walk out from the centre: light cyan up to 28 pixels, red from 30 to 32, and the
    // panel's cyan at 33.
    EXPECT_EQ(waiting.At(163, y + 30), 4);  // the ring between the circles
    EXPECT_EQ(waiting.At(163 - 31, y), 4);
    EXPECT_EQ(waiting.At(163, y - 32), 4);
    EXPECT_EQ(waiting.At(163, y), 11);
    EXPECT_EQ(waiting.At(163, y - 28), 11);
    EXPECT_EQ(waiting.At(163, y + 33), 3);  // nothing outside the block
    // The prompt is waiting in its second colour; the menu is greyed.
    EXPECT_GT(CountColour(waiting, kPromptX1, kPromptY1, kPromptX2, kPromptY2, 10), 0);
    EXPECT_GT(CountColour(waiting, 239, kPromptY1 + 4, 278, kPromptY2 + 4, 10), 0);  // "ENTER"
    // Colours 4 and 14 belong to the active menu labels, so finding neither shows that the labels
    // were greyed.
    EXPECT_EQ(CountColour(waiting, 351, 68, 590, 232, 4), 0);
    EXPECT_EQ(CountColour(waiting, 351, 68, 590, 232, 14), 0);
    EXPECT_TRUE(f.AnswerEntered);
  }
}

// Takes a picture of the screen at given moments of the program's time, then presses Enter.
class Snapshots final : public kit::InputFeeder {
 public:
  // The number of pictures taken doubles as the index of the next time, so the times must be in
  // ascending order.
  explicit Snapshots(std::vector<uint64_t> times) : times_(std::move(times)) {}
  std::vector<kit::Framebuffer> shots;

  void OnSettled(kit::HeadlessBackend& backend) override { backend.PressKey(kit::kEnter); }
  uint64_t NextDue() const override { return shots.size() < times_.size() ? times_[shots.size()] : kNever; }
  void OnDue(kit::HeadlessBackend& backend) override {
    shots.push_back(kit::Screen());
    // The last picture also ends the entry; with the times below, Enter is pressed at 700 ms.
    if (shots.size() == times_.size()) backend.PressKey(kit::kEnter);
  }

 private:
  std::vector<uint64_t> times_;
};

TEST(AnswerEntry, ThePromptBlinksWhiteAndGreenEvery200Ms) {
  Flowtrace f;
  f.TaskMode = 1;
  // Each time is the middle of a 200 ms phase: white at 100 and 500, green at 300 and 700.
  Snapshots feeder({100, 300, 500, 700});
  kit::HeadlessBackend backend;
  backend.SetFeeder(&feeder);
  kit::RunProgram(backend, [&f] {
    kit::InitGraph(0, 0, "");
    f.DrawPanel(25, 52, 300, 457);
    f.EnterAnswer();
  });
  ASSERT_EQ(feeder.shots.size(), 4u);
  for (size_t i = 0; i < feeder.shots.size(); ++i) {
    SCOPED_TRACE(i);
    const int shown = i % 2 == 0 ? 15 : 10;
    const int other = i % 2 == 0 ? 10 : 15;
    EXPECT_GT(CountColour(feeder.shots[i], kPromptX1, kPromptY1, 238, kPromptY2, shown), 0);
    EXPECT_GT(CountColour(feeder.shots[i], 239, kPromptY1 + 4, 278, kPromptY2 + 4, shown), 0);
    // Covers both parts of the prompt, so a part that lagged behind in the old colour would fail.
    EXPECT_EQ(CountColour(feeder.shots[i], kPromptX1, kPromptY1, kPromptX2, kPromptY2 + 4, other), 0);
  }
  // Enter came at 700 ms, in the middle of the second round; it is taken when the round ends.
  EXPECT_GE(backend.Now(), 800u);
  // Two rounds of 400 ms end at 800; one more phase would already reach 1000.
  EXPECT_LT(backend.Now(), 850u);
  EXPECT_TRUE(f.AnswerEntered);
}

TEST(AnswerEntry, TakesAtMostTwoDigits) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // A third digit is dropped, other characters are skipped without using up a place, and a leading
  // zero stays because the answer is kept as text.
  const Case cases[] = {{"123", "12"}, {"07", "07"}, {"5", "5"}, {"4-2", "42"}, {"a9", "9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Flowtrace f;
    f.TaskMode = 2;
    const auto run = RunEntry(f, std::string("type ") + c.typed + "\nshot typed.png\nkey Enter\n");
    EXPECT_EQ(f.AnswerText, Text(c.stored));
    const std::string stored = c.stored;
    const auto& typed = run.Shot("typed.png");
    // While typing, the two places are centred at x 158 and 168. The cells at 148 and 178 must
    // stay blank, so "123" may not spill into a third place.
    EXPECT_EQ(InkAt(typed, 158, 402) > 0, stored.size() >= 1);
    EXPECT_EQ(InkAt(typed, 168, 402) > 0, stored.size() >= 2);
    EXPECT_EQ(InkAt(typed, 178, 402), 0);
    EXPECT_EQ(InkAt(typed, 148, 402), 0);
  }
}

TEST(AnswerEntry, EnterShowsTheAnswerInTheBrownBlockAndRestoresTheMenu) {
  Flowtrace f;
  f.TaskMode = 1;
  const auto run = RunEntry(f, "type 12\nkey Enter\n");
  ASSERT_TRUE(run.result.programEnded);
  const auto& screen = run.result.screen;
  EXPECT_TRUE(f.AnswerEntered);
  EXPECT_EQ(screen.At(163, 389 + 30), 6);  // the ring is brown again
  EXPECT_EQ(screen.At(163, 389 - 20), 6);
  EXPECT_EQ(screen.At(163, 389 - 32), 0);  // black outline
  EXPECT_EQ(screen.At(163 + 32, 389), 0);
  // The box reaches 33 pixels from the centre on each side, one more than the radius, so leftovers
  // on the rim are caught too.
  EXPECT_EQ(CountColour(screen, 130, 356, 196, 422, 4), 0);
  EXPECT_EQ(CountColour(screen, 130, 356, 196, 422, 11), 0);
  EXPECT_EQ(CountColour(screen, 130, 356, 196, 422, 8), 0);
  // The finished answer is set closer than during typing: its digits are centred 8 pixels apart
  // instead of 10.
  EXPECT_GT(InkAt(screen, 159, 389), 0);  // "12" centred at 163
  EXPECT_GT(InkAt(screen, 167, 389), 0);
  // The prompt is wiped with the panel's cyan.
  const int promptArea = (kPromptX2 - kPromptX1 + 1) * (kPromptY2 + 4 - kPromptY1 + 1);
  EXPECT_EQ(CountColour(screen, kPromptX1, kPromptY1, kPromptX2, kPromptY2 + 4, 3), promptArea);
  // The keyboard frame of item 3 is gone (the menu loop draws it again); the labels are back.
  EXPECT_EQ(CountColour(screen, 352, 127, 352, 143, 1), 0);
  EXPECT_EQ(CountColour(screen, 352, 127, 589, 127, 1), 0);
  EXPECT_EQ(CountColour(screen, 352, 143, 589, 143, 1), 0);
  // Items 1, 3 and 5 are sampled, one for each of the label colours 4, 1 and 14.
  EXPECT_GT(CountColour(screen, 351, 68, 590, 86, 4), 0);
  EXPECT_GT(CountColour(screen, 351, 126, 590, 144, 1), 0);
  EXPECT_GT(CountColour(screen, 351, 184, 590, 202, 14), 0);
}

TEST(AnswerEntry, EnterAtOnceGivesAnEmptyAnswer) {
  Flowtrace f;
  f.TaskMode = 3;
  f.AnswerText = Text("99");  // an earlier entry does not carry over
  const auto run = RunEntry(f, "key Enter\n");
  EXPECT_TRUE(run.result.programEnded);
  EXPECT_TRUE(f.AnswerEntered);
  EXPECT_TRUE(f.AnswerText.empty());
  // A 41 by 41 square about the centre (163, 410) lies wholly inside the circle, its corners about
  // 28 pixels out, so all brown means no digit was drawn.
  EXPECT_EQ(CountColour(run.result.screen, 143, 390, 183, 430, 6), 41 * 41);
}

TEST(AnswerEntry, BackspaceStartsAgainWithAFreshBlock) {
  Flowtrace f;
  f.TaskMode = 1;
  const auto run = RunEntry(f, "type 45\nkey Backspace\nshot again.png\ntype 7\nshot seven.png\nkey Enter\n");
  const auto& again = run.Shot("again.png");
  // The rectangle spans both digit places, so full light cyan proves that 4 and 5 are both gone,
  // not just the last one.
  EXPECT_EQ(CountColour(again, 150, 380, 176, 398, 11), 27 * 19);
  EXPECT_EQ(again.At(163, 389 + 30), 4);
  EXPECT_GT(InkAt(run.Shot("seven.png"), 158, 389), 0);  // typing starts at the first place again
  EXPECT_EQ(f.AnswerText, Text("7"));
}

TEST(AnswerEntry, EscLettersAndArrowsDoNothing) {
  Flowtrace f;
  f.TaskMode = 1;
  // The script has no Enter, so the entry must still be waiting when the keys run out.
  const auto run = RunEntry(f, "key Esc a Left Space\nshot still.png\n");
  EXPECT_FALSE(run.result.programEnded);
  EXPECT_FALSE(f.AnswerEntered);
  EXPECT_TRUE(f.AnswerText.empty());
  const auto& still = run.Shot("still.png");
  EXPECT_EQ(CountColour(still, 145, 371, 181, 407, 11), 37 * 37);
}

}  // namespace
