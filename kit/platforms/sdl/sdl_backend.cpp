#include "kit/platforms/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <iostream>

#include "kit/backends/program_clock.h"
#include "kit/platforms/sdl/sdl_input.h"
#include "kit/platforms/sdl/sdl_presentation.h"
#include "kit/platforms/sdl/sdl_sound.h"
#include "kit/state/kit_state.h"

namespace kit {

namespace {
// How long a poll with nothing pending waits for an event. Input ends the wait at once; the length
// only sets how often an idle polling loop wakes. Soon after the last input or picture, and
// whenever the program asks the clock, the wait is short, so that a loop that times itself keeps
// its pace; after half a second of rest it is longer, so that a program sitting in a menu costs
// next to nothing.
constexpr uint32_t kIdleWaitMs = 10;
constexpr uint32_t kRestingWaitMs = 50;
constexpr uint64_t kRestingAfterMs = 500;
constexpr uint64_t kBackToBackMs = 2;
const char* const kRussianMark = " - РУС";
// A message stays in the title longer than over the picture, where it hides part of it.
constexpr uint64_t kMessageMs = 6000;
constexpr uint64_t kNoticeMs = 3000;
// While the program's clock stands, the window wakes this often with nothing to do.
constexpr uint32_t kPausedWaitMs = 250;

// The wall clock's time of day now, in milliseconds after midnight.
uint64_t WallTimeOfDayMs() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ((static_cast<uint64_t>(local.tm_hour) * 60 + static_cast<uint64_t>(local.tm_min)) * 60 +
          static_cast<uint64_t>(local.tm_sec)) *
             1000 +
         static_cast<uint64_t>(ms);
}
}  // namespace

struct SdlBackend::Impl {
  Impl(SdlBackend& backend, bool integerScale) : owner(backend), screen(integerScale) {}

  SdlBackend& owner;
  std::string title;
  std::string variantMark;  // " - вариант N" when the title shows one
  uint32_t variant = 0;
  bool videoReady = false;
  sdl::Presentation screen;
  sdl::Input input;
  sdl::Sound sound;
  bool russianShown = false;
  WindowSession* session = nullptr;
  struct Request {
    sdl::WindowRequest kind;
    std::string path;  // of a dropped file
  };
  std::deque<Request> requests;
  std::string message;
  uint64_t messageUntil = 0;
  uint64_t noticeUntil = 0;  // 0: no notice shown

  // The program's time, and the time of day it started at.
  ProgramClock clock{SDL_GetTicks64()};
  uint64_t dayStartMs = WallTimeOfDayMs();
  unsigned tone = 0;           // the program's tone; silent while its clock stands
  uint32_t changesAtStep = 0;  // the picture's changes when the step under way began
  uint64_t lastPoll = 0;
  uint64_t lastActivity = 0;  // the last input or picture
  bool sleptSincePoll = false;

  void Handle(const SDL_Event& e, std::deque<uint8_t>& keys) {
    switch (const sdl::WindowRequest request = input.Handle(e, screen.Placement(), keys)) {
      case sdl::WindowRequest::Close: throw ProgramExit{0};
      case sdl::WindowRequest::ToggleFullscreen: screen.ToggleFullscreen(); break;
      case sdl::WindowRequest::Redraw:
        screen.WindowChanged();
        screen.Render();
        break;
      case sdl::WindowRequest::Moved: screen.WindowChanged(); break;
      case sdl::WindowRequest::Save:
      case sdl::WindowRequest::Reopen: requests.push_back({request, {}}); break;
      case sdl::WindowRequest::Open: Dropped(); break;
      case sdl::WindowRequest::Slower:
      case sdl::WindowRequest::Faster:
      case sdl::WindowRequest::Pause:
      case sdl::WindowRequest::Step: Time(request); break;
      case sdl::WindowRequest::None: break;
    }
    screen.SetPointer(input.Pointer().x, input.Pointer().y);
    if (input.Russian() != russianShown) {
      russianShown = input.Russian();
      UpdateTitle();
    }
    lastActivity = SDL_GetTicks64();
  }

  // The teacher's hand on the program's clock; a change of speed or pause is told for a moment.
  void Time(sdl::WindowRequest request) {
    const uint64_t now = SDL_GetTicks64();
    const bool wasPaused = clock.Paused();
    switch (request) {
      case sdl::WindowRequest::Slower: clock.Slower(now); break;
      case sdl::WindowRequest::Faster: clock.Faster(now); break;
      case sdl::WindowRequest::Pause: clock.TogglePause(now); break;
      default:
        clock.Step(now);
        changesAtStep = Screen().changes;
        break;
    }
    Sounding();
    if (request == sdl::WindowRequest::Step && wasPaused) return;  // a step in a pause changes nothing to tell
    UpdateTitle();
    owner.ShowMessage(clock.Notice());
  }

  void Sounding() { sound.Tone(clock.Stopped() ? 0 : tone); }

  // The program calls: the work it did since it came back is slowed as its delays are, and it may
  // be stopped here (Hold).
  void Enter(std::deque<uint8_t>& keys, bool stopPoint) {
    const uint64_t workEnd = clock.WorkEnd(SDL_GetTicks64());
    for (uint64_t wait = 0;
         (wait = clock.RealWait(workEnd, SDL_GetTicks64())) != 0 && wait != ProgramClock::kForever;) {
      Pump(keys, static_cast<uint32_t>(std::min<uint64_t>(wait, kPausedWaitMs)));
    }
    Hold(keys, stopPoint);
  }

  // Where the program may be stopped: at the start of a delay or a wait for input, where a step
  // ends (stopPoint), and in the middle of a delay. While its clock stands the window answers,
  // acts on the session's requests and keeps the input that comes for the program.
  void Hold(std::deque<uint8_t>& keys, bool stopPoint) {
    if (stopPoint) clock.StopPoint(SDL_GetTicks64());
    if (!clock.Stopped()) return;
    Sounding();
    while (clock.Stopped()) {
      Pump(keys, kPausedWaitMs);
      Act();
    }
    Sounding();
  }

  // A dropped file; the others dropped with it are let go (one session opens).
  void Dropped() {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_DROPFILE, SDL_DROPCOMPLETE) > 0) {
      if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
    }
    requests.push_back({sdl::WindowRequest::Open, input.Dropped()});
  }

  // The session's requests are acted on once the call they came in has given the program what came
  // before them (a recording then holds the keys typed just before Ctrl+S), or at once while the
  // program waits for a key with none come.
  void Act() {
    while (!requests.empty()) {
      const Request r = requests.front();
      requests.pop_front();
      if (session == nullptr) continue;
      switch (r.kind) {
        case sdl::WindowRequest::Save: session->Save(); break;
        case sdl::WindowRequest::Reopen: session->Reopen(); break;
        case sdl::WindowRequest::Open: session->Open(r.path); break;
        default: break;
      }
    }
  }

  // The program's name, its variant, the layout while Russian letters are on, the clock's pause or
  // speed, and a message while it lasts.
  void UpdateTitle() {
    std::string text = title + variantMark + (russianShown ? kRussianMark : "");
    if (const std::string label = clock.Label(); !label.empty()) text += " - " + label;
    // " - " as for the layout: SDL's X11 title drops some punctuation (an em dash) without a word.
    if (!message.empty()) text = message + " - " + text;
    screen.SetTitle(text);
  }

  // Takes every pending event; waits up to waitMs for the first one when none is pending.
  void Pump(std::deque<uint8_t>& keys, uint32_t waitMs) {
    if (!videoReady) {
      if (waitMs > 0) SDL_Delay(waitMs);
      return;
    }
    SDL_Event e;
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(waitMs)) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
      Handle(e, keys);
      got = SDL_PollEvent(&e) != 0;
    }
    const uint64_t now = SDL_GetTicks64();
    if (noticeUntil != 0 && now >= noticeUntil) {
      noticeUntil = 0;
      screen.SetNotice({});
    }
    if (!message.empty() && now >= messageUntil) {
      message.clear();
      UpdateTitle();
    }
    screen.RenderIfDue();
  }
};

SdlBackend::SdlBackend(std::string title, WindowOptions options)
    : impl_(std::make_unique<Impl>(*this, options.integerScale)) {
  impl_->title = std::move(title);
  impl_->variant = options.variant;
}

SdlBackend::~SdlBackend() {
  impl_.reset();
  SDL_Quit();
}

bool SdlBackend::OpenScreen(std::string& reason) {
  Impl& s = *impl_;
  if (s.screen.IsOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL falls back to drivers that show nothing; unless asked for, that means there is no display.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const std::string name = driver != nullptr ? driver : "";
  if ((name == "offscreen" || name == "dummy") && (chosen == nullptr || name != chosen)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY leads to a screen)";
    return false;
  }
  if (!s.screen.Open(s.title, reason)) return false;
  if (!s.message.empty() || !s.variantMark.empty()) s.UpdateTitle();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  s.videoReady = true;
  return true;
}

void SdlBackend::Present(const Framebuffer& frame) {
  Impl& s = *impl_;
  if (!s.screen.IsOpen()) return;
  s.screen.SetFrame(frame);
  s.screen.Render();
  s.lastActivity = SDL_GetTicks64();
}

uint64_t SdlBackend::Millis() { return impl_->clock.Now(SDL_GetTicks64()); }

TimeOfDay SdlBackend::Clock() { return TimeOfDayAt(impl_->dayStartMs + Millis()); }

void SdlBackend::Sleep(uint32_t ms) {
  Impl& s = *impl_;
  s.Act();
  s.Enter(keys_, true);
  s.sleptSincePoll = true;
  const uint64_t end = s.clock.Now(SDL_GetTicks64()) + ms;
  for (;;) {
    const uint64_t wait = s.clock.RealWait(end, SDL_GetTicks64());
    if (wait == 0) break;
    if (wait == ProgramClock::kForever) {
      s.Hold(keys_, false);
    } else {
      s.Pump(keys_, static_cast<uint32_t>(std::min<uint64_t>(wait, kPausedWaitMs)));
    }
  }
  s.clock.DelayEnded();
  s.clock.Returned(SDL_GetTicks64());
}

void SdlBackend::Drawing() {
  Impl& s = *impl_;
  if (!s.clock.StepsByDrawing() || Screen().changes == s.changesAtStep) return;
  s.clock.DrawingStop(SDL_GetTicks64());
  PresentIfChanged(false);
  s.Hold(keys_, false);
  s.clock.Returned(SDL_GetTicks64());
}

void SdlBackend::Poll(PollKind kind) {
  Impl& s = *impl_;
  s.Act();
  // A busy loop on the clock is no stop for a step; it only waits out a pause.
  s.Enter(keys_, kind != PollKind::Clock);
  s.Pump(keys_, 0);
  // Only a loop that polls back to back waits for an event: a poll between two delays (a blinking
  // prompt) must not stretch them.
  const uint64_t now = SDL_GetTicks64();
  // An unread click is news only for a pointer poll: a loop that polls the keyboard alone would
  // otherwise never wait again.
  const bool news = !keys_.empty() || (kind == PollKind::Pointer && s.input.PointerNews());
  if (!news && !s.sleptSincePoll && now - s.lastPoll <= kBackToBackMs) {
    const bool resting = kind != PollKind::Clock && now - s.lastActivity > kRestingAfterMs;
    s.Pump(keys_, resting ? kRestingWaitMs : kIdleWaitMs);
  }
  s.sleptSincePoll = false;
  s.lastPoll = SDL_GetTicks64();
  s.clock.Returned(s.lastPoll);
}

void SdlBackend::WaitForKey() {
  if (!impl_->videoReady) {
    // Keys come from the window; without one the program would wait for ever.
    std::cerr << "Graphics error: no window to read keys from\n";
    throw ProgramExit{1};
  }
  impl_->Act();
  impl_->Enter(keys_, true);
  while (keys_.empty()) {
    impl_->Pump(keys_, 100);
    // Keys typed in a pause reach the program once it runs again; a step ends at this wait.
    impl_->Hold(keys_, true);
    if (keys_.empty()) impl_->Act();
  }
  impl_->clock.Returned(SDL_GetTicks64());
}

bool SdlBackend::HasMouse() { return true; }

PointerState SdlBackend::ReadPointer() { return impl_->input.ReadPointer(); }

void SdlBackend::WarpPointer(int x, int y) {
  Impl& s = *impl_;
  s.input.MovePointer(x, y);
  s.screen.SetPointer(s.input.Pointer().x, s.input.Pointer().y);
  s.screen.WarpTo(s.input.Pointer().x, s.input.Pointer().y);
}

void SdlBackend::SetPointerVisible(bool visible) { impl_->screen.SetPointerVisible(visible); }

void SdlBackend::Tone(unsigned hz) {
  impl_->tone = hz;
  impl_->Sounding();
}

void SdlBackend::WriteConsole(std::string_view text, bool error) {
  (error ? std::cerr : std::cout) << text << std::flush;
}

std::string SdlBackend::ReadConsoleLine() {
  std::string line;
  std::getline(std::cin, line);
  return line;
}

void SdlBackend::SetSession(WindowSession* session) { impl_->session = session; }

void SdlBackend::ShowMessage(const std::string& text) {
  Impl& s = *impl_;
  const uint64_t now = SDL_GetTicks64();
  s.message = text;
  s.messageUntil = now + kMessageMs;
  s.noticeUntil = now + kNoticeMs;
  s.screen.SetNotice(text);
  if (!s.screen.IsOpen()) return;
  s.UpdateTitle();
  // At once: the program may be busy for a while next (a session being opened).
  s.screen.Render();
}

void SdlBackend::RestartClock() {
  Impl& s = *impl_;
  s.clock.Restart(SDL_GetTicks64());
  s.Sounding();
  if (s.screen.IsOpen()) s.UpdateTitle();
}

void SdlBackend::ShowVariant(uint32_t variant) {
  Impl& s = *impl_;
  s.variantMark = " - вариант " + std::to_string(variant);
  if (s.screen.IsOpen()) s.UpdateTitle();
}

void SdlBackend::KeepAnswering() {
  if (!impl_->videoReady) return;
  SDL_PumpEvents();
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) throw ProgramExit{0};
}

uint32_t SdlBackend::RandomSeed() { return impl_->variant; }

}  // namespace kit
