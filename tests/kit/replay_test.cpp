#include <gtest/gtest.h>

#include "common/graphics.h"
#include "common/keyboard.h"
#include "tests/support/screen_test.h"

namespace {

using screen_test::RunScript;

// A tiny program of the kit: draws a frame, then a cross at each key's code as x.
void Demo() {
  kit::InitGraph(0, 0, "");
  kit::SetColor(14);
  kit::Rectangle(10, 10, 100, 50);
  for (;;) {
    const uint8_t key = kit::ReadKey();
    if (key == kit::kEsc) return;
    kit::PutPixel(key, 100, 12);
  }
}

TEST(Replay, ShotShowsWhatTheKeysDid) {
  auto run = RunScript(Demo, "key a\nshot one.png\nkey b Esc\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_TRUE(run.result.programEnded);
  const auto& one = run.Shot("one.png");
  EXPECT_EQ(one.At(10, 10), 14);
  EXPECT_EQ(one.At('a', 100), 12);
  EXPECT_EQ(one.At('b', 100), 0);
  EXPECT_EQ(run.result.screen.At('b', 100), 12);
}

}  // namespace
