#pragma once
// The speaker: a square wave on the default audio device, opened at the first tone. With no audio
// device the tone is silent and nothing else changes.

#include <SDL.h>

#include <atomic>

namespace kit::sdl {

class Sound {
 public:
  Sound() = default;
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // A square wave of hz; 0 silences it.
  void Tone(unsigned hz);

 private:
  static void Callback(void* user, Uint8* stream, int len);
  void Open();

  SDL_AudioDeviceID device_ = 0;
  bool failed_ = false;
  std::atomic<unsigned> hz_{0};
  double phase_ = 0.0;
  int sampleRate_ = 48000;
};

}  // namespace kit::sdl
