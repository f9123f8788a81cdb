#include "kit/session/script.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kit/graphics/graphics.h"
#include "kit/input/console.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"
#include "tools/replay/png.h"

namespace {

using kit::session::Command;
using kit::session::ParseScript;
using kit::session::ScriptError;
using screen_test::RunScript;

TEST(Script, ParsesEveryCommand) {
  const auto commands = ParseScript(
      "# a comment\n"
      "\n"
      "key Enter Esc Backspace Tab Space Up F1 F10 a д #200  # trailing comment\n"
      "type Да, 5!\n"
      "mouse 10 -20\n"
      "down\n"
      "up\n"
      "wait 250\n"
      "shot out.png\n");
  ASSERT_EQ(commands.size(), 7u);
  // Eleven names give fourteen bytes: Up, F1 and F10 are extended keys, each a 0 followed by a
  // second code (72, 59, 68). The Cyrillic letter becomes its single CP866 byte, 0xA4, and #200 is
  // that byte itself.
  EXPECT_EQ(commands[0].keys, (std::vector<uint8_t>{13, 27, 8, 9, 32, 0, 72, 0, 59, 0, 68, 'a', 0xA4, 200}));
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[1].keys, (std::vector<uint8_t>{0x84, 0xA0, ',', ' ', '5', '!'}));
  EXPECT_EQ(commands[2].kind, Command::kMouse);
  EXPECT_EQ(commands[2].y, -20);
  EXPECT_EQ(commands[3].kind, Command::kDown);
  EXPECT_EQ(commands[4].kind, Command::kUp);
  EXPECT_EQ(commands[5].ms, 250u);
  EXPECT_EQ(commands[6].file, "out.png");
}

TEST(Script, AByteOrderMarkAndWindowsLineEndsAreFine) {
  const auto commands = ParseScript("\xEF\xBB\xBFkey Down\r\nshot a.png\r\n");
  // The mark must not stick to `key`, nor the carriage return to the file name, which would then
  // be "a.png\r".
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].keys, (std::vector<uint8_t>{0, 80}));
  EXPECT_EQ(commands[1].file, "a.png");
}

TEST(Script, BadLinesAreNamed) {
  struct Case {
    std::string script;
    int line;
  };
  const Case cases[] = {
      {"key Enter\njump 3\n", 2},
      {"mouse 10\n", 1},
      {"mouse 10 x\n", 1},
      {"wait\n", 1},
      {"wait -5\n", 1},
      {"key\n", 1},
      {"key Entr\n", 1},
      {"key #256\n", 1},
      {"shot\n", 1},
      {"\n\ndown now\n", 3},
      {"type\n", 1},
      {"key €\n", 1},
      {"key 1\nkey #-1\n", 2},
      {"key #1a\n", 1},
      {"snap\n", 1},
      {"shot notes.txt\n", 1},
      {std::string("key 1\nshot notes.txt\0.png\n", 26), 2},  // the system would end the name at the NUL
      {"snap /tmp/x.png\n", 1},
      {"shot a/../../x.png\n", 1},
      {"wait 86400001\n", 1},
      {std::string("\xFF\xFEk\0e\0y\0", 8), 1},
      {std::string("\0\0\xFE\xFF\0\0\0k", 8), 1},
  };
  for (const Case& c : cases) {
    try {
      ParseScript(c.script);
      // Reached only when nothing was thrown; without it an accepted bad script would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, c.line) << c.script;
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos);
    }
  }
}

// A program that reports what it sees: keys as pixels along row 10, the pointer as a pixel, and
// each key's arrival time in the virtual clock.
struct Probe {
  std::vector<uint8_t> keys;
  std::vector<uint64_t> times;
  int clicks = 0;
  void Run() {
    kit::InitGraph(0, 0, "");
    uint16_t buttons = 0;
    kit::MouseReset(buttons);
    bool wasDown = false;
    for (;;) {
      uint16_t x = 0, y = 0, b = 0;
      kit::MouseRead(x, y, b);
      // Counts the change from up to down, not the state, so a button held over many passes is one
      // click.
      if ((b & 1) && !wasDown) {
        ++clicks;
        kit::PutPixel(x, y, 10);
      }
      wasDown = (b & 1) != 0;
      if (kit::KeyPressed()) {
        const uint8_t k = kit::ReadKey();
        keys.push_back(k);
        uint16_t h, m, s, hs;
        kit::GetTime(h, m, s, hs);
        // Milliseconds since midnight: 0:00:01.05 gives 1 * 1000 + 5 * 10 = 1050.
        times.push_back(((h * 60u + m) * 60u + s) * 1000u + hs * 10u);
        if (k == kit::kEsc) return;
        // The key is already stored, so the size is its number counted from 1: the third key lands
        // at (3, 10). Esc has returned above and leaves no pixel.
        kit::PutPixel(static_cast<int>(keys.size()), 10, 15);
      }
    }
  }
};

TEST(Runner, ClicksKeysWaitsAndTheEnd) {
  Probe probe;
  auto run = RunScript([&] { probe.Run(); },
                       "mouse 100 200\ndown\nup\nkey a b\nwait 1000\nkey c\nshot s.png\nmouse 700 -5\ndown\nup\n");
  EXPECT_EQ(run.result.status, 0);
  // The script holds no Esc, so it runs out while Probe is still polling; that is a normal end
  // with status 0.
  EXPECT_FALSE(run.result.programEnded);
  EXPECT_EQ(probe.clicks, 2);
  EXPECT_EQ(probe.keys, (std::vector<uint8_t>{'a', 'b', 'c'}));
  ASSERT_EQ(probe.times.size(), 3u);
  EXPECT_GE(probe.times[2] - probe.times[1], 990u);  // the clock reads in hundredths
  EXPECT_EQ(run.Shot("s.png").At(100, 200), 10);
  EXPECT_EQ(run.Shot("s.png").At(3, 10), 15);
  // This click comes after the shot, so it is looked up on the final screen; (700, -5) is clamped
  // to (639, 0).
  EXPECT_EQ(run.result.screen.At(639, 0), 10);  // the pointer is kept on the screen
}

// A loop that reads the pointer once per hit area, then polls the keyboard: a click made of `down`
// and `up` is seen by every reading of one pass, and by no later pass.
TEST(Runner, AClickLastsOnePassOfHitTests) {
  std::vector<int> downInPass;
  auto run = RunScript(
      [&] {
        kit::InitGraph(0, 0, "");
        uint16_t buttons = 0;
        kit::MouseReset(buttons);
        for (;;) {
          int down = 0;
          for (int area = 0; area < 9; ++area) {
            uint16_t x = 0, y = 0, b = 0;
            kit::MouseRead(x, y, b);
            down += b & 1;
          }
          // Passes without a press are left out, so the result does not depend on how often the
          // loop idles.
          if (down > 0) downInPass.push_back(down);
          if (kit::KeyPressed() && kit::ReadKey() == kit::kEsc) return;
        }
      },
      "mouse 10 10\ndown\nup\ndown\nup\nkey Esc\n");
  EXPECT_TRUE(run.result.programEnded);
  // Two clicks, each seen by all nine readings of one pass. A click that leaked into a second pass
  // would add an entry.
  EXPECT_EQ(downInPass, (std::vector<int>{9, 9}));
}

TEST(Runner, ProgramEndingByItselfGivesItsCode) {
  auto run = RunScript(
      [] {
        kit::InitGraph(0, 0, "");
        if (kit::ReadKey() == 'q') kit::Halt(7);
      },
      "key q\nkey z\n");
  EXPECT_TRUE(run.result.programEnded);
  EXPECT_EQ(run.result.status, 7);
  // The program halted on the first key, so `key z` has nobody left to read it.
  EXPECT_EQ(run.result.firstLineNotRun, 2);
}

TEST(Runner, DelaysMoveTheClockAndKeysTypedMeanwhileAreKept) {
  std::vector<uint8_t> seen;
  uint64_t end = 0;
  auto run = RunScript(
      [&] {
        kit::InitGraph(0, 0, "");
        kit::ReadKey();
        kit::Delay(5000);  // keys arrive during the delay
        uint16_t h, m, s, hs;
        kit::GetTime(h, m, s, hs);
        // The two 100 ms waits fall within the 5000 ms delay instead of adding to it, so the
        // seconds read 5.
        end = s;
        while (kit::KeyPressed()) seen.push_back(kit::ReadKey());
      },
      "key x\nwait 100\nkey 1\nwait 100\nkey 2\n");
  EXPECT_EQ(seen, (std::vector<uint8_t>{'1', '2'}));
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(run.result.status, 0);
}

// `snap` takes the screen at once: in the middle of hanoi's glide after a wait, and before a key
// has had any effect right after it; `shot` waits for the glide to end.
TEST(Runner, SnapTakesTheScreenWhateverTheProgramIsDoing) {
  const auto run = RunScript(replay::FindProgram("hanoi"),
                             "key 3\nshot three.png\nkey 1 2\nsnap at-once.png\nwait 700\nsnap glide.png\n"
                             "shot rest.png\n");
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  // No wait stands between `key 1 2` and this snap, so the screen still equals the earlier shot.
  EXPECT_EQ(screen_test::CountDifferences(run.Shot("at-once.png"), run.Shot("three.png")), 0);
  // 700 ms into the move the smallest disc (blue, 25 by 17) glides at y 90 on its way to peg 2.
  const kit::Framebuffer& glide = run.Shot("glide.png");
  // Both corners are inclusive: 228 - 204 + 1 = 25 across and 106 - 90 + 1 = 17 down, so the disc
  // fills the whole box.
  EXPECT_EQ(screen_test::CountColour(glide, 204, 90, 228, 106, 1), 25 * 17);
  EXPECT_EQ(screen_test::CountColour(glide, 0, 107, 639, 329, 1), 0);
  const kit::Framebuffer& rest = run.Shot("rest.png");
  EXPECT_EQ(screen_test::CountColour(rest, 0, 0, 639, 300, 1), 0);
  EXPECT_EQ(screen_test::CountColour(rest, 308, 312, 332, 328, 1), 25 * 17);
}

// Time spent at rest is waiting: a long wait over a polling loop runs to its end. A program that
// never rests is stopped after an hour of its time, naming the line it was on.
TEST(Runner, OnlyAProgramThatNeverRestsIsStuck) {
  Probe probe;
  // 3700000 ms is 1 h 1 min 40 s, past the one-hour limit, so this passes only if polling an empty
  // keyboard counts as rest.
  const auto idle = RunScript([&] { probe.Run(); }, "key a\nwait 3700000\nkey b\n");
  EXPECT_EQ(idle.result.status, 0) << idle.result.message;
  EXPECT_EQ(probe.keys, (std::vector<uint8_t>{'a', 'b'}));
  EXPECT_GE(idle.result.endMs, 3700000u);
  const auto busy = RunScript(
      [] {
        kit::InitGraph(0, 0, "");
        kit::ReadKey();
        for (;;) kit::Delay(1000);
      },
      "key a\nwait 10\n");
  EXPECT_EQ(busy.result.status, replay::kStatusStalled);
  // rfind from position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(busy.result.message.rfind("line 2: the program ran for an hour", 0), 0u) << busy.result.message;
}

TEST(Runner, SeedFixesRandomize) {
  // Each call runs a fresh program with an empty script; Randomize takes its seed from the
  // options, and the draw comes out through the captured value.
  auto draw = [](uint32_t seed) {
    int value = 0;
    kit::HeadlessOptions options;
    options.seed = seed;
    RunScript(
        [&] {
          kit::Randomize();
          value = kit::Random(1000000);
        },
        "", options);
    return value;
  };
  EXPECT_EQ(draw(5), draw(5));
  EXPECT_NE(draw(5), draw(6));
}

TEST(Random, DrawsAreInRangeAndRepeatFromZero) {
  kit::SetRandSeed(0);
  std::vector<int> first;
  int counts[21] = {};
  for (int i = 0; i < 21000; ++i) {
    const int r = kit::Random(21);
    // These must stop the test on failure, because r indexes the 21 slots of counts next.
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 21);
    ++counts[r];
    if (i < 5) first.push_back(r);
  }
  // 21000 draws over 21 values average 1000 each. The seed is fixed, so the counts repeat from run
  // to run.
  for (int c : counts) EXPECT_NEAR(c, 1000, 150);
  kit::SetRandSeed(0);
  for (int v : first) EXPECT_EQ(kit::Random(21), v);
}

class ReplayTool : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("replay_tool_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  int Replay(const std::string& program, const std::string& script, const std::string& extra = "") {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the tool starts.
    std::ofstream(dir / "s.txt") << script;
    // In its folder, where the script's pictures go.
    const std::string command =
        "cd " + dir.string() + " && " + REPLAY_TOOL + " " + program + " s.txt " + extra + " 2>err.txt";
    const int status = std::system(command.c_str());
    // system returns a wait status, from which the exit code has to be taken.
    return WEXITSTATUS(status);
  }
  std::string Errors() {
    std::ifstream in(dir / "err.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ReplayTool, WritesShotsAndTheOutFile) {
  const auto shot = (dir / "a.png").string();
  const auto out = (dir / "out.png").string();
  // No command follows the shot, so the screen at the end, written by --out, must be the same
  // picture.
  EXPECT_EQ(Replay("penplot", "shot a.png\n", "--out " + out), 0) << Errors();
  kit::Framebuffer a, b;
  std::string error;
  ASSERT_TRUE(replay::ReadPng(shot, a, error)) << error;
  ASSERT_TRUE(replay::ReadPng(out, b, error)) << error;
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.At(20, 330), 4);   // the plotter's red start dot
  EXPECT_EQ(a.At(300, 330), 8);  // the field's grey corner
}

TEST_F(ReplayTool, BadScriptsAndProgramsEndWithStatusTwoAndWriteNothing) {
  const auto out = (dir / "out.png").string();
  for (const char* script : {"shot x.png\nbogus\n", "mouse 5\n", "key NoSuchKey\n"}) {
    // A good `shot x.png` goes first. Were lines run as they are read, that picture would exist;
    // its absence shows that the whole script is parsed before anything runs.
    EXPECT_EQ(Replay("penplot", "shot x.png\n" + std::string(script), "--out " + out), 2);
    EXPECT_NE(Errors().find("line"), std::string::npos) << Errors();
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
  }
  EXPECT_EQ(Replay("nosuchprogram", "key Esc\n"), 2);
  EXPECT_NE(Errors().find("nosuchprogram"), std::string::npos);
}

TEST(Png, WritesTheExactPalette) {
  kit::Framebuffer f;
  // One pixel of each of the 16 colours, so two colours written alike would come back as a wrong
  // index.
  for (int i = 0; i < 16; ++i) f.Set(i, 0, static_cast<uint8_t>(i));
  const auto path = (std::filesystem::temp_directory_path() / "palette_test.png").string();
  std::string error;
  ASSERT_TRUE(replay::WritePng(path, replay::Names::kUsers, f, error)) << error;
  kit::Framebuffer back;
  ASSERT_TRUE(replay::ReadPng(path, back, error)) << error;
  EXPECT_EQ(back.pixels, f.pixels);
  std::filesystem::remove(path);
}

}  // namespace
