// A flowtrace session saved before tasks were numbered drew all its tasks from one stream, so a
// task depended on the way the pupil came to it (this one goes through mode 1 to mode 3). Its
// first line has no --tasks, and every way of seeing it again draws them so: the replay tool run as
// that line says, the class's gallery, and opening it to go on (the window's and the page's).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/runtime/run_program.h"
#include "kit/session/gallery_card.h"
#include "kit/session/recorder.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/saved_session.h"
#include "kit/session/script_feeder.h"
#include "kit/state/kit_state.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"
#include "tools/replay/png.h"

namespace {

namespace fs = std::filesystem;

// Recorded, with the picture its replay ended at, before tasks were numbered.
const std::string kFixture = std::string(TEST_SOURCE_DIR) + "/fixtures/flowtrace-before-numbered-tasks";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

kit::Framebuffer Png(const std::string& path) {
  kit::Framebuffer frame;
  std::string error;
  EXPECT_TRUE(replay::ReadPng(path, frame, error)) << error;
  return frame;
}

class OldSession : public testing::Test {
 protected:
  const std::string text = Read(kFixture + ".replay");
  const kit::Framebuffer picture = Png(kFixture + ".png");
};

TEST_F(OldSession, TheReplayToolRunAsItsFirstLineSaysDrawsTheOldTasks) {
  ASSERT_EQ(text.substr(0, text.find('\n')), "# replay flowtrace --seed 4242");
  const fs::path out = fs::temp_directory_path() / ("old_session_" + std::to_string(::getpid()) + ".png");
  for (const char* tasks : {"", " --tasks 1", " --tasks 2"}) {
    SCOPED_TRACE(tasks);
    const std::string command =
        std::string(REPLAY_TOOL) + " flowtrace " + kFixture + ".replay --seed 4242" + tasks + " --out " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const int differences = screen_test::CountDifferences(Png(out.string()), picture);
    if (std::string(tasks) == " --tasks 2") {
      EXPECT_GT(differences, 0) << "numbered tasks draw others";
    } else {
      EXPECT_EQ(differences, 0);
    }
  }
  fs::remove(out);
}

TEST_F(OldSession, TheGalleryPlaysItToItsPicture) {
  kit::session::GalleryCard card = kit::session::ReadGalleryCard("pupil.replay", text, &replay::FindGalleryProgram);
  ASSERT_FALSE(card.refusal.has_value()) << card.refusal->Message();
  kit::session::PlayGalleryCard(card);
  EXPECT_TRUE(screen_test::SamePicture(card.picture, picture, "gallery"));
}

// Opened to go on, it is at its picture when it is handed over, and a save of it keeps its first
// line, so that it goes on replaying as it was drawn.
TEST_F(OldSession, OpenedItGoesOnFromItsPictureAndSavesAsAnOldOne) {
  kit::session::SavedSession saved;
  kit::session::Refusal refusal;
  ASSERT_TRUE(kit::session::ReadSavedSession(text, "flowtrace", saved, refusal)) << refusal.Message();
  const std::vector<kit::session::Command> none;
  kit::session::ScriptFeeder feeder(none, [](const kit::session::Command&) {});
  kit::HeadlessBackend live;
  live.SetFeeder(&feeder);
  kit::session::ResumingBackend resuming(live, std::move(saved));
  kit::session::TextSink sink;
  std::optional<kit::Framebuffer> atHandover;
  resuming.SetOnLive([&](bool) { atHandover = kit::Screen(); });
  {
    kit::session::RecordingBackend recorder(resuming, "flowtrace", sink);
    try {
      kit::RunProgram(recorder, replay::FindProgram("flowtrace"));
      ADD_FAILURE() << "flowtrace ended by itself";
    } catch (const kit::session::ScriptFinished&) {
    }
  }
  ASSERT_TRUE(atHandover.has_value());
  EXPECT_TRUE(screen_test::SamePicture(*atHandover, picture, "opened"));
  EXPECT_EQ(sink.Text().substr(0, sink.Text().find('\n')), "# replay flowtrace --seed 4242");
  // The task shown is told to the live side at the handover: the third of mode 3.
  EXPECT_EQ(live.ShownTask(), 3);
}

}  // namespace
