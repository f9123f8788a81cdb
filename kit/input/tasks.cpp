#include "kit/input/tasks.h"

#include <cstdint>

#include "kit/state/kit_state.h"

namespace kit {

namespace {

// The finaliser of splitmix64: every bit of the input moves about half the bits of the result.
uint64_t Mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Neighbouring variants, series and numbers give unrelated seeds.
uint32_t TaskSeed(uint32_t variant, int series, int number) {
  uint64_t h = Mix(variant + 0x9E3779B97F4A7C15ull);
  h = Mix(h ^ static_cast<uint32_t>(series));
  h = Mix(h ^ static_cast<uint32_t>(number));
  return static_cast<uint32_t>(h >> 32);
}

}  // namespace

void RandomizeTask(int series, int number) {
  if (CurrentBackend().TasksDrawn() == TaskDrawing::kOneStream) return;
  State().randSeed = TaskSeed(State().randomizedFrom, series, number);
}

void ShowTask(int number) { CurrentBackend().ShowTask(number); }

}  // namespace kit
