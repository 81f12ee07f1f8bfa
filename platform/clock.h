// The clock: the time of day with hundredths that the program's time limits and waits run on,
// and the steady clock under it.
#pragma once

#include <cstdint>
#include <memory>

namespace zamu {

struct TimeOfDay {
    uint16_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

// Hundredths of a second since midnight as a time of day; whole days (and a negative count
// of them) wrap away.
TimeOfDay TimeOfDayFromHundredths(int64_t hundredths);

// The clocks under the time of day.  The wall clock's local time is read once, at the first
// reading; from then on the time of day is that reading plus the time gone by on the steady
// clock, so a step of the wall clock (daylight saving, a clock set by hand) changes no time
// limit and no wait.  The hours wrap at midnight.  Tests put a clock source of their own here.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t LocalMicrosecondsOfDay() = 0;   // the wall clock's local time of day
    virtual int64_t SteadyMicroseconds() = 0;       // never goes back
};
// nullptr puts the real clocks back.  A new source is read afresh for the start of the day.
void SetClockSource(std::unique_ptr<ClockSource> source);
// The clock source's steady clock, in seconds.
double ClockSteadySeconds();
// The time of day of the clock source (what the backends' Now gives, but the page's).
TimeOfDay LocalTimeOfDay();

// The installed backend's time of day.
TimeOfDay GetTime();
// The backend's steady clock in seconds (to the microsecond): what zamu-uci measures its
// thinking time and its deadlines on.
double SteadySeconds();
// Waits about n hundredths (n below 100) on the time of day, sleeping in small steps.
void WaitHundredths(int n);

void SleepAboutOneMillisecond();

}  // namespace zamu
