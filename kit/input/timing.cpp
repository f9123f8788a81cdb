#include "kit/input/timing.h"

#include "kit/state/kit_state.h"

namespace kit {

void Delay(unsigned ms) {
  PresentIfChanged(false);
  CurrentBackend().Sleep(ms);
}

void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths) {
  PresentIfChanged(true);
  Backend& backend = CurrentBackend();
  backend.Poll(PollKind::Clock);
  const TimeOfDay t = backend.Clock();
  hour = t.hour;
  minute = t.minute;
  second = t.second;
  hundredths = t.hundredths;
}

void Sound(unsigned hz) { CurrentBackend().Tone(hz); }
void NoSound() { CurrentBackend().Tone(0); }

// A linear congruential generator; the high bits of the product pick the number, so every n gets
// a uniform draw.
int Random(int n) {
  State().randSeed = State().randSeed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<uint64_t>(State().randSeed) * static_cast<uint64_t>(n)) >> 32);
}

void Randomize() { State().randSeed = State().randomizedFrom = CurrentBackend().RandomSeed(); }

uint32_t GetRandSeed() { return State().randSeed; }
void SetRandSeed(uint32_t seed) { State().randSeed = seed; }

}  // namespace kit
