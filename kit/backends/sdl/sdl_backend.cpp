/*
 * Puts a program's picture, keys, pointer, tone and clock on one SDL window, with all state in a
 * single Impl. Present converts a frame into a texture and Render draws it scaled with the arrow
 * on top. Sleep, Poll and WaitForKey run Pump, which hands SDL's events to Handle; that fills
 * keys_ and updates the pointer, so a program that does none of the three sees no input.
 * OpenScreen must have succeeded before events are read. Closing the window leaves Pump as a
 * ProgramExit exception. The tone is made in a callback on SDL's audio thread, steered through an
 * atomic frequency.
 */
#include "common/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>

#include "common/argb_frame.h"
#include "common/keymap.h"

namespace kit {

namespace {

// The classic arrow pointer: '#' black outline, '.' white inside.
constexpr std::array<const char*, 16> kArrow = {
    "#",         "##",         "#.#",        "#..#",    "#...#",    "#....#",   "#.....#",   "#......#",
    "#.......#", "#........#", "#.....####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "      ##",
};

// The least time between redraws that just the arrow asks for, about 60 a second. A new frame from
// Present is drawn without regard to it.
constexpr uint32_t kFrameMs = 16;
// How long a poll with nothing pending waits for an event. Input ends the wait at once; the length
// only sets how often an idle polling loop wakes (two polls a pass at 4 ms cost 1.5% of a core).
constexpr uint32_t kIdleWaitMs = 10;
// Polls that follow each other within this time count as a loop that does nothing but poll; see
// Poll.
constexpr uint64_t kBackToBackMs = 2;

// Sets the alpha byte to opaque. In the arrow's texture, pixels that don't go through here stay 0
// and so transparent.
uint32_t Argb(uint32_t rgb) { return 0xFF000000u | rgb; }

}  // namespace

// Belongs to the thread that calls the backend, except for what AudioCallback touches on SDL's
// audio thread.
struct SdlBackend::Impl {
  std::string title;
  // Set near the end of OpenScreen, once the renderer and texture exist. Pump reads no events
  // before that, so Handle can't meet a half-built window.
  bool videoReady = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Texture* arrow = nullptr;
  bool fullscreen = true;
  std::vector<uint32_t> rgb = std::vector<uint32_t>(kScreenWidth * kScreenHeight, Argb(0));
  // Until the first Present the texture holds no defined picture, so Render leaves the window
  // black.
  bool haveFrame = false;
  // Where the picture lies, in renderer pixels. Each Render works it out anew, and the pointer is
  // mapped through the latest value, so that a click hits what is on show.
  SDL_Rect dest{0, 0, kScreenWidth, kScreenHeight};
  float pixelScale = 1.0f;  // renderer pixels per window unit (high-DPI screens)

  KeyTranslator keys;
  PointerState pointer;
  bool pointerVisible = false;
  bool overlayDirty = false;  // the pointer moved while shown, or was shown or hidden
  uint32_t lastRender = 0;

  SDL_AudioDeviceID audio = 0;
  bool audioFailed = false;
  // Written by Tone and read on the audio thread, hence atomic; 0 means silence.
  std::atomic<unsigned> toneHz{0};
  // Position within the wave's period, from 0 up to 1. It is kept between callbacks so that the
  // wave runs on without a click where two buffers meet.
  double phase = 0.0;
  int sampleRate = 48000;

  uint64_t start = SDL_GetTicks64();
  uint64_t lastPoll = 0;
  // Tells Poll that the program delayed since its last poll and so isn't spinning.
  bool sleptSincePoll = false;

  // Fits the picture into the output and centres it. With a 640x480 picture, 1920x1080 gives the
  // factor min(3, 2) = 2, so 1280x960 at (320, 60). An output of 600x480 gives the factor 0; the
  // width is then the tighter side, and the picture is 600x450 at (0, 15).
  void UpdateDest() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_GetWindowSize(window, &ww, &wh);
    pixelScale = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    // An integer factor where one fits, otherwise the largest picture that keeps the aspect.
    const int factor = std::min(ow / kScreenWidth, oh / kScreenHeight);
    int w = 0, h = 0;
    if (factor >= 1) {
      w = kScreenWidth * factor;
      h = kScreenHeight * factor;
    } else if (ow * kScreenHeight < oh * kScreenWidth) {
      // The comparison above is ow / kScreenWidth < oh / kScreenHeight multiplied out, so that
      // whole numbers suffice.
      w = ow;
      h = ow * kScreenHeight / kScreenWidth;
    } else {
      h = oh;
      w = oh * kScreenWidth / kScreenHeight;
    }
    dest = {(ow - w) / 2, (oh - h) / 2, w, h};
  }

  // Draws everything again each time, as SDL doesn't keep the back buffer's contents after a
  // present. The layout is updated first because the window may have changed size since the last
  // one.
  void Render() {
    if (renderer == nullptr) return;
    UpdateDest();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (haveFrame) SDL_RenderCopy(renderer, texture, nullptr, &dest);
    if (pointerVisible && arrow != nullptr) {
      // One factor serves both directions, since dest keeps the picture's aspect. At the factor 2
      // with dest at (320, 60), the pointer (100, 50) puts the arrow at (520, 160), 20 by 32
      // pixels large.
      const double scale = static_cast<double>(dest.w) / kScreenWidth;
      SDL_Rect r{dest.x + static_cast<int>(pointer.x * scale), dest.y + static_cast<int>(pointer.y * scale),
                 static_cast<int>(10 * scale + 0.5), static_cast<int>(16 * scale + 0.5)};
      SDL_RenderCopy(renderer, arrow, nullptr, &r);
    }
    SDL_RenderPresent(renderer);
    lastRender = SDL_GetTicks();
    overlayDirty = false;
  }

  // The rows of kArrow differ in length, so each is read up to its terminator and the rest of its
  // 10 pixels stays transparent. The tip is the top left pixel, which is why Render can place the
  // texture right at the pointer.
  void MakeArrow() {
    std::vector<uint32_t> px(10 * 16, 0);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; kArrow[static_cast<size_t>(y)][x] != '\0'; ++x) {
        const char c = kArrow[static_cast<size_t>(y)][x];
        if (c == '#') px[static_cast<size_t>(y * 10 + x)] = Argb(0x000000);
        if (c == '.') px[static_cast<size_t>(y * 10 + x)] = Argb(0xFFFFFF);
      }
    }
    arrow = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 10, 16);
    // Having no arrow isn't fatal: Render leaves it out.
    if (arrow == nullptr) return;
    SDL_SetTextureBlendMode(arrow, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(arrow, nullptr, px.data(), 10 * 4);
  }

  // Window position to screen pixel, clamped to the picture.
  void SetPointerFromWindow(int wx, int wy) {
    if (dest.w <= 0 || dest.h <= 0) return;
    // Events come in window units and dest is in renderer pixels, so pixelScale is applied first.
    // With dest (320, 60, 1280, 960) and a scale of 1, the window point (960, 540) becomes (640,
    // 480) in the picture and (320, 240) on the screen. Points in the black border land on the
    // nearest edge.
    const float rx = static_cast<float>(wx) * pixelScale - static_cast<float>(dest.x);
    const float ry = static_cast<float>(wy) * pixelScale - static_cast<float>(dest.y);
    pointer.x = std::clamp(static_cast<int>(rx * kScreenWidth / static_cast<float>(dest.w)), 0, kScreenWidth - 1);
    pointer.y = std::clamp(static_cast<int>(ry * kScreenHeight / static_cast<float>(dest.h)), 0, kScreenHeight - 1);
    if (pointerVisible) overlayDirty = true;
  }

  void ToggleFullscreen() {
    fullscreen = !fullscreen;
    if (fullscreen) {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window, 0);
      SDL_Rect usable{0, 0, 0, 0};
      SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable);
      // The largest whole multiple that leaves 40 units across and 80 down: a usable 1920x1040
      // gives min(2, 2) = 2. If the bounds can't be read, usable stays zero and the factor is 1.
      const int factor = std::max(1, std::min((usable.w - 40) / kScreenWidth, (usable.h - 80) / kScreenHeight));
      SDL_SetWindowSize(window, kScreenWidth * factor, kScreenHeight * factor);
      // Centring uses the window's size, so it comes after the resize.
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    Render();
  }

  // Takes SDL's state at the time of the call. Left and right are told apart for Ctrl and Shift,
  // while either Alt key counts as alt.
  static KeyModifiers Modifiers() {
    const SDL_Keymod m = SDL_GetModState();
    KeyModifiers k;
    k.leftCtrl = (m & KMOD_LCTRL) != 0;
    k.rightCtrl = (m & KMOD_RCTRL) != 0;
    k.leftShift = (m & KMOD_LSHIFT) != 0;
    k.rightShift = (m & KMOD_RSHIFT) != 0;
    k.alt = (m & KMOD_ALT) != 0;
    k.capsLock = (m & KMOD_CAPS) != 0;
    return k;
  }

  void Handle(const SDL_Event& e, std::deque<uint8_t>& queue) {
    std::vector<uint8_t> codes;
    switch (e.type) {
      case SDL_QUIT: throw ProgramExit{0};
      case SDL_KEYDOWN: {
        const SDL_Scancode sc = e.key.keysym.scancode;
        // Alt+Enter belongs to the window: it returns before the translator, so the program gets
        // no code for it. Repeats of a held key are swallowed too, or the window would flip back
        // and forth.
        if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
          if (e.key.repeat == 0) ToggleFullscreen();
          return;
        }
        keys.KeyDown(static_cast<uint16_t>(sc), Modifiers(), codes);
        break;
      }
      case SDL_TEXTINPUT: keys.TextInput(e.text.text, codes); break;
      case SDL_MOUSEMOTION: SetPointerFromWindow(e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Stays 0 for other buttons, and then neither setting nor clearing changes the state.
        unsigned bit = 0;
        if (e.button.button == SDL_BUTTON_LEFT) bit = 1;
        if (e.button.button == SDL_BUTTON_RIGHT) bit = 2;
        if (e.button.button == SDL_BUTTON_MIDDLE) bit = 4;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          pointer.buttons |= bit;
        } else {
          pointer.buttons &= ~bit;
        }
        // The position is taken from the button event too, so that it matches the click.
        SetPointerFromWindow(e.button.x, e.button.y);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramExit{0};
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Render();
        break;
      default: break;
    }
    queue.insert(queue.end(), codes.begin(), codes.end());
  }

  // Takes every pending event; waits up to waitMs for the first one when none is pending.
  void Pump(std::deque<uint8_t>& queue, uint32_t waitMs) {
    // Without a window there are no events to read, but a Sleep must still take its time.
    if (!videoReady) {
      if (waitMs > 0) SDL_Delay(waitMs);
      return;
    }
    SDL_Event e;
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(waitMs)) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
      // Emptying the queue before the redraw below turns a burst of mouse moves into a single one.
      // If the redraw isn't due yet, overlayDirty stays set for a later Pump.
      Handle(e, queue);
      got = SDL_PollEvent(&e) != 0;
    }
    if (overlayDirty && SDL_GetTicks() - lastRender >= kFrameMs) Render();
  }

  // Fills the buffer with a square wave. At 440 Hz and 48000 samples a second, phase grows by
  // about 0.0092 a sample, so a period takes some 109 samples, the first half high and the second
  // low. One subtraction is enough to wrap it while hz is below the sample rate.
  static void AudioCallback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Impl*>(user);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int samples = len / 2;
    // Read once a buffer, so a new tone starts with the next one: 512 samples at 48000 a second
    // are about 11 ms.
    const unsigned hz = self->toneHz.load();
    for (int i = 0; i < samples; ++i) {
      if (hz == 0) {
        out[i] = 0;
        continue;
      }
      self->phase += static_cast<double>(hz) / self->sampleRate;
      if (self->phase >= 1.0) self->phase -= 1.0;
      out[i] = static_cast<int16_t>(self->phase < 0.5 ? 3000 : -3000);
    }
  }

  // Runs at the first real tone, so a silent program opens no audio device. A failure is
  // remembered and not tried again.
  void OpenAudio() {
    if (audio != 0 || audioFailed) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audioFailed = true;
      return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Impl::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio == 0) {
      audioFailed = true;  // no audio device: the tone is silent and nothing else changes
      return;
    }
    // The device starts out paused, so sampleRate is in place before the callback first reads it.
    sampleRate = have.freq;
    SDL_PauseAudioDevice(audio, 0);
  }
};

SdlBackend::SdlBackend(std::string title) : impl_(std::make_unique<Impl>()) { impl_->title = std::move(title); }

// Audio goes first because its callback uses impl_. The textures go before their renderer, and the
// renderer before its window.
SdlBackend::~SdlBackend() {
  if (impl_->audio != 0) SDL_CloseAudioDevice(impl_->audio);
  if (impl_->arrow != nullptr) SDL_DestroyTexture(impl_->arrow);
  if (impl_->texture != nullptr) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer != nullptr) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window != nullptr) SDL_DestroyWindow(impl_->window);
  SDL_Quit();
}

bool SdlBackend::OpenScreen(std::string& reason) {
  Impl& s = *impl_;
  if (s.window != nullptr) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL falls back to drivers that show nothing; unless asked for, that means there is no display.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const std::string name = driver != nullptr ? driver : "";
  // A name the user set in SDL_VIDEODRIVER is accepted: "dummy" passes when the variable says
  // "dummy", and is refused when SDL fell back to it.
  if ((name == "offscreen" || name == "dummy") && (chosen == nullptr || name != chosen)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY leads to a screen)";
    return false;
  }
  // SDL reads this hint when a texture is created, so it has to come before the ones below.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The processor scales a 640x480 picture about as fast as a GL driver does here (3 ms a frame at
  // 1920x1080), and without loading GL the window shows its first picture in a third of the time
  // and the program needs a sixth of the memory. SDL_RENDER_DRIVER in the environment still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  s.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * 2,
                              kScreenHeight * 2, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window == nullptr) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // With the index -1, SDL tries the driver named in the hint before it goes by the flags, so this
  // call normally yields the software renderer despite its flag.
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (s.renderer == nullptr) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (s.renderer != nullptr) {
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                  kScreenHeight);
  }
  if (s.renderer == nullptr || s.texture == nullptr) {
    reason = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  s.MakeArrow();
  // The system's cursor is hidden because Render draws its own arrow in the picture.
  SDL_ShowCursor(SDL_DISABLE);
  // SDL sends SDL_TEXTINPUT, from which Handle takes typed characters, just while text input is
  // on.
  SDL_StartTextInput();
  s.videoReady = true;
  s.Render();
  return true;
}

void SdlBackend::Present(const Framebuffer& frame) {
  Impl& s = *impl_;
  if (s.texture == nullptr) return;
  FrameToArgb(frame, s.rgb.data());
  // The last argument is the length of a row in bytes, at 4 bytes a pixel.
  SDL_UpdateTexture(s.texture, nullptr, s.rgb.data(), kScreenWidth * 4);
  s.haveFrame = true;
  s.Render();
}

uint64_t SdlBackend::Millis() { return SDL_GetTicks64() - impl_->start; }

TimeOfDay SdlBackend::Clock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Seconds and hundredths come from the same reading, so they can't straddle a change of second.
  // 987 ms gives 98 hundredths.
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  TimeOfDay out;
  out.hour = static_cast<uint16_t>(local.tm_hour);
  out.minute = static_cast<uint16_t>(local.tm_min);
  out.second = static_cast<uint16_t>(local.tm_sec);
  out.hundredths = static_cast<uint16_t>(ms / 10);
  return out;
}

// Pump returns as soon as it has handled events, so the loop goes on until a deadline fixed at the
// start; typing doesn't shorten the delay. Sleep(0) reads no events.
void SdlBackend::Sleep(uint32_t ms) {
  impl_->sleptSincePoll = true;
  const uint64_t deadline = SDL_GetTicks64() + ms;
  for (;;) {
    const uint64_t now = SDL_GetTicks64();
    if (now >= deadline) break;
    impl_->Pump(keys_, static_cast<uint32_t>(deadline - now));
  }
}

void SdlBackend::Poll(PollKind) {
  Impl& s = *impl_;
  s.Pump(keys_, 0);
  // Only a loop that polls back to back waits for an event: a poll between two delays (a blinking
  // prompt) must not stretch them.
  const uint64_t now = SDL_GetTicks64();
  if (keys_.empty() && !s.sleptSincePoll && now - s.lastPoll <= kBackToBackMs) s.Pump(keys_, kIdleWaitMs);
  s.sleptSincePoll = false;
  // Taken after any wait, so the time spent waiting isn't counted as the program's own. If this
  // poll ends at 1010 and the next comes at 1011 with no key, that one waits again; at 1020 it
  // would not.
  s.lastPoll = SDL_GetTicks64();
}

// Leaves the key in keys_ and returns at once if one is there already. The wait is cut into 100 ms
// pieces so that an arrow still due to be drawn gets its turn in Pump.
void SdlBackend::WaitForKey() {
  if (!impl_->videoReady) {
    // Keys come from the window; without one the program would wait for ever.
    std::cerr << "Graphics error: no window to read keys from\n";
    throw ProgramExit{1};
  }
  while (keys_.empty()) impl_->Pump(keys_, 100);
}

bool SdlBackend::HasMouse() { return true; }

// Gives the state as of the last events handled or the last warp; it reads no events itself.
PointerState SdlBackend::ReadPointer() { return impl_->pointer; }

void SdlBackend::WarpPointer(int x, int y) {
  Impl& s = *impl_;
  s.pointer.x = std::clamp(x, 0, kScreenWidth - 1);
  s.pointer.y = std::clamp(y, 0, kScreenHeight - 1);
  // The system's mouse is moved just while the window has the input focus, so that it isn't pulled
  // away from another program. The program's own pointer has moved either way.
  if (s.window != nullptr && s.dest.w > 0 && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS)) {
    const float wx =
        (static_cast<float>(s.dest.x) + static_cast<float>(s.pointer.x) * s.dest.w / kScreenWidth) / s.pixelScale;
    const float wy =
        (static_cast<float>(s.dest.y) + static_cast<float>(s.pointer.y) * s.dest.h / kScreenHeight) / s.pixelScale;
    SDL_WarpMouseInWindow(s.window, static_cast<int>(wx), static_cast<int>(wy));
  }
  if (s.pointerVisible) s.overlayDirty = true;
}

void SdlBackend::SetPointerVisible(bool visible) {
  Impl& s = *impl_;
  if (s.pointerVisible == visible) return;
  s.pointerVisible = visible;
  // Nothing is drawn here: the arrow appears or goes with the next Pump that finds a redraw due,
  // or with the next frame.
  s.overlayDirty = true;
}

void SdlBackend::Tone(unsigned hz) {
  Impl& s = *impl_;
  // Tone(0) doesn't open the device. If opening fails, the frequency is stored with no one to read
  // it.
  if (hz != 0) s.OpenAudio();
  s.toneHz.store(hz);
}

void SdlBackend::WriteConsole(std::string_view text, bool error) {
  (error ? std::cerr : std::cout) << text << std::flush;
}

// At the end of the input the line comes back empty, just like a blank one. Window events wait
// while this blocks.
std::string SdlBackend::ReadConsoleLine() {
  std::string line;
  std::getline(std::cin, line);
  return line;
}

uint32_t SdlBackend::RandomSeed() {
  // The counter differs between starts within one second, which the time alone would not.
  return static_cast<uint32_t>(SDL_GetPerformanceCounter() ^ static_cast<uint64_t>(std::time(nullptr)));
}

}  // namespace kit
