// Moves: legality, the tone and message, the animation's traces, slots and the counter.
#include <array>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/input/timing.h"
#include "tests/hanoi/hanoi_fixture.h"

namespace {

using hanoi_test::CounterShows;
using hanoi_test::Moves;
using hanoi_test::Play;
using screen_test::CountColour;

TEST(Moves, ThreeDiscSolutionCountsSevenAndShowsTheResult) {
  auto p = Play("key 3\n" + Moves({13, 12, 32, 13, 21, 23, 13}) + "wait 100\nshot s.png\n");
  EXPECT_EQ(p.game.MoveCount, 7);
  EXPECT_EQ(p.game.Pegs[3].Count, 3);
  const auto& s = p.run.Shot("s.png");
  EXPECT_EQ(CountColour(s, 50, 375, 589, 450, 8), 0) << "the boxes gave way to the result panel";
  EXPECT_GT(CountColour(s, 237, 382, 412, 395, 9), 0) << "the banner";
  // Discs 3, 2, 1 stand on peg 3 from the base up.
  EXPECT_EQ(s.At(480 - 36, 312), 3);
  EXPECT_EQ(s.At(480 - 24, 295), 2);
  EXPECT_EQ(s.At(480 - 12, 278), 1);
  EXPECT_EQ(s.At(480, 277), 4) << "the peg above them";
}

TEST(Moves, LargerOntoSmallerIsRefusedWithToneAndMessage) {
  auto p = Play("key 3\nkey 1 2\nkey 1 2\nshot after.png\n");
  EXPECT_EQ(p.game.MoveCount, 1);
  EXPECT_EQ(p.game.Pegs[1].Count, 2);
  EXPECT_EQ(p.game.Pegs[2].Count, 1);
  ASSERT_EQ(p.run.result.tones.size(), 2u);
  EXPECT_EQ(p.run.result.tones[0].hz, 170u);
  EXPECT_EQ(p.run.result.tones[1].hz, 0u);
  EXPECT_EQ(p.run.result.tones[1].atMs - p.run.result.tones[0].atMs, 100u);
  EXPECT_EQ(CountColour(p.run.Shot("after.png"), 260, 430, 390, 445, 4), 0) << "the message is gone";
  EXPECT_TRUE(CounterShows(p.run.Shot("after.png"), "1"));
}

TEST(Moves, MessageFlashesThreeTimes) {
  // After 100 ms of tone, the message is shown for 700 ms and hidden for 500 ms, three times.
  std::vector<uint64_t> times;
  for (int i = 0; i < 3; ++i) {
    times.push_back(static_cast<uint64_t>(100 + 1200 * i + 350));
    times.push_back(static_cast<uint64_t>(100 + 1200 * i + 950));
  }
  auto t = hanoi_test::RunTimed({{{'3'}, {}}, {{'1', '2'}, {}}, {{'1', '2'}, times}});
  ASSERT_EQ(t->shots.size(), 6u);
  const auto message = hanoi_test::Draw([] {
    kit::SetColor(4);
    kit::OutTextXY(275, 433, kit::Cp866("НЕВЕРНЫЙ ХОД"));
  });
  EXPECT_EQ(hanoi_test::ColourMismatches(t->shots[0], message, 4, 260, 430, 390, 445), 0) << "red, below the move box";
  for (size_t i = 0; i < 6; ++i) {
    const int red = CountColour(t->shots[i], 275, 433, 370, 440, 4);
    if (i % 2 == 0) {
      EXPECT_GT(red, 0) << i;
    } else {
      EXPECT_EQ(red, 0) << i;
    }
  }
  EXPECT_EQ(t->game.MoveCount, 1);
}

TEST(Moves, FromAnEmptyPegChangesNothingButTheBoxes) {
  auto p = Play("key 3\nkey 2 1\nshot s.png\n");
  EXPECT_EQ(p.game.MoveCount, 0);
  EXPECT_TRUE(p.run.result.tones.empty());
  EXPECT_EQ(p.game.Pegs[1].Count, 3);
  const auto& s = p.run.Shot("s.png");
  EXPECT_TRUE(CounterShows(s, "0"));
  EXPECT_EQ(CountColour(s, 297, 393, 343, 420, 7), 0) << "the move box is emptied";
}

// Every count, from one digit to five, stands inside the grey of its box and is drawn over a
// box cleared of the count before it: nothing on the frame or the black around it, no digit left.
TEST(Moves, EveryCountStaysInsideTheCounterBox) {
  const uint16_t counts[] = {7, 999, 1000, 1001, 9999, 10000, 32762, 65535, 12};
  std::vector<kit::Framebuffer> shots;
  hanoi_test::Draw([&shots, &counts] {
    hanoi::Hanoi game;
    kit::SetTextStyle(0, 0, 2);
    kit::SetLineStyle(kit::SolidLn, 0, kit::ThickWidth);
    game.DrawPanelBox(457, 393);
    shots.push_back(kit::Screen());
    for (uint16_t count : counts) {
      game.MoveCount = count;
      game.ShowMoveCount();
      shots.push_back(kit::Screen());
    }
  });
  for (size_t i = 0; i < std::size(counts); ++i) {
    const std::string text = std::to_string(counts[i]);
    SCOPED_TRACE(text);
    const auto& shot = shots[i + 1];
    EXPECT_TRUE(CounterShows(shot, text));
    int outside = 0;
    for (int y = 380; y <= 435; ++y) {
      for (int x = 440; x <= 520; ++x) {
        const bool grey = x >= 456 && x <= 504 && y >= 393 && y <= 420;
        if (!grey && shot.At(x, y) != shots[0].At(x, y)) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << "drawn outside the grey";
  }
}

// The count stops at its largest value; refused moves still leave it as it was.
TEST(Moves, TheCountStopsAtItsLargestValue) {
  hanoi::Hanoi game;
  std::vector<uint16_t> counts;
  kit::Framebuffer counter;
  screen_test::RunScript(
      [&] {
        game.StartGame();
        game.MoveCount = 65533;
        // From an empty peg, two counted, larger onto smaller, counted at the top, and on.
        for (const char* move : {"21", "13", "12", "12", "32", "21", "31"}) {
          game.ExecuteMove(kit::Text(move));
          counts.push_back(game.MoveCount);
        }
        counter = kit::Screen();
      },
      "key 3\n");
  EXPECT_EQ(counts, (std::vector<uint16_t>{65533, 65534, 65535, 65535, 65535, 65535, 65535}));
  EXPECT_TRUE(CounterShows(counter, "65535"));
}

TEST(Moves, TowerOnTheMiddlePegIsSolvedButNotBackOnTheLeft) {
  auto middle = Play("key 3\n" + Moves({12, 13, 23, 12, 31, 32, 12}) + "wait 100\nshot s.png\n");
  EXPECT_EQ(middle.game.Pegs[2].Count, 3);
  EXPECT_GT(CountColour(middle.run.Shot("s.png"), 237, 382, 412, 395, 9), 0);

  auto back = Play("key 3\n" + Moves({12, 21}) + "wait 100\nshot s.png\n");
  EXPECT_EQ(back.game.Pegs[1].Count, 3);
  EXPECT_GT(CountColour(back.run.Shot("s.png"), 50, 375, 589, 450, 8), 0) << "the boxes are still there";
}

TEST(Moves, LandingOnADiscSitsSeventeenAbove) {
  auto p = Play("key 4\n" + Moves({12, 13, 23}) + "shot s.png\n");
  const auto& s = p.run.Shot("s.png");
  // Disc 2 on the base of peg 3 (y 312..328), disc 1 on it (y 295..311).
  EXPECT_EQ(s.At(480 - 24, 312), 2);
  EXPECT_EQ(s.At(480 - 12, 295), 1);
  EXPECT_EQ(s.At(480 - 12, 294), 0);
  EXPECT_EQ(s.At(480, 294), 4);
  // The peg above peg 1's remaining discs is red again, disc 3 below is untouched.
  EXPECT_EQ(s.At(160, 270), 4);
  EXPECT_EQ(s.At(160 - 36, 295), 3);
  EXPECT_EQ(s.At(160 - 24, 294), 0);
  EXPECT_EQ(s.At(160, 294), 4);
}

// The pegs' slots drawn afresh: what the disc area must look like after every move.
kit::Framebuffer FreshDrawing(const std::array<std::vector<int>, 4>& pegs) {
  return hanoi_test::Draw([&] {
    kit::SetColor(4);
    kit::SetLineStyle(kit::SolidLn, 0, kit::ThickWidth);
    for (int x : {160, 320, 480}) kit::Line(x, 160, x, 330);
    kit::Line(40, 330, 599, 330);
    for (int p = 1; p <= 3; ++p) {
      const int x = 160 * p;
      for (size_t k = 0; k < pegs[static_cast<size_t>(p)].size(); ++k) {
        const int d = pegs[static_cast<size_t>(p)][k];
        const int place = static_cast<int>(k) + 1;
        kit::SetFillStyle(kit::SolidFill, d);
        kit::Bar(x - 12 * d, 329 - 17 * place, x + 12 * d, 345 - 17 * place);
      }
    }
  });
}

TEST(Moves, LongRandomGameLeavesNoTrace) {
  constexpr int kDiscs = 5;
  std::array<std::vector<int>, 4> pegs;
  for (int d = kDiscs; d >= 1; --d) pegs[1].push_back(d);
  std::mt19937 rng(7);
  std::vector<std::array<std::vector<int>, 4>> expected;
  std::string script = "key 5\n";
  int counted = 0;
  for (int i = 0; i < 60; ++i) {
    const int from = static_cast<int>(rng() % 3) + 1;
    const int to = (from + static_cast<int>(rng() % 2)) % 3 + 1;
    auto& a = pegs[static_cast<size_t>(from)];
    auto& b = pegs[static_cast<size_t>(to)];
    if (!a.empty() && (b.empty() || a.back() < b.back())) {
      b.push_back(a.back());
      a.pop_back();
      ++counted;
    }
    if (pegs[2].size() == kDiscs || pegs[3].size() == kDiscs) break;
    script += "key " + std::to_string(from) + " " + std::to_string(to) + "\nshot m" + std::to_string(i) + ".png\n";
    expected.push_back(pegs);
  }
  auto p = Play(script);
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto fresh = FreshDrawing(expected[i]);
    const auto& shot = p.run.Shot("m" + std::to_string(i) + ".png");
    ASSERT_EQ(screen_test::CountDifferences(shot, fresh, 0, 60, 639, 340), 0)
        << "after move " << i << ": " << screen_test::DescribeDifferences(shot, fresh);
  }
  EXPECT_EQ(p.game.MoveCount, counted);
  EXPECT_TRUE(
      CounterShows(p.run.Shot("m" + std::to_string(expected.size() - 1) + ".png"), std::to_string(counted).c_str()));
}

TEST(Moves, AnimationRisesGlidesAndSinks) {
  // 1->3 with three discs: 27 lift steps, 46 glide steps and 32 lowering steps of 20 ms each.
  auto t = hanoi_test::RunTimed({{{'3'}, {}}, {{'1', '3'}, {100, 1000, 1800, 2500}}});
  ASSERT_EQ(t->shots.size(), 4u);
  const auto& lift = t->shots[0];
  EXPECT_EQ(lift.At(160 - 12, 278), 0) << "removed from its place at once";
  EXPECT_EQ(lift.At(160, 285), 4) << "the peg mended";
  EXPECT_GT(CountColour(lift, 140, 84, 180, 277, 1), 0) << "rising above peg 1";
  EXPECT_EQ(CountColour(t->shots[1], 150, 90, 500, 106, 1), 25 * 17) << "the whole disc, over black";
  // Sinking over peg 3, the disc and the red peg mix by exclusive or.
  EXPECT_EQ(CountColour(t->shots[2], 460, 107, 500, 311, 1 ^ 4), 3 * 17);
  EXPECT_EQ(t->shots[3].At(480 - 12, 312), 1) << "landed";
  EXPECT_EQ(CountColour(t->shots[3], 0, 60, 639, 311, 1), 0) << "and nothing left on its way";
  EXPECT_EQ(t->game.Pegs[3].Count, 1);
}

TEST(Moves, SevenDiscGameOfThreeHundredMovesShowsTheTrueCount) {
  // 173 moves wasted with the smallest disc (one round of three, then pairs), then the solution.
  std::vector<int> moves = {12, 23, 31};
  for (int i = 0; i < 85; ++i) {
    moves.push_back(12);
    moves.push_back(21);
  }
  hanoi_test::Solve(7, 1, 3, moves);
  ASSERT_EQ(moves.size(), 300u);
  auto p = Play("key 7\n" + Moves(std::vector<int>(moves.begin(), moves.end() - 1)) + "shot before.png\n" +
                Moves({moves.back()}) + "wait 100\nshot s.png\n");
  EXPECT_TRUE(CounterShows(p.run.Shot("before.png"), "299"));
  EXPECT_EQ(p.game.MoveCount, 300);
  const auto& s = p.run.Shot("s.png");
  EXPECT_EQ(hanoi_test::ColourMismatches(s, hanoi_test::CentredText(298, 430, 1, 14, "300"), 14, 270, 420, 315, 440),
            0);
  EXPECT_EQ(hanoi_test::ColourMismatches(s, hanoi_test::CentredText(492, 430, 1, 14, "173"), 14, 470, 420, 540, 440),
            0);
}

}  // namespace

namespace {

// Every position of one move's animation, caught in the middle of its 20 ms: the pegs as they
// stand without the moving disc, and its picture put there by exclusive or; then the landing.
TEST(Moves, EveryAnimationStepStandsWhereItShould) {
  struct Case {
    std::vector<uint8_t> before;  // moves made first, as keys
    std::vector<uint8_t> move;
    std::array<std::vector<int>, 4> without;  // the discs that stay, bottom up
    int d, xs, xt, cs, ct;
  };
  const Case cases[] = {
      // Right, from the top of three to the far empty peg.
      {{}, {'1', '3'}, {{{}, {3, 2}, {}, {}}}, 1, 160, 480, 3, 0},
      // Left, onto a disc, the last lowering step over it.
      {{'1', '3', '1', '2'}, {'3', '2'}, {{{}, {3}, {2}, {}}}, 1, 480, 320, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> expected;
    const int offset = 12 * c.d;
    int y = 329 - 17 * c.cs;
    while (y > 90) expected.push_back({c.xs - offset, y -= 7});
    int x = c.xs - offset;
    if (c.xt > c.xs) {
      while (x < c.xt - offset) expected.push_back({x += 7, 90});
    } else {
      while (x > c.xt - offset) expected.push_back({x -= 7, 90});
    }
    y = 90;
    while (y < 313 - 17 * c.ct) expected.push_back({c.xt - offset, y += 7});

    std::vector<hanoi_test::TimedStep> steps = {{{'3'}, {}}};
    for (size_t i = 0; i < c.before.size(); i += 2) steps.push_back({{c.before[i], c.before[i + 1]}, {}});
    std::vector<uint64_t> times;
    for (size_t k = 0; k <= expected.size(); ++k) times.push_back(10 + 20 * k);
    steps.push_back({c.move, times});
    auto t = hanoi_test::RunTimed(steps);
    ASSERT_EQ(t->shots.size(), times.size());
    const auto rest = FreshDrawing(c.without);
    for (size_t k = 0; k < expected.size(); ++k) {
      auto frame = rest;
      const auto [left, top] = expected[k];
      for (int py = top; py <= top + 16; ++py) {
        for (int px = left; px <= left + 24 * c.d; ++px)
          frame.Set(px, py, static_cast<uint8_t>(frame.At(px, py) ^ c.d));
      }
      ASSERT_EQ(screen_test::CountDifferences(t->shots[k], frame, 0, 60, 639, 340), 0)
          << "step " << k << " of " << expected.size() << ": " << screen_test::DescribeDifferences(t->shots[k], frame);
    }
    auto landed = c.without;
    landed[static_cast<size_t>(c.xt / 160)].push_back(c.d);
    EXPECT_EQ(screen_test::CountDifferences(t->shots.back(), FreshDrawing(landed), 0, 60, 639, 340), 0) << "landed";
  }
}

}  // namespace
