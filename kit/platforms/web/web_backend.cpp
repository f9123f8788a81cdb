#include "kit/platforms/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <climits>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <emscripten/html5.h>

#include "kit/backends/clock_loop.h"
#include "kit/platforms/web/web_keyboard.h"
#include "kit/platforms/web/web_picture.h"
#include "kit/platforms/web/web_pointer.h"
#include "kit/platforms/web/web_result.h"
#include "kit/platforms/web/web_session.h"
#include "kit/platforms/web/web_variant.h"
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

// A poll with nothing to read waits for an event (see IdleWaits), every one of them: the browser
// must have its turn. At rest it waits long: every wake of a page costs the browser far more than
// the poll itself.
constexpr IdleWaits kIdleWaits{.shortMs = 4, .restingMs = 100};
// A hidden page shows nothing and gets no input; the browser itself wakes it about once a second.
constexpr int kHiddenWaitMs = 1000;

// The page's time of day now, in milliseconds after midnight.
uint64_t PageTimeOfDayMs() {
  std::array<int, 4> t{};
  kit_web_local_time(t.data());
  return ((static_cast<uint64_t>(t[0]) * 60 + static_cast<uint64_t>(t[1])) * 60 + static_cast<uint64_t>(t[2])) * 1000 +
         static_cast<uint64_t>(t[3]) * 10;
}

}  // namespace

struct WebBackend::Impl final : ClockDriver {
  explicit Impl(WebBackend& backend) : owner(backend) {}

  WebBackend& owner;
  std::string canvas;
  bool open = false;
  WebPicture picture;
  WebKeyboard keyboard;
  WebPointer pointer;
  bool pointerVisible = false;
  ClockLoop loop{*this, kIdleWaits, PageTimeOfDayMs()};

  uint64_t RealMs() override { return static_cast<uint64_t>(emscripten_get_now()); }

  // The page keeps what the program waits for: 0 a key, 1 a poll's news, 2 the clock.
  void Wait(uint64_t ms, Waiting why) override {
    const int limit = ms == ProgramClock::kForever ? -1 : static_cast<int>(std::min<uint64_t>(ms, INT_MAX));
    if (why == Waiting::kTime || why == Waiting::kResume) {
      kit_web_time_wait(limit);
    } else if (ms > 0) {
      // Showing a hidden page again wakes its poll at once.
      const bool hidden = why != Waiting::kKey && kit_web_hidden() != 0;
      kit_web_wait_input(hidden ? kHiddenWaitMs : limit, why == Waiting::kKey ? 0 : why == Waiting::kPoll ? 1 : 2);
    }
    keyboard.TakeInto(owner.keys_);
  }

  // Only news for this kind of poll cuts the idle wait short of its turn.
  bool News(PollKind kind) override { return kind == PollKind::Pointer ? pointer.Moved() : !owner.keys_.empty(); }

  void ShowClock(const ProgramClock& clock, ClockShown) override {
    kit_web_time_changed(clock.Label().c_str(), clock.Paused() ? 1 : 0);
  }

  void Sound(unsigned hz) override { kit_web_tone(hz); }

  // Input for the program: remembered as activity, and it wakes a waiting poll.
  void Arrived() {
    loop.Active();
    kit_web_wake();
  }

  static Impl& Of(void* user) { return *static_cast<Impl*>(user); }
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    Impl& self = Of(user);
    self.loop.Active();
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

WebBackend::WebBackend(std::string canvasSelector) : impl_(std::make_unique<Impl>(*this)) {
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

void WebBackend::Present(const Framebuffer& frame) {
  Impl& s = *impl_;
  if (s.open && s.picture.Show(frame)) s.loop.Active();
}

uint64_t WebBackend::Millis() { return impl_->loop.Millis(); }

TimeOfDay WebBackend::Clock() { return impl_->loop.DayTime(); }

void WebBackend::Sleep(uint32_t ms) { impl_->loop.Sleep(ms); }

void WebBackend::Drawing() {
  impl_->loop.Drawing(Screen().changes, [] { PresentIfChanged(false); });
}

void WebBackend::Poll(PollKind kind) { impl_->loop.Poll(kind); }

void WebBackend::WaitForKey() { impl_->loop.WaitForKey(); }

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

void WebBackend::Tone(unsigned hz) { impl_->loop.Tone(hz); }

void WebBackend::WriteConsole(std::string_view text, bool error) {
  const std::string copy(text);
  kit_web_console(copy.c_str(), error ? 1 : 0);
}

// A page has no console to type into; the one program that asks does so only to pause.
std::string WebBackend::ReadConsoleLine() { return {}; }

uint32_t WebBackend::RandomSeed() { return PageVariant(); }

void WebBackend::ShowTask(int number) { ShowPageTask(number); }

void WebBackend::Report(const Verdict& verdict) { ReportPageVerdict(verdict); }

int RunWebProgram(const std::function<void()>& body) {
  int code = 1;
  {
    WebBackend backend("#screen");
    try {
      code = RunSessionForPage(backend, body);
    } catch (const std::exception& e) {
      // The page is all the user sees: say there what went wrong.
      backend.WriteConsole(std::string("Внутренняя ошибка: ") + e.what() + "\n", true);
    } catch (...) {
      // Whatever else escaped the program ends it too: the page must not wait for an end never told.
      backend.WriteConsole("Внутренняя ошибка.\n", true);
    }
  }
  kit_web_ended(code);
  return code;
}

}  // namespace kit

// A button of the bar: 0 slower, 1 faster, 2 pause or on again, 3 a step.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_time(int control) {
  if (kit::g_page == nullptr || control < 0 || control > 3) return;
  kit::g_page->loop.Control(static_cast<kit::ClockControl>(control), kit::Screen().changes);
}
