#include "kit/platforms/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>

#include "kit/backends/clock_loop.h"
#include "kit/platforms/sdl/sdl_input.h"
#include "kit/platforms/sdl/sdl_presentation.h"
#include "kit/platforms/sdl/sdl_sound.h"
#include "kit/platforms/sdl/task_target.h"
#include "kit/platforms/sdl/window_title.h"
#include "kit/state/kit_state.h"

namespace kit {

namespace {
// A poll with nothing to read waits for an event; see IdleWaits.
constexpr IdleWaits kIdleWaits{.shortMs = 10, .restingMs = 50, .backToBackMs = 2};
// A message stays in the title longer than over the picture, where it hides part of it.
constexpr uint64_t kMessageMs = 6000;
constexpr uint64_t kNoticeMs = 3000;
// While the program's clock stands, or a delay goes on, the window wakes this often to look at its
// notice and message; while the program waits for a key, this often.
constexpr uint64_t kLongestWaitMs = 250;
constexpr uint64_t kKeyWaitMs = 100;
}  // namespace

struct SdlBackend::Impl final : ClockDriver {
  Impl(SdlBackend& backend, bool integerScale) : owner(backend), screen(integerScale) {}

  SdlBackend& owner;
  sdl::WindowTitle title;
  uint32_t variant = 0;
  bool videoReady = false;
  sdl::Presentation screen;
  sdl::Input input;
  sdl::Sound sound;
  WindowSession* session = nullptr;
  struct Request {
    sdl::WindowRequest kind;
    std::string path;  // of a dropped file
  };
  std::deque<Request> requests;
  uint64_t messageUntil = 0;
  uint64_t noticeUntil = 0;  // 0: no notice shown

  ClockLoop loop{*this, kIdleWaits, LocalTimeOfDayMs()};

  uint64_t RealMs() override { return SDL_GetTicks64(); }

  // While the program waits for a key with none come, or its clock stands, the session's requests
  // are acted on at once.
  void Wait(uint64_t ms, Waiting why) override {
    Pump(static_cast<uint32_t>(std::min(ms, why == Waiting::kKey ? kKeyWaitMs : kLongestWaitMs)));
    if (why == Waiting::kResume || (why == Waiting::kKey && owner.keys_.empty())) Act();
  }

  // An unread click is news only for a pointer poll: a loop that polls the keyboard alone would
  // otherwise never wait again.
  bool News(PollKind kind) override {
    return !owner.keys_.empty() || (kind == PollKind::Pointer && input.PointerNews());
  }

  // A change of speed or pause is told for a moment; a pause stays marked in the picture's corner
  // too, for full screen hides the title.
  void ShowClock(const ProgramClock& clock, ClockShown why) override {
    screen.SetMark(clock.Paused() ? clock.Label() : std::string());
    if (why == ClockShown::kStepped || !screen.IsOpen()) return;
    UpdateTitle();
    if (why == ClockShown::kChanged) owner.ShowMessage(clock.Notice());
  }

  void Sound(unsigned hz) override { sound.Tone(hz); }

  void Handle(const SDL_Event& e) {
    const sdl::WindowRequest request = input.Handle(e, screen.Placement(), owner.keys_);
    // The target shown over the picture goes at the next key, which the program gets as usual.
    if (screen.TargetOver() && request != sdl::WindowRequest::ShowTarget && IsKey(e)) screen.SetTargetOver(false);
    switch (request) {
      case sdl::WindowRequest::Close: throw ProgramExit{0};
      case sdl::WindowRequest::ToggleFullscreen: screen.ToggleFullscreen(); break;
      case sdl::WindowRequest::Redraw:
        screen.WindowChanged();
        screen.RenderWhole();
        break;
      case sdl::WindowRequest::Moved: screen.WindowChanged(); break;
      case sdl::WindowRequest::Save:
      case sdl::WindowRequest::Reopen: requests.push_back({request, {}}); break;
      case sdl::WindowRequest::Open: Dropped(); break;
      case sdl::WindowRequest::Slower: loop.Control(ClockControl::kSlower, Screen().changes); break;
      case sdl::WindowRequest::Faster: loop.Control(ClockControl::kFaster, Screen().changes); break;
      case sdl::WindowRequest::Pause: loop.Control(ClockControl::kPause, Screen().changes); break;
      case sdl::WindowRequest::Step: loop.Control(ClockControl::kStep, Screen().changes); break;
      case sdl::WindowRequest::ShowTarget:
        // Where the margin shows it there is nothing more to show.
        if (screen.HasTarget()) screen.SetTargetOver(!screen.TargetOver() && !screen.TargetBeside());
        break;
      case sdl::WindowRequest::None: break;
    }
    screen.SetPointer(input.Pointer().x, input.Pointer().y);
    if (input.Russian() != title.russian) {
      title.russian = input.Russian();
      UpdateTitle();
    }
    loop.Active();
  }

  // A key pressed, not a modifier alone nor a held one repeated.
  static bool IsKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
           (e.key.keysym.scancode < SDL_SCANCODE_LCTRL || e.key.keysym.scancode > SDL_SCANCODE_RGUI);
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
  // program waits for a key with none come or is held in a pause.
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

  // A notice over the picture for kNoticeMs, shown at once: the program may be busy for a while
  // next (a session being opened).
  void Notice(const std::string& text) {
    noticeUntil = SDL_GetTicks64() + kNoticeMs;
    screen.SetNotice(text);
    if (screen.IsOpen()) screen.Render();
  }

  void UpdateTitle() { screen.SetTitle(title.Text(loop.Clock().Label())); }

  // Takes every pending event; waits up to waitMs for the first one when none is pending.
  void Pump(uint32_t waitMs) {
    if (!videoReady) {
      if (waitMs > 0) SDL_Delay(waitMs);
      return;
    }
    SDL_Event e;
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(waitMs)) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
      Handle(e);
      got = SDL_PollEvent(&e) != 0;
    }
    const uint64_t now = SDL_GetTicks64();
    if (noticeUntil != 0 && now >= noticeUntil) {
      noticeUntil = 0;
      screen.SetNotice({});
    }
    if (!title.message.empty() && now >= messageUntil) {
      title.message.clear();
      UpdateTitle();
    }
    screen.RenderIfDue();
  }
};

SdlBackend::SdlBackend(std::string title, WindowOptions options)
    : impl_(std::make_unique<Impl>(*this, options.integerScale)) {
  impl_->title.program = std::move(title);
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
  if (!s.screen.Open(s.title.program, reason)) return false;
  if (s.title.HasMore()) s.UpdateTitle();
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
  s.loop.Active();
}

uint64_t SdlBackend::Millis() { return impl_->loop.Millis(); }

TimeOfDay SdlBackend::Clock() { return impl_->loop.DayTime(); }

void SdlBackend::Sleep(uint32_t ms) {
  impl_->Act();
  impl_->loop.Sleep(ms);
}

void SdlBackend::Drawing() {
  impl_->loop.Drawing(Screen().changes, [] { PresentIfChanged(false); });
}

void SdlBackend::Poll(PollKind kind) {
  impl_->Act();
  impl_->loop.Poll(kind);
}

void SdlBackend::WaitForKey() {
  if (!impl_->videoReady) {
    // Keys come from the window; without one the program would wait for ever.
    std::cerr << "Graphics error: no window to read keys from\n";
    throw ProgramExit{1};
  }
  impl_->Act();
  impl_->loop.WaitForKey();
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

void SdlBackend::Tone(unsigned hz) { impl_->loop.Tone(hz); }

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
  s.title.message = text;
  s.messageUntil = SDL_GetTicks64() + kMessageMs;
  if (s.screen.IsOpen()) s.UpdateTitle();
  s.Notice(text);
}

void SdlBackend::RestartClock() { impl_->loop.Restart(); }

void SdlBackend::ShowVariant(uint32_t variant) {
  Impl& s = *impl_;
  s.title.variant = sdl::VariantWords(variant);
  s.title.task = 0;  // a new session, with no task yet
  if (s.screen.IsOpen()) s.UpdateTitle();
  // Full screen hides the title: the start says it over the picture too.
  s.Notice(s.title.variant);
}

void SdlBackend::ShowTask(int number) {
  Impl& s = *impl_;
  if (number == s.title.task) return;
  s.title.task = number;
  if (s.screen.IsOpen()) s.UpdateTitle();
}

void SdlBackend::SetTaskTarget(const Framebuffer& screen, const PictureRect& field, const std::string& label) {
  impl_->screen.SetTarget(std::make_shared<const sdl::TargetSource>(sdl::MakeTargetSource(screen, field, label)));
}

void SdlBackend::ClearTaskTarget() { impl_->screen.SetTarget(nullptr); }

void SdlBackend::KeepAnswering() {
  if (!impl_->videoReady) return;
  SDL_PumpEvents();
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) throw ProgramExit{0};
}

uint32_t SdlBackend::RandomSeed() { return impl_->variant; }

}  // namespace kit
