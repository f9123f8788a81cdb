// Saved sessions in the window: --open goes on with one on a virtual X screen, and Ctrl+S saves
// it longer in the documents folder; a dropped file and Ctrl+O replace the running session only
// with a session of the program, and never before the work not yet saved is saved.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "kit/backends/argb_frame.h"
#include "kit/backends/sharp_scale.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/timing.h"
#include "kit/platforms/sdl/window_main.h"
#include "kit/session/script_writer.h"
#include "kit/session/session_files.h"
#include "kit/session/task.h"
#include "kit/session/task_line.h"
#include "kit/session/task_set.h"
#include "kit/state/kit_state.h"
#include "programs/penplot/penplot.h"
#include "tests/support/kept_pictures.h"
#include "tests/support/screen_test.h"
#include "tests/window/virtual_screen.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

kit::Framebuffer PenplotPicture(const std::string& script) {
  return screen_test::RunScript(penplot::Run, script).result.screen;
}

// A home folder of the test's own, whose desktop keeps documents in ~/Docs.
class WindowSession : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("window_session_" + std::to_string(::getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_ / ".config");
    fs::create_directories(docs());
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    if (const char* h = std::getenv("HOME")) oldHome_ = h;
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    setenv("HOME", oldHome_.c_str(), 1);
    fs::remove_all(home_);
  }
  fs::path docs() const { return home_ / "Docs"; }
  std::vector<fs::path> Saved() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(docs())) files.push_back(e.path());
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
    return files;
  }
  // Waits until the documents folder holds count sessions.
  bool WaitForSaved(size_t count) const {
    for (int i = 0; i < 500 && Saved().size() < count; ++i) std::this_thread::sleep_for(10ms);
    return Saved().size() >= count;
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(home_ / name) << text;
    return home_ / name;
  }

  fs::path home_;
  std::string oldHome_;
};

// The screen shows expected, scaled into the whole 640x480 screen, within 10 s; else where what it
// shows is kept to be looked at.
testing::AssertionResult ShowsWithin(window_test::VirtualScreen& screen, const kit::Framebuffer& expected) {
  std::vector<uint32_t> argb(static_cast<size_t>(kit::kScreenWidth * kit::kScreenHeight));
  kit::FrameToArgb(expected, argb.data());
  for (uint32_t& p : argb) p &= 0xFFFFFFu;
  std::vector<uint32_t> shown;
  for (int i = 0; i < 500; ++i) {
    shown = screen.Grab(0, 0, 640, 480);
    if (shown == argb) return testing::AssertionSuccess();
    std::this_thread::sleep_for(20ms);
  }
  return testing::AssertionFailure() << "the screen shows another picture: "
                                     << screen_test::KeepPictures("screen", kit::kScreenWidth, kit::kScreenHeight,
                                                                  shown, argb);
}

// The window's title is title (or starts with it, with prefix) within 10 s; else what it is.
std::string TitleWithin(window_test::VirtualScreen& screen, const std::string& title, bool prefix = false) {
  std::string now;
  for (int i = 0; i < 500; ++i) {
    now = screen.WindowTitle();
    if (prefix ? now.rfind(title, 0) == 0 : now == title) return {};
    std::this_thread::sleep_for(20ms);
  }
  return now;
}

void CtrlKey(window_test::VirtualScreen& screen, const char* key) {
  screen.KeyDown("Control_L", true);
  screen.Key(key);
  screen.KeyDown("Control_L", false);
}

TEST_F(WindowSession, OpenGoesOnWithTheSessionAndCtrlSSavesItLonger) {
  std::string reason;
  auto screen = window_test::VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  const std::string saved = "# replay penplot --seed 7\nkey u Right r Right\nwait 100\n";
  const fs::path file = Write("pupil.replay", saved);
  window_test::RunningProgram program(PENPLOT_PATH, screen->Name(), {"--open", file.string()});
  ASSERT_TRUE(program.Started());
  EXPECT_TRUE(ShowsWithin(*screen, PenplotPicture(saved))) << "the session opened";
  EXPECT_EQ(TitleWithin(*screen, "Открыта работа pupil.replay - Графопостроитель"), "");

  screen->Key("d");
  CtrlKey(*screen, "s");
  ASSERT_TRUE(WaitForSaved(1));
  const fs::path copy = Saved()[0];
  EXPECT_EQ(TitleWithin(*screen, "Работа сохранена: ~/Docs/" + copy.filename().string() + " - Графопостроитель"), "");
  EXPECT_EQ(TitleWithin(*screen, "Графопостроитель"), "") << "the message stays";
  const std::string longer = ReadFile(copy);
  EXPECT_EQ(longer.rfind("# replay penplot --seed 7\n", 0), 0u) << longer;
  EXPECT_NE(longer.find("key u Right r Right\n"), std::string::npos) << longer;
  // Ctrl+S reached no program: the session holds d and nothing else.
  EXPECT_EQ(longer.find("key #"), std::string::npos) << longer;
  EXPECT_NE(longer.find("key d\n"), std::string::npos) << longer;
  EXPECT_TRUE(ShowsWithin(*screen, PenplotPicture(longer)));
  EXPECT_TRUE(ShowsWithin(*screen, PenplotPicture(saved + "key d\n")));
  EXPECT_EQ(program.Stop(), 0);

  // A file of another program, or none, is refused before any window opens.
  const fs::path foreign = Write("hanoi.replay", "# replay hanoi --seed 1\nkey 3\n");
  for (const fs::path& wrong : {foreign, home_ / "missing.replay"}) {
    window_test::RunningProgram refused(PENPLOT_PATH, screen->Name(), {"--open", wrong.string()});
    EXPECT_EQ(refused.WaitForExit(10000), 2) << wrong;
  }
}

// A fresh account names no documents folder, and its disk fills up: the save goes to ~/Documents,
// and once the disk is full, the recording's failure is told at once, and opening another session
// keeps the work that could not be saved.
TEST_F(WindowSession, WithoutUserDirsSavesGoToDocumentsAndAFullDiskLosesNoWork) {
  std::string reason;
  auto screen = window_test::VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  fs::remove(home_ / ".config" / "user-dirs.dirs");
  const fs::path documents = home_ / "Documents";
  fs::create_directories(documents);
  const fs::path record = home_ / "record.replay";
  window_test::RunningProgram program(PENPLOT_PATH, screen->Name(), {"--record", record.string()});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(ShowsWithin(*screen, PenplotPicture("")));
  screen->Key("u");
  screen->Key("Right");
  CtrlKey(*screen, "s");
  std::string saved;
  for (int i = 0; i < 500 && saved.empty(); ++i) {
    std::this_thread::sleep_for(10ms);
    for (const auto& e : fs::directory_iterator(documents)) saved = e.path().filename().string();
  }
  ASSERT_FALSE(saved.empty()) << "nothing saved in ~/Documents";
  EXPECT_EQ(TitleWithin(*screen, "Работа сохранена: ~/Documents/" + saved + " - Графопостроитель"), "");

  // The disk is full: no file of the program's grows any more.
  rlimit full{fs::file_size(record), RLIM_INFINITY};
  ASSERT_EQ(prlimit(program.Pid(), RLIMIT_FSIZE, &full, nullptr), 0);
  screen->Key("r");
  EXPECT_EQ(TitleWithin(*screen, "Не удалось записать работу в ~/record.replay. Сохрани её: Ctrl+S - Графопостроитель"),
            "");
  CtrlKey(*screen, "o");  // the newest save would open, but the work since cannot be saved first
  EXPECT_EQ(
      TitleWithin(*screen, "Не удалось сохранить работу в ~/Documents, поэтому другая не открыта - Графопостроитель"),
      "");
  EXPECT_TRUE(ShowsWithin(*screen, PenplotPicture("key u Right r\n"))) << "the work was replaced";
  EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), 1) << "a part of a save";
  EXPECT_EQ(program.Stop(), 2) << "the recording is not whole";
}

// A session that takes long to open says how far it is, closes at once, and its file, recorded
// into again, keeps what it held until the recording holds more, however the program ends.
// "At once" is long before the rest could be fed: the share the title shows took a second of
// feeding at the least, so the rest takes about (100 - shown) / shown seconds or more on a machine
// as loaded as it is now; closing takes less than a quarter of that.
TEST_F(WindowSession, ABusySessionSaysHowFarItIsClosesAtOnceAndKeepsItsFile) {
  std::string reason;
  auto screen = window_test::VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  std::string busy = "# replay penplot --seed 1\n";
  for (int i = 0; i < 19000; ++i) busy += "key Backspace\n";  // each redraws the whole screen
  const fs::path file = Write("busy.replay", busy);
  for (const bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "killed" : "closed");
    window_test::RunningProgram program(PENPLOT_PATH, screen->Name(),
                                        {"--open", file.string(), "--record", file.string()});
    ASSERT_TRUE(program.Started());
    const std::string opening = "Открываю работу: ";
    EXPECT_EQ(TitleWithin(*screen, opening, true), "");
    EXPECT_EQ(ReadFile(file), busy);
    if (kill) {
      program.Kill();
    } else {
      const std::string title = screen->WindowTitle();
      ASSERT_EQ(title.rfind(opening, 0), 0u) << title;
      const int shown = std::max(1, std::atoi(title.c_str() + opening.size()));
      const auto closed = std::chrono::steady_clock::now();
      EXPECT_EQ(program.Stop(), 0);
      EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::milliseconds(1000 * (100 - shown) / shown / 4))
          << "closed at " << shown << "%";
    }
    EXPECT_EQ(ReadFile(file), busy);
    EXPECT_EQ(std::distance(fs::directory_iterator(home_), fs::directory_iterator()), 3) << "a temporary file";
  }
}

void Push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }

void Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  Push(e);
}

void Key(SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  Push(e);
}

void Drop(const fs::path& file) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup(file.c_str());
  Push(e);
}

// The key lines of a session, in one line.
std::string Keys(const std::string& session) {
  std::istringstream in(session);
  std::string line, keys;
  while (std::getline(in, line)) {
    if (line.rfind("key ", 0) == 0) keys += line.substr(4) + " ";
  }
  return keys;
}

// In full screen the title is hidden: Ctrl+S says what it did in a notice over the picture, a dark
// box in a light border at the picture's foot that leaves the rest of the picture as it is, for
// about three seconds; then the picture is whole again, and the session saved holds no trace of it.
TEST_F(WindowSession, CtrlSInFullScreenShowsANoticeOverThePictureForAFewSeconds) {
  std::string reason;
  auto screen = window_test::VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  window_test::RunningProgram program(PENPLOT_PATH, screen->Name());
  ASSERT_TRUE(program.Started());
  std::vector<uint32_t> picture(static_cast<size_t>(kit::kScreenWidth * kit::kScreenHeight));
  kit::FrameToArgb(PenplotPicture("key u Right\n"), picture.data());
  for (uint32_t& p : picture) p &= 0xFFFFFFu;
  ASSERT_TRUE(ShowsWithin(*screen, PenplotPicture("")));
  screen->Key("u");
  screen->Key("Right");
  ASSERT_TRUE(ShowsWithin(*screen, PenplotPicture("key u Right\n")));

  screen->KeyDown("Control_L", true);
  screen->Key("s");
  screen->KeyDown("Control_L", false);
  const auto pressed = std::chrono::steady_clock::now();
  // The rectangle of the pixels that differ from the picture, once there are any.
  int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
  std::vector<uint32_t> shown;
  while (x2 < 0 && std::chrono::steady_clock::now() - pressed < 2s) {
    shown = screen->Grab(0, 0, 640, 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (shown[static_cast<size_t>(y * 640 + x)] == picture[static_cast<size_t>(y * 640 + x)]) continue;
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      }
    }
  }
  ASSERT_GE(x2, 0) << "no notice within 2 s of Ctrl+S";
  EXPECT_GT(y1, 400) << "at the picture's foot";
  EXPECT_LE(std::abs((x1 + x2) - 639), 2) << "centred: " << x1 << ".." << x2;
  EXPECT_GT(x2 - x1, 200) << "the saved file's name is in it";
  // A light border round a dark box with light letters.
  int border = 0, ground = 0, ink = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const uint32_t p = shown[static_cast<size_t>(y * 640 + x)];
      const bool edge = x == x1 || x == x2 || y == y1 || y == y2;
      border += edge && p == 0xFFFFFFu;
      ground += !edge && p == 0x000000u;
      ink += !edge && p == 0xFFFFFFu;
    }
  }
  EXPECT_EQ(border, 2 * (x2 - x1 + y2 - y1)) << "the border";
  EXPECT_EQ(ground + ink, (x2 - x1 - 1) * (y2 - y1 - 1)) << "only the box's two colours inside";
  EXPECT_GT(ink, 200) << "letters";
  EXPECT_GT(ground, ink) << "on a dark box";

  ASSERT_TRUE(ShowsWithin(*screen, PenplotPicture("key u Right\n")));
  const auto gone = std::chrono::steady_clock::now() - pressed;
  EXPECT_GT(gone, 2s) << "the notice is not left long enough to read";
  EXPECT_LT(gone, 4500ms) << "the notice stays too long";
  ASSERT_TRUE(WaitForSaved(1));
  EXPECT_EQ(Keys(ReadFile(Saved()[0])), "u Right ");
  EXPECT_EQ(program.Stop(), 0);
}

TEST_F(WindowSession, ADroppedFileAndCtrlOReplaceTheSessionOnlyOnceItIsSaved) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path foreign = Write("hanoi.replay", "# replay hanoi --seed 1\nkey 3\n");
  const fs::path good = Write("good.replay", "# replay penplot --seed 1\nkey l Right l Right\n");
  bool saves = true;
  std::thread pupil([&] {
    for (int i = 0; i < 1000 && SDL_WasInit(SDL_INIT_VIDEO) == 0; ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);
    Text("u");
    Key(SDL_SCANCODE_RIGHT);
    Drop(foreign);  // refused: the session goes on
    Text("r");
    Key(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL);
    saves = WaitForSaved(1);
    Text("d");
    Drop(good);  // "u Right r d" is saved first
    saves = saves && WaitForSaved(2);
    std::this_thread::sleep_for(300ms);
    Text("r");
    Key(SDL_SCANCODE_O, SDLK_o, KMOD_RCTRL);  // the newest save opens; "l Right l Right r" is saved first
    saves = saves && WaitForSaved(3);
    std::this_thread::sleep_for(500ms);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
  });
  std::ostringstream err;
  std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
  const std::string record = (home_ / "record.replay").string();
  std::vector<std::string> args{"penplot", "--record", record};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int code = kit::RunWindowProgram({"penplot", "Графопостроитель", penplot::Run}, 3, argv.data());
  std::cerr.rdbuf(old);
  pupil.join();
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(saves);
  EXPECT_NE(err.str().find("hanoi.replay: this is a session of hanoi, another program"), std::string::npos)
      << err.str();

  const std::vector<fs::path> files = Saved();
  ASSERT_EQ(files.size(), 3u);
  std::vector<std::string> keys;
  keys.reserve(files.size());
  for (const fs::path& f : files) keys.push_back(Keys(ReadFile(f)));
  EXPECT_EQ(keys, (std::vector<std::string>{"u Right r ", "u Right r d ", "l Right l Right r "}));
  // The last open was the newest save before it: the work of the first session, which the
  // recording holds too, from its start.
  const kit::Framebuffer shown = kit::Screen();  // kept before the replay draws on the same screen
  EXPECT_TRUE(screen_test::SamePicture(shown, PenplotPicture("key u Right r d\n"), "opened-last"));
  EXPECT_EQ(Keys(ReadFile(record)), "u Right r d ");
}

// The teacher slowed the program down, then opens a session with Ctrl+O: it starts at the normal
// speed, as every start does. A tiny program times a delay of 100 ms at every "m" and reads the
// title there.
TEST_F(WindowSession, ASessionOpenedAfterSlowingDownRunsAtTheNormalSpeed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Timed {
    long ms;
    std::string title;
  };
  std::vector<Timed> timed;
  std::atomic<int> live{0};  // the delays timed that took their time: not fed from a session
  const auto body = [&] {
    kit::InitGraph(0, 0, "");
    for (;;) {
      if (kit::ReadKey() != 'm') continue;
      const auto start = std::chrono::steady_clock::now();
      kit::Delay(100);
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      std::string title;
      for (Uint32 id = 1; id < 100 && title.empty(); ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) title = SDL_GetWindowTitle(w);
      }
      timed.push_back({static_cast<long>(ms.count()), title});
      if (ms.count() >= 50) ++live;
    }
  };
  const auto timedLive = [&live](int count) {
    for (int i = 0; i < 300 && live < count; ++i) std::this_thread::sleep_for(10ms);
    return live >= count;
  };
  bool reached = true;
  std::thread teacher([&] {
    for (int i = 0; i < 1000 && SDL_WasInit(SDL_INIT_VIDEO) == 0; ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(200ms);
    Text("m");
    reached = timedLive(1);
    for (int slower = 0; slower < 2; ++slower) {
      Key(SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL);
      Text("-");  // as X types it with Ctrl
    }
    Text("m");
    reached = reached && timedLive(2);
    Key(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL);
    reached = reached && WaitForSaved(1);
    Key(SDL_SCANCODE_O, SDLK_o, KMOD_LCTRL);
    std::this_thread::sleep_for(300ms);
    Text("m");
    reached = reached && timedLive(3);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
  });
  std::string name = "timer";
  std::vector<char*> argv{name.data(), nullptr};
  const int code = kit::RunWindowProgram({"timer", "Таймер", body}, 1, argv.data());
  teacher.join();
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(reached) << timed.size() << " delays timed";
  ASSERT_GE(timed.size(), 3u);
  EXPECT_LT(timed.front().ms, 250) << "the first start";
  EXPECT_GE(timed[1].ms, 390) << "slowed to a quarter";
  EXPECT_TRUE(timed[1].title.ends_with(" - ×¼")) << timed[1].title;
  EXPECT_LT(timed.back().ms, 250) << "the session opened kept the slowed clock";
  EXPECT_EQ(timed.back().title.find("×"), std::string::npos) << timed.back().title;
}

// A program's own end (hanoi's Halt, penplot's return) closes the window with code 0: at a key, and
// within an opened session that holds it, with no input at all.
TEST_F(WindowSession, AProgramsOwnEndClosesTheWindowFreshAndInAnOpenedSession) {
  std::string reason;
  auto screen = window_test::VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  {
    window_test::RunningProgram hanoi(HANOI_PATH, screen->Name());
    ASSERT_TRUE(hanoi.Started());
    // A key given before the window takes input is lost.
    std::this_thread::sleep_for(2s);
    screen->Key("3");
    std::this_thread::sleep_for(1s);
    screen->Key("Escape");
    EXPECT_EQ(hanoi.WaitForExit(10000), 0) << "hanoi's Esc";
  }
  const std::string solved = "key 3\nkey 1 3\nkey 1 2\nkey 3 2\nkey 1 3\nkey 2 1\nkey 2 3\nkey 1 3\nwait 100\nkey н\n";
  const struct {
    const char* path;
    std::string session;
  } opened[] = {
      {HANOI_PATH, "# replay hanoi --seed 1\nkey 3\nkey Esc\n"},
      {HANOI_PATH, "# replay hanoi --seed 1\n" + solved},
      {PENPLOT_PATH, "# replay penplot --seed 1\nkey Esc\n"},
  };
  for (const auto& c : opened) {
    const fs::path file = Write("ended.replay", c.session);
    window_test::RunningProgram program(c.path, screen->Name(), {"--open", file.string()});
    EXPECT_EQ(program.WaitForExit(10000), 0) << c.session;
  }
}

// A session made for a task goes on with it, opened from the command line or with Ctrl+O, and
// whatever --task says: its target beside the picture, every run checked, and its recording with
// the same first line and target line. A session made for none takes --task's, or none.
struct TaskCase {
  const char* what;
  std::string first;   // the session's first line and target line
  std::string task;    // --task, when given
  std::string title;   // what the title says once it runs
  bool checked;        // the target shown and the runs checked
  std::string notice;  // after a run of "u"
  std::string kept;    // the recording's first line and target line
};

std::vector<TaskCase> TaskCases() {
  const kit::session::Task stairs = *kit::session::FindTask("penplot", "stairs");
  const std::string set = kit::session::SessionHeader("penplot", 7, kit::TaskDrawing::kByNumber, stairs.number);
  const std::string plain = kit::session::SessionHeader("penplot", 7);
  const std::string target = kit::session::TargetLine(kit::session::PictureOf("penplot", "UURR"));
  const std::string stairsTitle = kit::session::TaskTitle(stairs);
  const auto notice = [](const kit::session::Task& task) {
    return kit::session::TaskNotice(task, kit::session::CheckTask(task, kit::session::PictureOf("penplot", "U")));
  };
  const std::string onStairs = notice(stairs), onFirst = notice(*kit::session::FindTask("penplot", "1"));
  const std::string onTeachers =
      notice(kit::session::TeacherTask("penplot", kit::session::PictureOf("penplot", "UURR")));
  return {
      {"a task of the set", set, "", ". " + stairsTitle, true, onStairs, set},
      {"a teacher's", plain + target, "", ". Задание учителя", true, onTeachers, plain + target},
      {"none", plain, "", "", false, "", plain},
      {"a task of the set, and --task another", set, "1", "; в ней своё задание. " + stairsTitle, true, onStairs, set},
      {"none, and --task", plain, "1", "", true, onFirst,
       kit::session::SessionHeader("penplot", 7, kit::TaskDrawing::kByNumber, 1)},
  };
}

// The left margin of a 1280x720 screen, where the target stands, shows something within 10 s
// (shown true), or stays black for 2 s.
bool MarginShows(window_test::VirtualScreen& screen, bool shown) {
  for (int i = 0; i < (shown ? 500 : 100); ++i) {
    const std::vector<uint32_t> margin = screen.Grab(0, 0, 150, 720);
    if (std::any_of(margin.begin(), margin.end(), [](uint32_t p) { return p != 0; })) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// The recording's lines other than the pupil's, before its first command.
std::string FirstLines(const std::string& recording) {
  std::string out;
  std::istringstream in(recording);
  for (std::string line; std::getline(in, line) && line.rfind('#', 0) == 0;) {
    if (line.rfind("# pupil", 0) != 0) out += line + "\n";
  }
  return out;
}

void ResumesItsTask(window_test::VirtualScreen& screen, const TaskCase& c, const fs::path& file, bool ctrlO,
                    const fs::path& record) {
  SCOPED_TRACE(std::string(c.what) + (ctrlO ? ", Ctrl+O" : ", --open"));
  std::vector<std::string> args = {"--record", record.string()};
  if (!ctrlO) args.insert(args.end(), {"--open", file.string()});
  if (!c.task.empty()) args.insert(args.end(), {"--task", c.task});
  window_test::RunningProgram program(PENPLOT_PATH, screen.Name(), args);
  ASSERT_TRUE(program.Started());
  if (ctrlO) {
    EXPECT_EQ(TitleWithin(screen, "Графопостроитель", true), "");
    std::this_thread::sleep_for(1s);  // a key given before the window takes input is lost
    CtrlKey(screen, "o");
  }
  EXPECT_EQ(TitleWithin(screen, "Открыта работа " + file.filename().string() + c.title + " - ", true), "");
  EXPECT_EQ(MarginShows(screen, c.checked), c.checked);
  screen.Key("Return");
  if (c.checked) {
    EXPECT_EQ(TitleWithin(screen, c.notice + " - ", true), "");
  }
  EXPECT_EQ(program.Stop(), 0);
  EXPECT_EQ(FirstLines(ReadFile(record)), c.kept);
  EXPECT_NE(ReadFile(record).find("key u Right\n"), std::string::npos) << "the session's own lines";
}

TEST_F(WindowSession, ASessionOpenedGoesOnWithItsTask) {
  std::string reason;
  auto screen = window_test::VirtualScreen::Start(1280, 720, reason);
  if (!screen) GTEST_SKIP() << reason;
  for (const TaskCase& c : TaskCases()) {
    ResumesItsTask(*screen, c, Write("pupil.replay", c.first + "key u Right\n"), false, home_ / "record.replay");
  }
}

TEST_F(WindowSession, ASessionOpenedWithCtrlOGoesOnWithItsTask) {
  std::string reason;
  auto screen = window_test::VirtualScreen::Start(1280, 720, reason);
  if (!screen) GTEST_SKIP() << reason;
  for (const TaskCase& c : TaskCases()) {
    fs::remove_all(docs());
    fs::create_directories(docs());
    const fs::path file = docs() / kit::session::SessionFileName("penplot", std::nullopt, std::time(nullptr));
    std::ofstream(file) << c.first << "key u Right\n";
    ResumesItsTask(*screen, c, file, true, home_ / "record.replay");
  }
}

}  // namespace
