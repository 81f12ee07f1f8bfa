// The time of day the backends hand out: the wall clock read once, then steady time, so that a
// step of the wall clock changes nothing; the hours wrap at midnight.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_clocks.h"

namespace zamu {
namespace {

using testing::FakeClocks;
using testing::Micros;
using testing::MicrosOfDay;

std::string Shown(const TimeOfDay& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", t.Hour, t.Minute, t.Second, t.Hundredths);
    return text;
}

struct DayCase {
    const char* what;
    int64_t wallAtStart;
    int64_t wallStepAt;   // -1: the wall clock does not step
    int64_t wallStep;
    int64_t later;        // steady time of the second reading
    const char* expected;
};

class SteadyTimeOfDay : public ::testing::TestWithParam<DayCase> {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
    void TearDown() override { SetClockSource(nullptr); }
};

TEST_P(SteadyTimeOfDay, RunsOnWhateverTheWallClockDoes) {
    const DayCase& c = GetParam();
    FakeClocks& clocks = testing::InstallFakeClocks();
    clocks.WallAtStart = c.wallAtStart;
    clocks.WallStepAt = c.wallStepAt;
    clocks.WallStep = c.wallStep;
    LocalTimeOfDay();                 // the first reading takes the wall clock's time
    clocks.Steady = c.later;
    EXPECT_EQ(Shown(LocalTimeOfDay()), c.expected) << c.what;
    EXPECT_EQ(clocks.WallReadings, 1) << "the wall clock is read once";
}

INSTANTIATE_TEST_SUITE_P(
    Clock, SteadyTimeOfDay,
    ::testing::Values(
        DayCase{"plain", MicrosOfDay(10, 0, 0), -1, 0, Micros(2.345), "10:00:02.34"},
        DayCase{"fall-back of daylight saving", MicrosOfDay(2, 59, 58), Micros(2), -Micros(3600),
                Micros(3.5), "03:00:01.50"},
        DayCase{"clock set forward by hand", MicrosOfDay(9, 30, 0), Micros(1), Micros(7200), Micros(61),
                "09:31:01.00"},
        DayCase{"midnight", MicrosOfDay(23, 59, 59) + Micros(0.5), -1, 0, Micros(0.8), "00:00:00.30"},
        DayCase{"a day and more", MicrosOfDay(12, 0, 0), -1, 0, MicrosOfDay(25, 0, 0), "13:00:00.00"}));

TEST(SteadyClock, BackendsReadTheSameClock) {
    testing::InstallFakeBackend();
    SetBackend(MakeEngineBackend());
    FakeClocks& clocks = testing::InstallFakeClocks();
    clocks.WallAtStart = MicrosOfDay(8, 0, 0);
    clocks.Steady = Micros(100);
    const TimeOfDay start = GetTime();
    EXPECT_DOUBLE_EQ(SteadySeconds(), 100.0);
    clocks.Steady = Micros(101.25);
    EXPECT_DOUBLE_EQ(SteadySeconds(), 101.25);
    EXPECT_EQ(Shown(start), "08:01:40.00");   // the wall clock at the first reading
    EXPECT_EQ(Shown(GetTime()), "08:01:41.25");
    // A new source starts the day afresh from its wall clock.
    FakeClocks& other = testing::InstallFakeClocks();
    other.WallAtStart = MicrosOfDay(17, 45, 0);
    EXPECT_EQ(Shown(GetTime()), "17:45:00.00");
    SetClockSource(nullptr);
}

}  // namespace
}  // namespace zamu
