#include "kit/platforms/web/web_backend.h"

#include <emscripten.h>

#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include <emscripten/html5.h>

#include "kit/backends/program_clock.h"
#include "kit/platforms/web/web_keyboard.h"
#include "kit/platforms/web/web_picture.h"
#include "kit/platforms/web/web_pointer.h"
#include "kit/platforms/web/web_session.h"
#include "kit/session/variant.h"
#include "kit/state/kit_state.h"

// The page side lives in web/page.js as the object KitPage; these are the calls into it, in
// JavaScript, which the C++ formatter must leave as written.
// clang-format off
EM_JS(int, kit_web_has_canvas, (), { return KitPage.hasCanvas() ? 1 : 0; });
EM_JS(void, kit_web_pointer_visible, (int visible), { KitPage.setPointerVisible(visible !== 0); });
EM_JS(void, kit_web_tone, (unsigned hz), { KitPage.tone(hz); });
EM_JS(void, kit_web_console, (const char* text, int error), { KitPage.console(UTF8ToString(text), error !== 0); });
EM_JS(void, kit_web_ended, (int code), { KitPage.ended(code); });
EM_JS(int, kit_web_hidden, (), { return KitPage.hidden() ? 1 : 0; });
EM_JS(void, kit_web_wake, (), {
  if (KitPage.wake) KitPage.wake();
});
// The page may fix the variant (?variant=N) so that a class, or a run, can be repeated; else one
// from 1 to most is drawn.
EM_JS(double, kit_web_random, (int most), {
  if (KitPage.seed !== null) return KitPage.seed;
  return 1 + Math.floor(Math.random() * most);
});
EM_JS(void, kit_web_local_time, (int* out), {
  const d = new Date();
  HEAP32[out >> 2] = d.getHours();
  HEAP32[(out >> 2) + 1] = d.getMinutes();
  HEAP32[(out >> 2) + 2] = d.getSeconds();
  HEAP32[(out >> 2) + 3] = Math.floor(d.getMilliseconds() / 10);
});
// Waits until ms have passed (none: for ever) or input arrived, whichever is first. The page
// keeps what the program waits for (0 a key, 1 a poll's news, 2 the clock) for whoever watches.
EM_ASYNC_JS(void, kit_web_wait_input, (int ms, int kind), {
  KitPage.waitKind = ["key", "poll", "clock"][kind];
  KitPage.waits++;
  await new Promise(function(resolve) {
    let timer = 0;
    const finish = function() {
      if (KitPage.wake !== finish) return;
      KitPage.wake = null;
      if (timer) clearTimeout(timer);
      resolve();
    };
    KitPage.wake = finish;
    if (ms >= 0) timer = setTimeout(finish, ms);
  });
});
// The program's clock is in the teacher's hand through the bar (web/time.js, the object KitTime):
// a wait for the program's time ends after ms (none: for ever) or when the clock is changed.
EM_ASYNC_JS(void, kit_web_time_wait, (int ms), {
  if (typeof KitTime !== 'undefined') {
    await KitTime.wait(ms);
  } else {
    await new Promise(function(resolve) { setTimeout(resolve, Math.max(ms, 0)); });
  }
});
EM_JS(void, kit_web_time_changed, (const char* label, int paused), {
  if (typeof KitTime !== 'undefined') KitTime.changed(UTF8ToString(label), paused !== 0);
});
// clang-format on

namespace kit {

namespace {

// A poll with nothing to do waits this long, or less when input comes (input wakes it at once).
// Soon after the last input or picture, and whenever the program asks the clock, it waits little,
// so that a loop that times itself keeps its pace; later longer, so that a page sitting in a menu
// costs next to nothing (every wake of a page costs the browser far more than the poll itself).
constexpr int kIdleWaitMs = 4;
constexpr int kRestingWaitMs = 100;
constexpr double kRestingAfterMs = 500;
// A hidden page shows nothing and gets no input; the browser itself wakes it about once a second.
constexpr int kHiddenWaitMs = 1000;

uint64_t RealMs() { return static_cast<uint64_t>(emscripten_get_now()); }

// The page's time of day now, in milliseconds after midnight.
uint64_t PageTimeOfDayMs() {
  std::array<int, 4> t{};
  kit_web_local_time(t.data());
  return ((static_cast<uint64_t>(t[0]) * 60 + static_cast<uint64_t>(t[1])) * 60 + static_cast<uint64_t>(t[2])) * 1000 +
         static_cast<uint64_t>(t[3]) * 10;
}

}  // namespace

struct WebBackend::Impl {
  std::string canvas;
  bool open = false;
  WebPicture picture;
  WebKeyboard keyboard;
  WebPointer pointer;
  bool pointerVisible = false;

  // The program's time, and the time of day it started at.
  ProgramClock clock{RealMs()};
  uint64_t dayStartMs = PageTimeOfDayMs();
  unsigned tone = 0;                           // the program's tone; silent while its clock stands
  uint32_t changesAtStep = 0;                  // the picture's changes when the step under way began
  double lastActivity = emscripten_get_now();  // the last input or picture
  bool sleptSincePoll = false;                 // a Delay gave the browser its turn since the last poll

  void Sounding() { kit_web_tone(clock.Stopped() ? 0 : tone); }

  // The bar's controls: 0 slower, 1 faster, 2 pause, 3 step.
  void Control(int control) {
    const uint64_t now = RealMs();
    switch (control) {
      case 0: clock.Slower(now); break;
      case 1: clock.Faster(now); break;
      case 2: clock.TogglePause(now); break;
      default:
        clock.Step(now);
        changesAtStep = Screen().changes;
        break;
    }
    Sounding();
    kit_web_time_changed(clock.Label().c_str(), clock.Paused() ? 1 : 0);
  }

  // The program calls: the work it did since it came back is slowed as its delays are, and it may
  // be stopped here (Hold).
  void Enter(bool stopPoint) {
    const uint64_t workEnd = clock.WorkEnd(RealMs());
    for (uint64_t wait = 0; (wait = clock.RealWait(workEnd, RealMs())) != 0 && wait != ProgramClock::kForever;) {
      kit_web_time_wait(static_cast<int>(wait));
    }
    Hold(stopPoint);
  }

  // Where the program may be stopped: at the start of a delay or a wait for input, where a step
  // ends (stopPoint), and in the middle of a delay. The input that comes meanwhile waits for it.
  void Hold(bool stopPoint) {
    if (stopPoint) clock.StopPoint(RealMs());
    if (!clock.Stopped()) return;
    Sounding();
    while (clock.Stopped()) kit_web_time_wait(-1);
    Sounding();
  }

  // Input for the program: remembered as activity, and it wakes a waiting poll.
  void Arrived() {
    lastActivity = emscripten_get_now();
    kit_web_wake();
  }

  static Impl& Of(void* user) { return *static_cast<Impl*>(user); }
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    Impl& self = Of(user);
    self.lastActivity = emscripten_get_now();
    if (!self.keyboard.KeyDown(*e)) return EM_FALSE;
    self.Arrived();
    return EM_TRUE;
  }
  static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
    Of(user).keyboard.KeyUp(*e);
    return EM_FALSE;
  }
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    Of(user).keyboard.LostFocus();
    return EM_FALSE;
  }
  static EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
    if (Of(user).pointer.MouseDown(*e)) Of(user).Arrived();
    return EM_TRUE;
  }
  static EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* user) {
    if (Of(user).pointer.MouseUp(*e)) Of(user).Arrived();
    return EM_FALSE;
  }
  static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
    if (Of(user).pointer.MouseMove(*e)) Of(user).Arrived();
    return EM_FALSE;
  }
  // The page neither scrolls, zooms nor makes up mouse events from a finger on the canvas.
  static EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* user) {
    if (Of(user).pointer.TouchStart(*e)) Of(user).Arrived();
    return EM_TRUE;
  }
  static EM_BOOL OnTouchMove(int, const EmscriptenTouchEvent* e, void* user) {
    if (Of(user).pointer.TouchMove(*e)) Of(user).Arrived();
    return EM_TRUE;
  }
  static EM_BOOL OnTouchEnd(int type, const EmscriptenTouchEvent* e, void* user) {
    if (Of(user).pointer.TouchEnd(*e, type != EMSCRIPTEN_EVENT_TOUCHEND)) Of(user).Arrived();
    return EM_TRUE;
  }

  void Listen(bool on) {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    void* user = on ? this : nullptr;
    emscripten_set_keydown_callback(win, user, EM_TRUE, on ? &Impl::OnKeyDown : nullptr);
    emscripten_set_keyup_callback(win, user, EM_TRUE, on ? &Impl::OnKeyUp : nullptr);
    emscripten_set_blur_callback(win, user, EM_TRUE, on ? &Impl::OnBlur : nullptr);
    emscripten_set_mousedown_callback(canvas.c_str(), user, EM_TRUE, on ? &Impl::OnMouseDown : nullptr);
    emscripten_set_mouseup_callback(win, user, EM_TRUE, on ? &Impl::OnMouseUp : nullptr);
    emscripten_set_mousemove_callback(win, user, EM_TRUE, on ? &Impl::OnMouseMove : nullptr);
    const char* c = canvas.c_str();
    emscripten_set_touchstart_callback(c, user, EM_TRUE, on ? &Impl::OnTouchStart : nullptr);
    emscripten_set_touchmove_callback(c, user, EM_TRUE, on ? &Impl::OnTouchMove : nullptr);
    emscripten_set_touchend_callback(c, user, EM_TRUE, on ? &Impl::OnTouchEnd : nullptr);
    emscripten_set_touchcancel_callback(c, user, EM_TRUE, on ? &Impl::OnTouchEnd : nullptr);
  }
};

namespace {
WebBackend::Impl* g_page = nullptr;  // the page's backend, for the bar's controls
}  // namespace

WebBackend::WebBackend(std::string canvasSelector) : impl_(std::make_unique<Impl>()) {
  impl_->canvas = std::move(canvasSelector);
  g_page = impl_.get();
  kit_web_pointer_visible(0);  // the driver starts with the pointer hidden
}

WebBackend::~WebBackend() {
  g_page = nullptr;
  if (impl_->open) impl_->Listen(false);
  kit_web_tone(0);
}

bool WebBackend::OpenScreen(std::string& reason) {
  Impl& s = *impl_;
  if (s.open) return true;
  if (kit_web_has_canvas() == 0) {
    reason = "no canvas on the page";
    return false;
  }
  s.Listen(true);
  s.open = true;
  return true;
}

void WebBackend::TakePending() { impl_->keyboard.TakeInto(keys_); }

void WebBackend::Present(const Framebuffer& frame) {
  Impl& s = *impl_;
  if (s.open && s.picture.Show(frame)) s.lastActivity = emscripten_get_now();
}

uint64_t WebBackend::Millis() { return impl_->clock.Now(RealMs()); }

TimeOfDay WebBackend::Clock() { return TimeOfDayAt(impl_->dayStartMs + Millis()); }

void WebBackend::Sleep(uint32_t ms) {
  Impl& s = *impl_;
  s.Enter(true);
  if (ms == 0) emscripten_sleep(0);  // the browser's turn all the same
  const uint64_t end = s.clock.Now(RealMs()) + ms;
  for (;;) {
    const uint64_t wait = s.clock.RealWait(end, RealMs());
    if (wait == 0) break;
    if (wait == ProgramClock::kForever) {
      s.Hold(false);
    } else {
      kit_web_time_wait(static_cast<int>(wait));
    }
  }
  s.sleptSincePoll = true;
  TakePending();
  s.clock.DelayEnded();
  s.clock.Returned(RealMs());
}

void WebBackend::Drawing() {
  Impl& s = *impl_;
  if (!s.clock.StepsByDrawing() || Screen().changes == s.changesAtStep) return;
  s.clock.DrawingStop(RealMs());
  PresentIfChanged(false);
  s.Hold(false);
  TakePending();
  s.clock.Returned(RealMs());
}

void WebBackend::Poll(PollKind kind) {
  Impl& s = *impl_;
  // A busy loop on the clock is no stop for a step; it only waits out a pause.
  s.Enter(kind != PollKind::Clock);
  TakePending();
  // Only news for this kind of poll cuts the idle wait short of its turn.
  const bool news = kind == PollKind::Pointer ? s.pointer.Moved() : !keys_.empty();
  // A poll right after a delay has just given the browser its turn; waiting again would stretch the
  // program's own timing (a prompt that blinks every 50 ms).
  const bool justSlept = std::exchange(s.sleptSincePoll, false);
  if (!news && !justSlept) {
    const bool resting = kind != PollKind::Clock && emscripten_get_now() - s.lastActivity > kRestingAfterMs;
    int wait = resting ? kRestingWaitMs : kIdleWaitMs;
    if (kit_web_hidden() != 0) wait = kHiddenWaitMs;  // showing it again wakes the poll at once
    kit_web_wait_input(wait, kind == PollKind::Clock ? 2 : 1);
    TakePending();
  }
  s.clock.Returned(RealMs());
}

void WebBackend::WaitForKey() {
  impl_->Enter(true);
  TakePending();
  while (keys_.empty()) {
    kit_web_wait_input(-1, 0);
    // Keys typed in a pause reach the program once it runs again; a step ends at this wait.
    impl_->Hold(true);
    TakePending();
  }
  impl_->clock.Returned(RealMs());
}

bool WebBackend::HasMouse() { return true; }

PointerState WebBackend::ReadPointer() { return impl_->pointer.Read(); }

// A page cannot move the system's pointer; the driver reports this place until the next move.
void WebBackend::WarpPointer(int x, int y) { impl_->pointer.Warp(x, y); }

void WebBackend::SetPointerVisible(bool visible) {
  Impl& s = *impl_;
  if (s.pointerVisible == visible) return;
  s.pointerVisible = visible;
  kit_web_pointer_visible(visible ? 1 : 0);
}

void WebBackend::Tone(unsigned hz) {
  impl_->tone = hz;
  impl_->Sounding();
}

void WebBackend::WriteConsole(std::string_view text, bool error) {
  const std::string copy(text);
  kit_web_console(copy.c_str(), error ? 1 : 0);
}

// A page has no console to type into; the one program that asks does so only to pause.
std::string WebBackend::ReadConsoleLine() { return {}; }

uint32_t WebBackend::RandomSeed() {
  return static_cast<uint32_t>(static_cast<int64_t>(kit_web_random(static_cast<int>(session::kMaxDrawnVariant))));
}

int RunWebProgram(const std::function<void()>& body) {
  int code = 1;
  {
    WebBackend backend("#screen");
    try {
      code = RunSessionForPage(backend, body);
    } catch (const std::exception& e) {
      // The page is all the user sees: say there what went wrong.
      backend.WriteConsole(std::string("Внутренняя ошибка: ") + e.what() + "\n", true);
    }
  }
  kit_web_ended(code);
  return code;
}

}  // namespace kit

// A button of the bar: 0 slower, 1 faster, 2 pause or on again, 3 a step.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_time(int control) {
  if (kit::g_page != nullptr) kit::g_page->Control(control);
}
