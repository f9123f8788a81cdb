// A session recorded through the real window on an X server of its own (Xvfb): SDL's events from
// a pupil on another thread, the wall clock, the recording file written as it goes. Its replay
// ends at the picture the window showed when it was closed. And the window programs' --record
// as a teacher gives it.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "kit/platforms/sdl/sdl_backend.h"
#include "kit/runtime/run_program.h"
#include "kit/session/file_sink.h"
#include "kit/session/recorder.h"
#include "kit/session/script_writer.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"
#include "tests/window/virtual_screen.h"

// SDL's X11 driver opens D-Bus, whose library keeps a buffer to the end of the process; the leak
// check of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libdbus-1.so\n";
}

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void PushKey(SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  SDL_PushEvent(&e);
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

TEST(WindowRecording, ReplaysToThePictureTheWindowShowedWhenItClosed) {
  std::string reason;
  const auto screen = window_test::VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  setenv("DISPLAY", screen->Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto path = TempFile("window_session.replay");

  kit::SdlBackend window("flowtrace");
  kit::session::FileSink file;
  std::string error;
  ASSERT_TRUE(file.Open(path.string(), false, error)) << error;
  std::string midway;
  // The pupil: a mode, the trace table, a cell typed, a click beside the menu, and then the close.
  std::thread pupil([&] {
    for (int i = 0; i < 1000 && SDL_WasInit(SDL_INIT_VIDEO) == 0; ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(400ms);
    for (SDL_Scancode key : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}) {
      PushKey(key);
      std::this_thread::sleep_for(120ms);
    }
    std::this_thread::sleep_for(500ms);
    PushKey(SDL_SCANCODE_DOWN);
    std::this_thread::sleep_for(150ms);
    PushKey(SDL_SCANCODE_RETURN);
    std::this_thread::sleep_for(400ms);
    for (const char* text : {"1", "0", "+", "0"}) {
      PushText(text);
      std::this_thread::sleep_for(80ms);
    }
    PushKey(SDL_SCANCODE_RIGHT);
    std::this_thread::sleep_for(200ms);
    PushKey(SDL_SCANCODE_ESCAPE);
    std::this_thread::sleep_for(1200ms);  // leaving the table takes 600 ms of delays
    PushMouse(SDL_MOUSEMOTION, 600, 300);
    std::this_thread::sleep_for(100ms);
    PushMouse(SDL_MOUSEBUTTONDOWN, 600, 300);
    std::this_thread::sleep_for(100ms);
    PushMouse(SDL_MOUSEBUTTONUP, 600, 300);
    std::this_thread::sleep_for(500ms);
    midway = ReadFile(path);  // what a killed session would have left
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  int code = -1;
  {
    kit::session::RecordingBackend recorder(window, "flowtrace", file);
    code = kit::RunProgram(recorder, flowtrace::Run);
  }
  pupil.join();
  const kit::Framebuffer shown = kit::Screen();
  ASSERT_TRUE(file.Close(error)) << error;
  EXPECT_EQ(code, 0);

  const std::string script = ReadFile(path);
  std::filesystem::remove(path);
  EXPECT_NE(midway.find("key Esc\n"), std::string::npos) << "the lines did not reach the file as they came:\n"
                                                         << midway;
  EXPECT_NE(midway.find("down\n"), std::string::npos) << midway << "\nat the end:\n" << script;
  EXPECT_EQ(script.substr(0, midway.size()), midway);
  const auto header = kit::session::ReadSessionHeader(script);
  ASSERT_TRUE(header.has_value()) << script;
  EXPECT_EQ(header->program, "flowtrace");

  kit::HeadlessOptions options;
  options.seed = header->seed;
  const auto replayed = screen_test::RunScript(flowtrace::Run, script, options);
  ASSERT_EQ(replayed.result.status, 0) << replayed.result.message << "\n" << script;
  EXPECT_TRUE(screen_test::SamePicture(replayed.result.screen, shown, "replayed")) << script;
}

// The command line: a wrong option, a recording that cannot be made or help that cannot be
// written is said at once, before any window opens.
TEST(WindowRecording, ABadCommandLineEndsTheProgramBeforeItsWindow) {
  struct Case {
    std::string args;
    std::string message;
  };
  const auto dir = TempFile("record_cli");
  std::filesystem::create_directories(dir);
  const Case cases[] = {
      {"--record", "hanoi: --record needs a file name (see --help)\n"},
      {"--variant 12x", "hanoi: --variant needs a whole number from 0 to 4294967295, not 12x (see --help)\n"},
      {"--integer-scales", "hanoi: unknown option --integer-scales (see --help)\n"},
      {"a.replay --open b.replay", "hanoi: one session opens at a time, and b.replay is one already (see --help)\n"},
      // After "--" a word is the session to open.
      {"-- --record", "hanoi: cannot open --record: the file cannot be read: No such file"},
      {"--help >/dev/full", "hanoi: cannot write the standard output\n"},
      {"--record " + (dir / "no/such/folder.replay").string(), "cannot write the recording"},
      {"--record " + dir.string(), "cannot write the recording"},
  };
  for (const Case& c : cases) {
    // No display: had the window been tried, the program would fail otherwise.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(HANOI_PATH) + " " + c.args + " 2>" + (dir / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
    EXPECT_NE(ReadFile(dir / "err").find(c.message), std::string::npos) << c.args << ": " << ReadFile(dir / "err");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
