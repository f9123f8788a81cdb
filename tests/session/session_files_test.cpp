// Where the window saves a session and finds the newest one again: the documents folder as the
// desktop names it, files that never replace another and never follow a link.
#include "kit/session/session_files.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kit/session/documents_folder.h"
#include "tests/support/file_fixtures.h"

namespace {

namespace fs = std::filesystem;

TEST(DocumentsFolder, IsReadFromUserDirsAsTheDesktopWritesIt) {
  struct Case {
    std::string_view text;
    const char* folder;  // nullptr: none named
  };
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n", "/home/u/Документы"},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/u/B"},  // the last one counts
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "/home/u/My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/u"},  // the home folder itself: turned off
      {"XDG_DOCUMENTS_DIR=\"$(rm -rf ~)\"\n", nullptr},
      {"XDG_DOCUMENTS_DIR=\"Documents\"\n", nullptr},
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", nullptr},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", nullptr},
      {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", nullptr},
      {"", nullptr},
      // A NUL would cut the name short where the system reads it.
      {std::string_view("XDG_DOCUMENTS_DIR=\"/tmp\0/x\"\n", 28), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto folder = kit::session::ParseDocumentsFolder(c.text, "/home/u");
    if (c.folder == nullptr) {
      EXPECT_FALSE(folder.has_value()) << *folder;
    } else {
      EXPECT_EQ(folder.value_or("none"), c.folder);
    }
  }
}

class SessionFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("session_files_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SessionFolder, TheDocumentsFolderIsUsedWhenItExistsElseHome) {
  const fs::path config = dir_ / "config";
  fs::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  const std::string home = dir_.string();
  EXPECT_EQ(kit::session::FindDocumentsFolder(config.c_str(), home.c_str()), home);
  fs::create_directories(dir_ / "Docs");
  EXPECT_EQ(kit::session::FindDocumentsFolder(config.c_str(), home.c_str()), (dir_ / "Docs").string());
  // A relative XDG_CONFIG_HOME is no setting: ~/.config is read.
  EXPECT_EQ(kit::session::FindDocumentsFolder("config", home.c_str()), home);
  fs::create_directories(dir_ / ".config");
  fs::copy_file(config / "user-dirs.dirs", dir_ / ".config" / "user-dirs.dirs");
  EXPECT_EQ(kit::session::FindDocumentsFolder("", home.c_str()), (dir_ / "Docs").string());
}

// A fresh or kiosk account has no user-dirs.dirs, or one that is not a file to read.
TEST_F(SessionFolder, WithoutASettingTheUsualDocumentsFolderComesBeforeHome) {
  const std::string home = dir_.string();
  const fs::path config = dir_ / ".config";
  fs::create_directories(config);
  EXPECT_EQ(kit::session::FindDocumentsFolder(nullptr, home.c_str()), home);
  fs::create_directories(dir_ / "Документы");
  EXPECT_EQ(kit::session::FindDocumentsFolder(nullptr, home.c_str()), (dir_ / "Документы").string());
  fs::create_directories(dir_ / "Documents");
  EXPECT_EQ(kit::session::FindDocumentsFolder(nullptr, home.c_str()), (dir_ / "Documents").string());
  // A named pipe in its place is not read (it would block every save), nor is a folder.
  {
    test_support::NamedPipe pipe(config / "user-dirs.dirs");
    ASSERT_TRUE(pipe.Made());
    EXPECT_EQ(pipe.Within([&] { return kit::session::FindDocumentsFolder(nullptr, home.c_str()); }),
              (dir_ / "Documents").string());
  }
  fs::remove(config / "user-dirs.dirs");
  fs::create_directories(config / "user-dirs.dirs");
  EXPECT_EQ(kit::session::FindDocumentsFolder(nullptr, home.c_str()), (dir_ / "Documents").string());
  fs::remove(config / "user-dirs.dirs");
  // A folder the desktop names comes first; the home folder named is documents turned off.
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  fs::create_directories(dir_ / "Docs");
  EXPECT_EQ(kit::session::FindDocumentsFolder(nullptr, home.c_str()), (dir_ / "Docs").string());
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME\"\n";
  EXPECT_EQ(kit::session::FindDocumentsFolder(nullptr, home.c_str()), home);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(SessionFolder, ASaveIsANewFileNamedAfterTheProgramAndTheTime) {
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 0;
  t.tm_mday = 31;
  t.tm_hour = 14;
  t.tm_min = 25;
  t.tm_sec = 30;
  t.tm_isdst = -1;
  const std::time_t at = std::mktime(&t);
  // Someone has put a link where the first save would go: it is neither followed nor replaced.
  fs::create_symlink(dir_ / "elsewhere", dir_ / "hanoi-20250131-142530.replay");
  std::string first, second, error;
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "hanoi", {}, "one\n", at, first, error)) << error;
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "hanoi", {}, "two\n", at, second, error)) << error;
  EXPECT_EQ(first, (dir_ / "hanoi-20250131-142530-2.replay").string());
  EXPECT_EQ(second, (dir_ / "hanoi-20250131-142530-3.replay").string());
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  EXPECT_EQ(ReadFile(first), "one\n");
  EXPECT_EQ(ReadFile(second), "two\n");

  // The newest of the program's own saves, whatever else lies there.
  std::string other;
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "penplot", {}, "x\n", at + 60, other, error)) << error;
  std::ofstream(dir_ / "hanoi-notes.replay") << "x\n";
  fs::create_directories(dir_ / "hanoi-20991231-235958.replay");
  EXPECT_EQ(kit::session::NewestSessionFile(dir_.string(), "hanoi").value_or("none"), second);
  EXPECT_FALSE(kit::session::NewestSessionFile((dir_ / "missing").string(), "hanoi").has_value());
}

// A pupil's saves carry the name's Latin part, and are sessions of the program like any other.
TEST_F(SessionFolder, APupilsSaveIsNamedAfterThePupilToo) {
  const std::time_t at = 1738333530;
  const std::string stamp = kit::session::SessionFileName("hanoi", std::nullopt, at).substr(6);
  EXPECT_EQ(kit::session::SessionFileName("hanoi", kit::session::Pupil{"Иванов Петя", "7Б"}, at),
            "hanoi-Ivanov-Petya-" + stamp);
  EXPECT_EQ(kit::session::SessionFileName("hanoi", kit::session::Pupil{"../../", ""}, at), "hanoi-" + stamp);
  std::string first, second, error;
  const kit::session::Pupil petya{"Петя", ""};
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "hanoi", petya, "one\n", at, first, error)) << error;
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "hanoi", petya, "two\n", at, second, error)) << error;
  EXPECT_EQ(second, (dir_ / ("hanoi-Petya-" + stamp.substr(0, 15) + "-2.replay")).string());
  EXPECT_EQ(kit::session::NewestSessionFile(dir_.string(), "hanoi").value_or("none"), second);
  // Names no save gives are passed over, however new.
  for (const char* odd :
       {"hanoi--20250131-142530.replay", "hanoi-Pe--tya-20250131-142530.replay", "hanoi-Pe.tya-20250131-142530.replay",
        "hanoi-Petya-20250131-142530-1234.replay", "hanoi-Petya20250131-142530.replay"}) {
    std::ofstream(dir_ / odd) << "x\n";
    fs::last_write_time(dir_ / odd, fs::last_write_time(second) + std::chrono::hours(1));
  }
  EXPECT_EQ(kit::session::NewestSessionFile(dir_.string(), "hanoi").value_or("none"), second);
}

// Newest by the file's own time: a save made while the clock was wrong, or before it was set back,
// does not count as newer for its name.
TEST_F(SessionFolder, TheNewestSaveIsTheOneWrittenLast) {
  std::string first, second, error;
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "hanoi", {}, "one\n", 4102444799, first, error)) << error;
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "hanoi", {}, "two\n", 1738333530, second, error)) << error;
  fs::last_write_time(first, fs::last_write_time(second) - std::chrono::hours(1));
  EXPECT_EQ(kit::session::NewestSessionFile(dir_.string(), "hanoi").value_or("none"), second);
  fs::last_write_time(second, fs::last_write_time(first) - std::chrono::hours(1));
  EXPECT_EQ(kit::session::NewestSessionFile(dir_.string(), "hanoi").value_or("none"), first);
}

TEST_F(SessionFolder, ASaveThatCannotBeMadeSaysWhyAndLeavesNothing) {
  std::string path, error;
  EXPECT_FALSE(kit::session::SaveSessionFile((dir_ / "missing").string(), "hanoi", {}, "x\n", 0, path, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  // On a full disk the save's first bytes reach the file, the rest do not.
  std::string kept;
  ASSERT_TRUE(kit::session::SaveSessionFile(dir_.string(), "hanoi", {}, "old\n", 1738333530, kept, error)) << error;
  {
    const test_support::FullDisk full(100);
    EXPECT_FALSE(
        kit::session::SaveSessionFile(dir_.string(), "hanoi", {}, std::string(1000, 'x'), 1738333590, path, error));
  }
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(path)) << "a part of the save was left";
  EXPECT_EQ(kit::session::NewestSessionFile(dir_.string(), "hanoi").value_or("none"), kept);
}

}  // namespace
