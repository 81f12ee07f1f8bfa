// The program's random numbers: one generator in the platform's state.
#include <chrono>
#include <cstdint>

#include "platform/platform_state.h"
#include "platform/random.h"

namespace zamu {

void SeedRandom(uint32_t seed) { Plat.RandomGenerator.seed(seed); }

uint32_t ClockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<uint64_t>(ticks) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(mixed >> 32) ^ static_cast<uint32_t>(mixed);
}

// Uniform 0..n-1: draws above the largest multiple of n are thrown away, so no value is favoured.
int Random(int n) {
    if (n <= 1) return 0;
    const uint64_t range = static_cast<uint64_t>(n);
    const uint64_t span = uint64_t{1} << 32;
    const uint64_t limit = span - span % range;
    uint64_t draw;
    do {
        draw = Plat.RandomGenerator();
    } while (draw >= limit);
    return static_cast<int>(draw % range);
}

}  // namespace zamu
