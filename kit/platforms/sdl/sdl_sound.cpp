/*
 * Plays a square wave from SDL's audio callback, which runs apart from the caller and reads the
 * wanted pitch from an atomic once per buffer.
 */
#include "kit/platforms/sdl/sdl_sound.h"

#include <cstdint>

namespace kit::sdl {

Sound::~Sound() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void Sound::Tone(unsigned hz) {
  if (hz != 0) Open();
  hz_.store(hz);
}

void Sound::Callback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<Sound*>(user);
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int samples = len / 2;
  const unsigned hz = self->hz_.load();
  for (int i = 0; i < samples; ++i) {
    if (hz == 0) {
      out[i] = 0;
      continue;
    }
    // The phase is the part of a wave already played: at 48000 samples a second, 480 Hz adds 0.01
    // a sample.
    self->phase_ += static_cast<double>(hz) / self->sampleRate_;
    if (self->phase_ >= 1.0) self->phase_ -= 1.0;
    out[i] = static_cast<int16_t>(self->phase_ < 0.5 ? 3000 : -3000);
  }
}

void Sound::Open() {
  // A failure is remembered, so later tones do not try again.
  if (device_ != 0 || failed_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failed_ = true;
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Sound::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    failed_ = true;
    return;
  }
  // Set while the device is still paused, because the callback divides by it.
  sampleRate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
}

}  // namespace kit::sdl
