// The one command line of the programs and tools, read from a small table: the arguments in any
// order around the options, "--" ending them, and every wrong option refused in one line that
// names it.
#include "kit/session/command_line.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/session/translation.h"

namespace {

using kit::session::CommandSyntax;

struct Given {
  std::optional<std::string> out;
  std::optional<uint64_t> count;
  bool quiet = false;
};

CommandSyntax Rules(Given& g) {
  return {
      .name = "tool",
      .arguments = "FILE...",
      .argumentHelp = {{"FILE...", "the files to read"}},
      .options = {{"out", "PAGE", "a file name", "the page to write",
                   [&g](std::string_view v) {
                     g.out = std::string(v);
                     return true;
                   },
                   true},
                  {"count", "N", kit::session::WholeNumberInWords(1, 9), "how many",
                   [&g](std::string_view v) { return (g.count = kit::session::ReadWholeNumber(v, 1, 9)).has_value(); }},
                  {"quiet", "", "", "say nothing",
                   [&g](std::string_view) {
                     g.quiet = true;
                     return true;
                   }}},
      .notes = "The end of the help.\n"};
}

struct Read {
  std::optional<int> status;
  std::vector<std::string> arguments;
  std::string out;  // what standard output was given
  std::string errors;
  Given given;
};

Read ReadArgs(std::vector<std::string> words) {
  words.insert(words.begin(), "tool");
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Read read;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  read.status = kit::session::ReadCommandLine(static_cast<int>(words.size()), argv.data(), "tool", Rules(read.given),
                                              read.arguments);
  read.errors = testing::internal::GetCapturedStderr();
  read.out = testing::internal::GetCapturedStdout();
  return read;
}

TEST(CommandLine, ArgumentsGoAroundTheOptionsUntilTwoDashes) {
  const Read permuted = ReadArgs({"a", "--out", "page", "-", "--quiet", "b"});
  EXPECT_EQ(permuted.status, std::nullopt) << permuted.errors;
  EXPECT_EQ(permuted.arguments, (std::vector<std::string>{"a", "-", "b"}));
  EXPECT_EQ(permuted.given.out, "page");
  EXPECT_TRUE(permuted.given.quiet);

  const Read ended = ReadArgs({"--out=page", "--co", "3", "--", "--quiet", "--bogus", "-h"});
  EXPECT_EQ(ended.status, std::nullopt) << ended.errors;
  EXPECT_EQ(ended.arguments, (std::vector<std::string>{"--quiet", "--bogus", "-h"}));
  EXPECT_EQ(ended.given.out, "page");
  EXPECT_EQ(ended.given.count, 3u) << "a unique start of an option is the option";
  EXPECT_FALSE(ended.given.quiet);
}

TEST(CommandLine, EachWrongOptionIsOneLineNamingItAndStatus2) {
  struct Case {
    std::vector<std::string> words;
    std::string line;
  };
  const Case cases[] = {
      {{"--out", "p", "--bogus"}, "unknown option --bogus"},
      {{"--out", "p", "--bogus=1"}, "unknown option --bogus"},
      {{"--out", "p", "-x"}, "unknown option -x"},
      {{"--out"}, "--out needs a file name"},
      {{"--out", "p", "--count", "12x"}, "--count needs a whole number from 1 to 9, not 12x"},
      {{"--out", "p", "--count=0"}, "--count needs a whole number from 1 to 9, not 0"},
      {{"--out", "p", "--quiet=yes"}, "--quiet takes no value"},
      {{"--out", "p", "--out", "q"}, "--out is given twice"},
      {{"a"}, "--out is missing"},
      {{"--out", "p", "--help", "--bogus"}, "unknown option --bogus"},
      {{"--out", "p", "--q\x1B[2J"}, "unknown option --q\\x1B[2J"},
  };
  for (const Case& c : cases) {
    const Read read = ReadArgs(c.words);
    EXPECT_EQ(read.status, 2) << c.line;
    EXPECT_EQ(read.errors, "tool: " + c.line + " (see --help)\n");
    EXPECT_EQ(read.out, "");
  }
}

TEST(CommandLine, TheHelpIsTheTableAndNeedsNothingElse) {
  for (const char* help : {"--help", "-h", "--he"}) {
    const Read read = ReadArgs({help});
    EXPECT_EQ(read.status, 0) << help;
    EXPECT_EQ(read.errors, "");
    EXPECT_EQ(read.out,
              "usage: tool FILE... --out PAGE [--count N] [--quiet]\n"
              "  FILE...     the files to read\n"
              "  --out PAGE  the page to write\n"
              "  --count N   how many\n"
              "  --quiet     say nothing\n"
              "  -h, --help  show this help\n"
              "The end of the help.\n");
  }
}

TEST(CommandLine, AWholeNumberIsDigitsAloneInItsRange) {
  for (const char* text : {"12x", "+5", " 5", "5 ", "-1", "", "10", "0", "0x5", "99999999999999999999999"}) {
    EXPECT_EQ(kit::session::ReadWholeNumber(text, 1, 9), std::nullopt) << text;
  }
  EXPECT_EQ(kit::session::ReadWholeNumber("9", 1, 9), 9u);
  EXPECT_EQ(kit::session::ReadWholeNumber("01", 1, 9), 1u);
  EXPECT_EQ(kit::session::ReadWholeNumber("4294967295", 0, 4294967295u), 4294967295u);
}

// A translation fills its values in order, and one with more places than values (a faulty
// catalogue) leaves them empty rather than reading past them.
TEST(CommandLine, ATranslatedMessageTakesItsValuesInOrderAndNoMore) {
  using kit::session::Fill;
  EXPECT_EQ(Fill("после %s нужно указать %s, а не %s", {"--seed", "число", "5x"}),
            "после --seed нужно указать число, а не 5x");
  EXPECT_EQ(Fill("%d файлов, 100%%", {"5"}), "5 файлов, 100%");
  EXPECT_EQ(Fill("%s: %s %s %n", {"a"}), "a:   %n");
  EXPECT_EQ(Fill("50%", {}), "50%");
}

// A help line is wrapped by the letters a terminal shows, not by the bytes of their UTF-8.
TEST(CommandLine, AHelpInRussianWrapsByLetters) {
  std::string value;
  const kit::session::CommandSyntax command{
      .name = "tool",
      .options = {{"out", "FILE", "",
                   std::string(30, 'x') + " " +
                       [] {
                         std::string words;
                         for (int i = 0; i < 8; ++i) words += "слово ";
                         return words;
                       }(),
                   [&value](std::string_view v) {
                     value = v;
                     return true;
                   }}},
  };
  const std::string help = kit::session::HelpText({&command});
  // 8 words of 5 letters after 30 fit in 100 columns on one line, though not in 100 bytes.
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 3) << help;
}

}  // namespace
