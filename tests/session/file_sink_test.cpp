// The recording's file: written as the session goes, never left holding a part of an older file,
// never a named pipe or a device, and a failure to write it reported, not taken for success. A
// resumed session's recording replaces its file only once it holds more than the file did.
#include "kit/session/file_sink.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/file_fixtures.h"

namespace {

namespace fs = std::filesystem;

class RecordingFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("file_sink_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(RecordingFile, ReplacesALongerFileWholeAndWritesEachLineAtOnce) {
  const fs::path path = dir_ / "pupil.replay";
  std::ofstream(path) << "# replay hanoi --seed 1\n" << std::string(1000, '#') << "\n";
  kit::session::FileSink file;
  std::string error;
  ASSERT_TRUE(file.Open(path.string(), false, error)) << error;
  file.Write("# replay penplot --seed 2\n");
  EXPECT_EQ(Read(path), "# replay penplot --seed 2\n");
  file.Write("key a\n");
  EXPECT_EQ(Read(path), "# replay penplot --seed 2\nkey a\n");
  EXPECT_TRUE(file.Close(error)) << error;
}

TEST_F(RecordingFile, AWriteThatFailsIsReportedAndEndsTheWriting) {
  const fs::path path = dir_ / "pupil.replay";
  kit::session::FileSink file;
  std::string error;
  ASSERT_TRUE(file.Open(path.string(), false, error)) << error;
  {
    const test_support::FullDisk full(40);
    file.Write("# replay penplot --seed 2\n");
    EXPECT_FALSE(file.Failed());
    file.Write("key a b c d e f g h i j k l m n o p\n");
    EXPECT_TRUE(file.Failed());
  }
  file.Write("key a\n");  // nothing more after a failure: the file would miss a line in the middle
  EXPECT_FALSE(file.Close(error));
  EXPECT_NE(error.find("could not be written to its end: File too large"), std::string::npos) << error;
  EXPECT_EQ(Read(path).find("key a\n"), std::string::npos);
}

TEST_F(RecordingFile, NamedPipesDevicesAndFoldersAreRefusedAtOnce) {
  test_support::NamedPipe pipe(dir_ / "pipe.replay");
  ASSERT_TRUE(pipe.Made());
  for (const fs::path& path : {dir_ / "pipe.replay", fs::path("/dev/full"), fs::path("/dev/null"), dir_}) {
    for (const bool replaceLater : {false, true}) {
      kit::session::FileSink file;
      std::string error;
      const auto opened = pipe.Within([&] { return file.Open(path.string(), replaceLater, error); });
      EXPECT_EQ(opened, std::optional<bool>(false)) << path << ": opened, or blocked on the pipe";
      EXPECT_NE(error.find("cannot write the recording " + path.string() + ": it is "), std::string::npos) << error;
    }
  }
}

TEST_F(RecordingFile, AResumedSessionsFileIsKeptUntilItsRecordingHoldsMore) {
  const fs::path path = dir_ / "pupil.replay";
  const std::string opened = "# replay penplot --seed 2\nkey a\nwait 500\n";
  std::ofstream(path) << opened;
  fs::create_symlink(path, dir_ / "link.replay");
  {
    // Closed (or killed) before the recording held more: the file keeps what it held.
    kit::session::FileSink file;
    std::string error;
    ASSERT_TRUE(file.Open((dir_ / "link.replay").string(), true, error)) << error;
    file.Write("# replay penplot --seed 2\nkey a\n");
    EXPECT_EQ(Read(path), opened);
    EXPECT_TRUE(file.Close(error)) << error;
    EXPECT_EQ(Read(path), opened);
  }
  kit::session::FileSink file;
  std::string error;
  ASSERT_TRUE(file.Open((dir_ / "link.replay").string(), true, error)) << error;
  file.Write("# replay penplot --seed 2\nkey a\n");
  file.Write("wait 900\nkey b\n");
  file.Replace();
  EXPECT_EQ(Read(path), "# replay penplot --seed 2\nkey a\nwait 900\nkey b\n");
  file.Write("key c\n");
  EXPECT_EQ(Read(path), "# replay penplot --seed 2\nkey a\nwait 900\nkey b\nkey c\n");
  EXPECT_TRUE(file.Close(error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.replay")) << "the link is the user's: the file it names is replaced";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "a temporary file is left";
}

}  // namespace
