// The program's random numbers: one generator, seeded once a run (--seed, or the clock).
#pragma once

#include <cstdint>

namespace zamu {

void SeedRandom(uint32_t seed);
uint32_t ClockSeed();
int Random(int n);                       // uniform 0..n-1

}  // namespace zamu
