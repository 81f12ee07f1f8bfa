// The thinking time of a move: the budget from the clock fields, and go honouring it on the
// fake clock (every reading of the clock moves it on by a hundredth).
#include <cmath>
#include <regex>

#include "platform/backend.h"
#include "platform/clock.h"
#include "tests/support/fake_clocks.h"
#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

struct BudgetCase {
    const char* Name;
    const char* Go;
    bool WhiteToMove;
    double Level;
    double Deadline;
};

class UciBudget : public UciSession, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(UciBudget, LevelAndDeadline) {
    const BudgetCase& c = GetParam();
    TimeBudget budget = ComputeBudget(ParseGo(SplitTokens(c.Go)), c.WhiteToMove, 20);
    EXPECT_NEAR(budget.Level, c.Level, 1e-9);
    EXPECT_NEAR(budget.Deadline, c.Deadline, 1e-9);
}

// Overhead 20 ms; the deadline keeps 1 % of the time (at least 1 ms) in hand for the answer.
INSTANTIATE_TEST_SUITE_P(
    Uci, UciBudget,
    ::testing::Values(
        BudgetCase{"MoveTime100", "go movetime 100", true, 0.1, 0.079},
        BudgetCase{"MoveTime5000", "go movetime 5000", true, 5.0, 4.930},
        // The overhead takes at most 40 % of a short movetime.
        BudgetCase{"MoveTime40", "go movetime 40", true, 0.04, 0.023},
        BudgetCase{"TinyMoveTime", "go movetime 3", true, 0.003, 0.003},
        // 980 ms usable: 980/30 + 0.75 * 10 = 40.2 ms, the Level; the deadline 1 ms before.
        BudgetCase{"OneSecondGame", "go wtime 1000 btime 1000 winc 10 binc 10", true, 0.0401666667, 0.0391666667},
        // Black's clock for Black: 59980/30 = 1999.3 ms.
        BudgetCase{"BlackClock", "go wtime 1000 btime 60000", false, 1.9993333333, 1.9793400000},
        BudgetCase{"Increment", "go wtime 60000 btime 60000 winc 1000 binc 1000", true, 2.7493333333, 2.7218400000},
        // The last move before the control may take 80 % of the clock, no more.
        BudgetCase{"LastMoveOfControl", "go wtime 10000 btime 10000 movestogo 1", true, 7.984, 7.90416},
        BudgetCase{"MovesToGo", "go wtime 10020 btime 10020 movestogo 10", true, 1.0, 0.99},
        BudgetCase{"ClockRunOut", "go wtime 0 btime 0", true, 0, 0.001},
        // An increment larger than the clock is not spent before it has been received.
        BudgetCase{"IncrementAboveClock", "go wtime 50 btime 50 winc 2000 binc 2000", true, 0.015, 0.014},
        BudgetCase{"MoveTimeAndClock", "go wtime 3000 btime 3000 movetime 2000", true, 0.0993333333, 0.0983333333},
        BudgetCase{"Infinite", "go infinite wtime 1000", true, MaxLevel, 0},
        BudgetCase{"Depth", "go depth 5", true, MaxLevel, 0},
        BudgetCase{"Mate", "go mate 3", true, MaxLevel, 0},
        BudgetCase{"Bare", "go", true, DefaultLevel, 0},
        BudgetCase{"OtherSidesClockOnly", "go btime 1000", true, DefaultLevel, 0}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return info.param.Name; });

// Over many clock settings: never past what is left, and the deadline just before the
// move's share (the Level), so that the search has nearly all of it and never more.
TEST(UciBudgetBounds, NeverPastTheClock) {
    for (long long clock : {0LL, 5LL, 30LL, 100LL, 999LL, 1000LL, 5000LL, 60000LL, 600000LL, 7200000LL}) {
        for (long long increment : {0LL, 10LL, 1000LL, 30000LL}) {
            for (long long movesToGo : {-1LL, 1LL, 2LL, 40LL, 500LL}) {
                GoLimits limits;
                limits.WhiteTime = clock;
                limits.WhiteInc = increment;
                limits.MovesToGo = movesToGo;
                TimeBudget budget = ComputeBudget(limits, true, 20);
                double usable = std::max(0.0, (clock - 20) * 0.8) / 1000.0;
                EXPECT_LE(budget.Deadline, std::max(usable, LeastDeadlineMs / 1000.0) + 1e-9)
                    << clock << " " << increment << " " << movesToGo;
                EXPECT_GT(budget.Deadline, 0.0);
                EXPECT_LE(budget.Deadline, std::max(budget.Level, LeastDeadlineMs / 1000.0) + 1e-9) << "never past the share";
                EXPECT_GE(budget.Deadline, 0.99 * budget.Level - 0.001 - 1e-9) << "nearly all of the share";
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// go on the fake clock
// ---------------------------------------------------------------------------------------------

class UciClock : public UciSession {
protected:
    // Hundredths of fake time one go takes, from the command to the best move.
    long TimeOfGo(const std::string& go) {
        backend->StepPerReading = 1;
        long before = backend->TimeHundredths;
        lines = Run(go);
        long taken = backend->TimeHundredths - before;
        backend->StepPerReading = 0;
        return taken;
    }
    std::vector<std::string> lines;
};

TEST_F(UciClock, MoveTimeStopsAtTheDeadline) {
    Run("position startpos moves d2d4 d7d5");
    long taken = TimeOfGo("go movetime 3000");
    EXPECT_EQ(Engine.Level, 3);
    // Every reading of the fake clock moves it on by a hundredth, so the few readings made
    // while the search unwinds show as time; the deadline keeps the overhead, 20 ms, and
    // 1 %, 30 ms, in hand.
    EXPECT_GE(taken, 295) << "the deadline, not a shorter limit, ended the search";
    EXPECT_LE(taken, 295 + 5) << "the search stops within a few clock readings of its deadline";
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
    std::smatch match;
    std::string info = LastStartingWith(lines, "info depth");
    ASSERT_TRUE(std::regex_search(info, match, std::regex(" time (\\d+) ")));
    EXPECT_LE(std::stoi(match[1]), 3000);
}

TEST_F(UciClock, ClockGivesTheGameItsLevel) {
    Run("position startpos moves d2d4 d7d5");
    long taken = TimeOfGo("go wtime 60000 btime 60000");
    EXPECT_NEAR(Engine.Level, 1.9993, 1e-3);
    EXPECT_LE(taken, 215) << "the move's share of the clock is about two seconds";
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

TEST_F(UciClock, DepthHasNoTimeLimit) {
    Run("position startpos moves e2e4 e7e5");
    TimeOfGo("go depth 3");
    EXPECT_EQ(CountStartingWith(lines, "info depth "), 3);
    EXPECT_EQ(Srch.Deadline, 0.0);
    TimeOfGo("go nodes 1");
    EXPECT_EQ(CountStartingWith(lines, "info depth "), 1) << "the node limit is checked after each iteration";
}

// ---------------------------------------------------------------------------------------------
// go at the pace of a search: the engine's own backend over fake clocks whose steady time moves
// on at every reading, so that the time taken grows with the work done.
// ---------------------------------------------------------------------------------------------

constexpr const char* MiddleGame = "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

class UciPace : public UciSession {
protected:
    void SetUp() override {
        UciSession::SetUp();
        SetBackend(MakeEngineBackend());
        clocks = &testing::InstallFakeClocks();
        clocks->WallAtStart = testing::MicrosOfDay(14, 0, 0);
    }
    void TearDown() override {
        SetClockSource(nullptr);
        UciSession::TearDown();
    }
    // Seconds of steady time from the go command to its best move.
    double TimeOfGo(const std::string& go) {
        const int64_t before = clocks->Steady;
        lines = Run(go);
        return static_cast<double>(clocks->Steady - before) / 1e6;
    }
    int LastDepth() const {
        std::smatch match;
        std::string info = LastStartingWith(lines, "info depth");
        return std::regex_search(info, match, std::regex("^info depth (\\d+) ")) ? std::stoi(match[1]) : 0;
    }
    testing::FakeClocks* clocks = nullptr;
    std::vector<std::string> lines;
};

struct PaceCase {
    const char* Name;
    const char* Go;
    double Budget;   // seconds: the movetime or the clock's share for the move
};

class UciBudgetUsed : public UciPace, public ::testing::WithParamInterface<PaceCase> {};

// At least half the budget and never past it, also below the game's whole seconds: no budget
// is cut to two plies.
TEST_P(UciBudgetUsed, HalfToAllOfIt) {
    const PaceCase& c = GetParam();
    clocks->StepPerReading = testing::Micros(c.Budget / 2000);   // some 2000 readings of the clock
    Run(MiddleGame);
    const double taken = TimeOfGo(c.Go);
    EXPECT_GE(taken, c.Budget / 2);
    EXPECT_LE(taken, c.Budget);
    EXPECT_GT(LastDepth(), 2);
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

INSTANTIATE_TEST_SUITE_P(
    Uci, UciBudgetUsed,
    ::testing::Values(PaceCase{"MoveTime50", "go movetime 50", 0.050},
                      PaceCase{"MoveTime100", "go movetime 100", 0.100},
                      PaceCase{"MoveTime200", "go movetime 200", 0.200},
                      PaceCase{"MoveTime1000", "go movetime 1000", 1.000},
                      // 980/30 + 0.75 * 10 ms
                      PaceCase{"OneSecondGame", "go wtime 1000 btime 1000 winc 10 binc 10", 0.0401667},
                      // 9980/30 + 0.75 * 100 ms
                      PaceCase{"TenSecondGame", "go wtime 10000 btime 10000 winc 100 binc 100", 0.4076667},
                      PaceCase{"MinuteGame", "go wtime 60000 btime 60000", 1.9993333}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.Name; });

// The GUI's clock runs from the moment it sent go: a go line that waited in the queue while
// the engine was still busy with the line before it has already spent that wait.
TEST_F(UciPace, TheBudgetCountsFromTheArrivalOfGo) {
    clocks->StepPerReading = testing::Micros(0.0005);
    Run(MiddleGame);
    const int64_t arrival = clocks->Steady;
    SubmitLine("go movetime 1000");
    clocks->Steady += testing::Micros(0.6);   // the main thread was still at work
    output.clear();
    Dispatch(NextCommand());
    lines = Lines(output);
    const double sinceArrival = static_cast<double>(clocks->Steady - arrival) / 1e6;
    EXPECT_LE(sinceArrival, 1.0);
    EXPECT_GE(sinceArrival, 0.9) << "the rest of the budget is still used";
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

TEST_F(UciPace, BulletClockStaysWithinItsShare) {
    clocks->StepPerReading = 20;
    Run("position startpos moves e2e4 e7e5 g1f3 b8c6");
    const double taken = TimeOfGo("go wtime 1000 btime 1000 winc 10 binc 10");
    EXPECT_NEAR(Engine.Level, 0.0402, 1e-3);
    EXPECT_LE(taken, 0.0402) << "within the share of a one-second game";
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

// The time of day falls back an hour (daylight saving) two seconds into the search: the best
// move still comes after three seconds.
TEST_F(UciPace, WallClockFallingBackAnHourChangesNothing) {
    clocks->WallAtStart = testing::MicrosOfDay(2, 59, 58);
    clocks->WallStepAt = testing::Micros(2);
    clocks->WallStep = -testing::Micros(3600);
    clocks->StepPerReading = 1000;
    Run(MiddleGame);
    const double taken = TimeOfGo("go movetime 3000");
    EXPECT_GE(taken, 2.95);
    EXPECT_LE(taken, 3.0);
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

}  // namespace
}  // namespace zamu::uci_test
