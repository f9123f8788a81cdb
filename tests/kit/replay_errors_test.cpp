// The replay tool given what a careless user or a broken disk gives it: every failure ends with
// status 2 (3 for a program that never waits) and a plain message, never as success, and leaves
// no picture half written.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class ReplayErrors : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("replay_errors_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // Runs `replay ARGS` in dir; gives the exit status (124 when it ran for longer than 20 s), with
  // standard error in errors.
  int Run(const std::string& args, const std::string& redirect = "", const std::string& before = "") {
    const std::string command =
        "cd " + dir.string() + " && " + before + "timeout 20 " + REPLAY_TOOL + " " + args + " " + redirect + " 2>err";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "err");
    errors = std::string(std::istreambuf_iterator<char>(in), {});
    return WEXITSTATUS(status);
  }
  // The files left in dir besides the ones a case made itself.
  int StrayFiles() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      n += name.rfind('.', 0) == 0 || name == "shot.png" || name == "out.png" ? 1 : 0;
    }
    return n;
  }
  std::string errors;
};

TEST_F(ReplayErrors, EachBadInputHasItsStatusAndItsMessage) {
  fs::create_symlink("/dev/full", dir / "full.png");
  fs::create_directory(dir / "folder");
  Write("ok.txt", "key 3\n");
  Write("shots.txt", "key 3\nshot shot.png\n");
  Write("full.txt", "key 3\nshot full.png\n");
  Write("utf16.txt", std::string("\xFF\xFEk\0e\0y\0 \0"
                                 "3\0\n\0",
                                 14));
  Write("utf32.txt", std::string("\xFF\xFE\0\0k\0\0\0", 8));
  Write("code.txt", "key 1\nkey #-1\n");
  Write("big-code.txt", "key #300\n");
  Write("name.txt", "key 3\nshot /etc/passwd\n");
  std::string many;
  for (int i = 0; i <= 20000; ++i) many += "key Backspace\n";
  Write("many.txt", many);
  {
    std::ofstream(dir / "huge.txt") << "key 3\n";
    fs::resize_file(dir / "huge.txt", (16u << 20) + 1);
  }
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      // A full disk as --out, which follows the user's link; a script's picture never does.
      {"flowtrace ok.txt --out /dev/full", 2, "--out: cannot write /dev/full: No space left on device"},
      {"hanoi full.txt", 2, "full.txt: line 2: cannot write full.png: it is a symbolic link"},
      // --out is checked before the program starts: no shot is written either.
      {"hanoi shots.txt --out folder/none/out.png", 2, "--out: cannot write folder/none/out.png: No such file"},
      {"hanoi ok.txt --out folder", 2, "--out: cannot write folder: it is a folder"},
      {"hanoi ok.txt --out", 2, "replay: --out needs a file name"},
      {"hanoi ok.txt --seed", 2, "replay: --seed needs a whole number"},
      {"hanoi ok.txt --seed -1", 2, "replay: --seed needs a whole number from 0 to 4294967295, not -1"},
      {"hanoi ok.txt --bogus", 2, "replay: unknown option --bogus (see --help)\n"},
      {"hanoi ok.txt --seed 12x", 2,
       "replay: --seed needs a whole number from 0 to 4294967295, not 12x (see --help)\n"},
      {"hanoi ok.txt --seed 4294967296", 2, "not 4294967296 (see --help)"},
      // After "--" every word is an argument.
      {"hanoi -- --seed", 2, "replay: cannot read the script --seed: No such file"},
      {"hanoi ok.txt extra.txt", 2, "replay: one SCRIPT at a time, not also extra.txt (see --help)\n"},
      // Scripts that are not files of text.
      {"hanoi folder", 2, "replay: the script folder is a folder, not a file"},
      {"hanoi /dev/zero", 2, "replay: the script /dev/zero is not a regular file"},
      {"hanoi huge.txt", 2, "replay: the script huge.txt is larger than 16 MiB"},
      {"hanoi missing.txt", 2, "replay: cannot read the script missing.txt: No such file or directory"},
      {"hanoi utf16.txt", 2, "utf16.txt: line 1: the script is saved as UTF-16 text; save it as UTF-8"},
      {"hanoi utf32.txt", 2, "utf32.txt: line 1: the script is saved as UTF-32 text; save it as UTF-8"},
      // Lines.
      {"hanoi code.txt", 2, "code.txt: line 2: bad key code #-1: a code is a whole number from 0 to 255"},
      {"hanoi big-code.txt", 2, "line 1: bad key code #300"},
      {"hanoi name.txt", 2, "line 2: shot writes a picture: its file name must end in .png, not /etc/passwd"},
      {"nosuch ok.txt", 2, "replay: no program named nosuch"},
      // More than a session may give: refused before the program runs (20000 redraws take a while).
      {"gridpaint many.txt", 2, "many.txt: line 20001 goes past 20000 keys and clicks"},
      // The program's console text cannot be written: no screen, and standard output is full.
      {"hanoi ok.txt --no-display", 2, "replay: cannot write the standard output"},
  };
  for (const Case& c : cases) {
    const std::string redirect = c.args.find("--no-display") != std::string::npos ? ">/dev/full" : ">/dev/null";
    EXPECT_EQ(Run(c.args, redirect), c.status) << c.args << "\n" << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.args << "\n" << errors;
    EXPECT_EQ(StrayFiles(), 0) << c.args << ": a picture or a part of one was left behind";
    EXPECT_EQ(fs::read_symlink(dir / "full.png"), "/dev/full") << c.args;
  }
}

// The help is the tool's output: when it cannot be written, the tool fails.
TEST_F(ReplayErrors, HelpThatCannotBeWrittenFails) {
  for (const char* args : {"--help", "gallery --help", "hanoi ok.txt -h"}) {
    EXPECT_EQ(Run(args, ">/dev/null"), 0) << args << "\n" << errors;
    EXPECT_EQ(errors, "") << args;
    EXPECT_EQ(Run(args, ">/dev/full"), 2) << args;
    EXPECT_EQ(errors, "replay: cannot write the standard output\n") << args;
  }
}

// A script writes pictures inside the folder it is run in and nothing else: a name that leads out
// of it, or ends at a link, a named pipe or a device, is refused with its line, and nothing is
// written anywhere.
TEST_F(ReplayErrors, AScriptsPicturesStayInsideItsFolder) {
  fs::create_directory(dir / "pictures");
  Write("config.txt", "settings\n");
  fs::create_symlink("config.txt", dir / "square.png");
  fs::create_symlink(dir / "pictures", dir / "linked");
  ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
  struct Case {
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"shot square.png", "line 2: cannot write square.png: it is a symbolic link"},
      {"snap square.png", "line 2: cannot write square.png: it is a symbolic link"},
      {"shot pipe.png", "line 2: cannot write pipe.png: it is no regular file"},
      {"shot linked/x.png", "line 2: cannot write linked/x.png: a folder on its way is a symbolic link"},
      {"shot config.txt/x.png", "line 2: cannot write config.txt/x.png: a folder on its way"},
      {"shot " + dir.string() + "/x.png", "line 2: shot writes a picture: its file name must be relative"},
      {"shot ../x.png", "line 2: shot writes a picture: its file name must not lead out of its folder"},
      {"snap pictures/../../x.png", "line 2: snap writes a picture: its file name must not lead out"},
  };
  for (const Case& c : cases) {
    Write("s.txt", "key 3\n" + c.line + "\n");
    EXPECT_EQ(Run("hanoi s.txt"), 2) << c.line << "\n" << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.line << "\n" << errors;
    EXPECT_EQ(StrayFiles(), 0) << c.line;
    EXPECT_TRUE(fs::is_empty(dir / "pictures")) << c.line;
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x.png")) << c.line;
  }
  std::ifstream config(dir / "config.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(config), {}), "settings\n");
  // A folder of its own below it is inside.
  Write("s.txt", "key 3\nshot ./pictures/x.png\n");
  EXPECT_EQ(Run("hanoi s.txt"), 0) << errors;
  EXPECT_TRUE(fs::is_regular_file(dir / "pictures" / "x.png"));
}

// A picture whose writing fails half way (here: beyond the largest file this process may write)
// leaves no part of itself behind, not even its temporary file.
TEST_F(ReplayErrors, APictureThatFailsHalfWayLeavesNothing) {
  Write("shots.txt", "key R Enter\nshot shot.png\n");
  EXPECT_EQ(Run("penplot shots.txt", "", "trap '' XFSZ; ulimit -f 2; "), 2);
  EXPECT_NE(errors.find("shots.txt: line 2: cannot write shot.png: File too large"), std::string::npos) << errors;
  EXPECT_EQ(StrayFiles(), 0);
}

// A long line of binary junk is quoted in part, with its control bytes escaped.
TEST_F(ReplayErrors, MessagesQuoteLittleOfABadToken) {
  std::string junk = "\x1B[31m";
  for (int i = 0; i < 500000; ++i) {
    const char c = static_cast<char>(1 + i % 250);
    if (c != '\t' && c != '\n' && c != ' ') junk += c;  // one token: no blanks and no line end
  }
  Write("junk.txt", junk + "\n");
  EXPECT_EQ(Run("penplot junk.txt"), 2);
  EXPECT_LT(errors.size(), 400u) << errors.size();
  EXPECT_NE(errors.find("line 1: unknown command \\x1B[31m\\x01\\x02"), std::string::npos) << errors;
  EXPECT_NE(errors.find("...\n"), std::string::npos) << errors;
  for (char c : errors) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << errors;
}

// A picture written over an existing one replaces it whole, keeping its permissions; standard
// input is a script as well.
TEST_F(ReplayErrors, APictureReplacesTheOldOneWholeAndStandardInputIsAScript) {
  Write("shot.png", "an old picture");
  fs::permissions(dir / "shot.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Write("in.txt", "key R Enter\nshot shot.png\n");
  EXPECT_EQ(Run("penplot - --out out.png", "<in.txt"), 0) << errors;
  EXPECT_GT(fs::file_size(dir / "shot.png"), 1000u);
  EXPECT_GT(fs::file_size(dir / "out.png"), 1000u);
  EXPECT_EQ(fs::status(dir / "shot.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
