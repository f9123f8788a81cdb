// The text a recording is made of: key names that read back as the same codes, the first line
// that names the session, and outside text made safe to quote.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/session/key_names.h"
#include "kit/session/printable.h"
#include "kit/session/script.h"
#include "kit/session/script_writer.h"

namespace {

using kit::session::KeyCodes;
using kit::session::KeyNames;

std::vector<uint8_t> ReadBack(const std::string& names) {
  const auto commands = kit::session::ParseScript("key " + names + "\n");
  return commands.empty() ? std::vector<uint8_t>{} : commands[0].keys;
}

// Every code, alone and as the second half of an extended key, reads back as itself from its
// name; named keys keep their names.
TEST(KeyNames, EveryCodeReadsBackAsItself) {
  for (int code = 0; code < 256; ++code) {
    const std::vector<uint8_t> one{static_cast<uint8_t>(code)};
    const std::vector<uint8_t> extended{0, static_cast<uint8_t>(code)};
    EXPECT_EQ(ReadBack(KeyNames(one)), one) << code << " as " << KeyNames(one);
    EXPECT_EQ(ReadBack(KeyNames(extended)), extended) << code << " as " << KeyNames(extended);
  }
  EXPECT_EQ(KeyNames({13, 27, 0, 72, 0, 68, 'a', 0xA4, '#', ' ', 0xFF, 7}), "Enter Esc Up F10 a д #35 Space #255 #7");
  EXPECT_EQ(KeyCodes("pgdn"), (std::vector<uint8_t>{0, 81}));
}

TEST(SessionHeader, NamesTheProgramTheSeedAndHowTasksAreDrawn) {
  const std::string header = kit::session::SessionHeader("flowtrace", 4294967295u);
  EXPECT_EQ(header, "# replay flowtrace --seed 4294967295 --tasks 2\n");
  const auto info = kit::session::ReadSessionHeader("\xEF\xBB\xBF" + header + "key a\n");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->program, "flowtrace");
  EXPECT_EQ(info->seed, 4294967295u);
  EXPECT_EQ(info->tasks, kit::TaskDrawing::kByNumber);
  // The first line of a session saved before tasks were numbered, and of one going on from it.
  const std::string before = kit::session::SessionHeader("flowtrace", 7, kit::TaskDrawing::kOneStream);
  EXPECT_EQ(before, "# replay flowtrace --seed 7\n");
  const auto old = kit::session::ReadSessionHeader(before + "key a\n");
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->seed, 7u);
  EXPECT_EQ(old->tasks, kit::TaskDrawing::kOneStream);
  EXPECT_EQ(kit::session::ReadSessionHeader("# replay hanoi --seed 3 --tasks 1\r\n")->tasks,
            kit::TaskDrawing::kOneStream);
  for (const char* other :
       {"key a\n", "# replay hanoi\n", "# replay hanoi --seed x\n", "# replay --seed 3\n",
        "# replay hanoi --seed 3 --tasks 3\n", "# replay hanoi --seed 3 --tasks\n", "# replay hanoi --seed --tasks 2\n",
        "# replay hanoi --seed 3 --tasks 2 --tasks 2\n", "# replay hanoi --seed 3 --tasks 2x\n"}) {
    EXPECT_FALSE(kit::session::ReadSessionHeader(other).has_value()) << other;
  }
  EXPECT_EQ(kit::session::WaitLines(2 * 86400000ull + 5), "wait 86400000\nwait 86400000\nwait 5\n");
}

TEST(Printable, EscapesControlBytesAndCutsLongText) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"ключ", "ключ"},
      {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
      {"\xC2\x9B"
       "1m",
       "\\xC2\\x9B1m"},  // a C1 control as UTF-8
      {"\xFF\xFEk", "\\xFF\\xFEk"},
      {"\xE2\x82", "\\xE2\\x82"},  // cut off in the middle of a character
      // Right to left, and characters that show nothing: a name that reads as another one.
      {"\xE2\x80\xAEgnp.exe", "\\xE2\\x80\\xAEgnp.exe"},
      {"a\xE2\x80\x8B"
       "b\xEF\xBB\xBF",
       "a\\xE2\\x80\\x8Bb\\xEF\\xBB\\xBF"},
      {"\xE2\x81\xA6x\xD8\x9C", "\\xE2\\x81\\xA6x\\xD8\\x9C"},
      {std::string(70, 'x'), std::string(60, 'x') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::session::Printable(c.text), c.shown) << c.shown;
}

}  // namespace
