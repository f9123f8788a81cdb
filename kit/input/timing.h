#pragma once
// Time, the speaker and the pseudo-random generator.

#include <cstdint>

namespace kit {

void Delay(unsigned ms);
void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths);
void Sound(unsigned hz);
void NoSound();

// A whole number uniform in 0..n-1 (0 when n is 0 or less).
int Random(int n);
// Seeds the generator from the clock (the headless runner's --seed fixes it).
void Randomize();
// The generator's state: 0 at start, so a program that never calls Randomize repeats itself.
uint32_t GetRandSeed();
void SetRandSeed(uint32_t seed);

}  // namespace kit
