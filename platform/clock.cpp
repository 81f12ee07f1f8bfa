// The clock: a time of day that never steps, and the steady clock under it.
//
// Thinking time is measured on the time of day (with hundredths and one midnight crossing).
// Read from the wall clock at every reading, a step of that clock (the fall-back of daylight
// saving, a clock set by hand) would stretch or cut every time limit by the size of the step.
// So the wall clock is read once, and the time of day is that reading plus the steady time gone
// by since: it runs at the pace of real time whatever the wall clock does.
#include <chrono>
#include <ctime>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/platform_state.h"

namespace zamu {

namespace {

constexpr int64_t MicrosecondsPerSecond = 1000000;
constexpr int64_t MicrosecondsPerDay = 86400 * MicrosecondsPerSecond;

class RealClocks : public ClockSource {
public:
    int64_t LocalMicrosecondsOfDay() override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
        int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceSecond).count();
        if (micros < 0 || micros >= MicrosecondsPerSecond) micros = 0;
        std::tm local{};
        ::localtime_r(&seconds, &local);
        const int second = local.tm_sec > 59 ? 59 : local.tm_sec;   // a leap second
        return ((local.tm_hour * 60 + local.tm_min) * 60 + second) * MicrosecondsPerSecond + micros;
    }
    int64_t SteadyMicroseconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    }
};

ClockSource& Clocks() {
    if (!Plat.Clock) Plat.Clock = std::make_unique<RealClocks>();
    return *Plat.Clock;
}

}  // namespace

void SetClockSource(std::unique_ptr<ClockSource> source) {
    Plat.Clock = std::move(source);
    Plat.ClockAnchored = false;
}

double SteadySeconds() { return Platform().SteadyNow(); }

double ClockSteadySeconds() {
    return static_cast<double>(Clocks().SteadyMicroseconds()) / MicrosecondsPerSecond;
}

TimeOfDay LocalTimeOfDay() {
    ClockSource& clocks = Clocks();
    const int64_t steady = clocks.SteadyMicroseconds();
    if (!Plat.ClockAnchored) {
        Plat.AnchorMicrosecondsOfDay = clocks.LocalMicrosecondsOfDay();
        Plat.AnchorSteadyMicroseconds = steady;
        Plat.ClockAnchored = true;
    }
    int64_t micros = (Plat.AnchorMicrosecondsOfDay + (steady - Plat.AnchorSteadyMicroseconds)) % MicrosecondsPerDay;
    if (micros < 0) micros += MicrosecondsPerDay;
    return TimeOfDayFromHundredths(micros / 10000);
}

TimeOfDay TimeOfDayFromHundredths(int64_t hundredths) {
    constexpr int64_t HundredthsPerDay = 24 * 360000;
    hundredths %= HundredthsPerDay;
    if (hundredths < 0) hundredths += HundredthsPerDay;
    TimeOfDay time;
    time.Hour = static_cast<uint16_t>(hundredths / 360000);
    time.Minute = static_cast<uint16_t>(hundredths / 6000 % 60);
    time.Second = static_cast<uint16_t>(hundredths / 100 % 60);
    time.Hundredths = static_cast<uint16_t>(hundredths % 100);
    return time;
}

}  // namespace zamu
