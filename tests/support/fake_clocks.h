// A clock source for tests: a steady clock that moves on by a fixed step at every reading (so
// that a search's time grows with its work, as on a real machine), and a wall clock that can
// step, as it does at the fall-back of daylight saving.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/clock.h"

namespace zamu::testing {

constexpr int64_t Micros(double seconds) { return static_cast<int64_t>(seconds * 1e6 + 0.5); }
constexpr int64_t MicrosOfDay(int hour, int minute, int second) {
    return ((hour * 60LL + minute) * 60 + second) * 1000000;
}

class FakeClocks : public ClockSource {
public:
    int64_t Steady = 0;            // microseconds of the steady clock
    int64_t StepPerReading = 0;    // microseconds the steady clock moves at every reading
    int64_t WallAtStart = 0;       // the wall clock's time of day when Steady is 0
    int64_t WallStepAt = -1;       // from this steady time on the wall clock is off by WallStep
    int64_t WallStep = 0;
    int WallReadings = 0;

    int64_t LocalMicrosecondsOfDay() override {
        ++WallReadings;
        int64_t wall = WallAtStart + Steady;
        if (WallStepAt >= 0 && Steady >= WallStepAt) wall += WallStep;
        const int64_t day = MicrosOfDay(24, 0, 0);
        return ((wall % day) + day) % day;
    }
    int64_t SteadyMicroseconds() override {
        const int64_t now = Steady;
        Steady += StepPerReading;
        return now;
    }
};

// Installs a new FakeClocks as the platform's clock source and returns it.
inline FakeClocks& InstallFakeClocks() {
    auto clocks = std::make_unique<FakeClocks>();
    FakeClocks& ref = *clocks;
    SetClockSource(std::move(clocks));
    return ref;
}

}  // namespace zamu::testing
