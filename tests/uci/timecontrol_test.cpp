// The thinking time of a move: the budget from the clock fields, and go honouring it on the
// fake clock (every reading of the clock moves it on by a hundredth).
#include <cmath>
#include <regex>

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

// Overhead 20 ms; the clock reads hundredths, so a deadline keeps 10 ms more in hand.
INSTANTIATE_TEST_SUITE_P(
    Uci, UciBudget,
    ::testing::Values(
        BudgetCase{"MoveTime100", "go movetime 100", true, 0.1, 0.070},
        BudgetCase{"MoveTime5000", "go movetime 5000", true, 5.0, 4.970},
        BudgetCase{"TinyMoveTime", "go movetime 3", true, 0.003, 0.005},
        // 980 ms usable: 980/30 + 0.75 * 10 = 40.2 ms; at such a Level the game sets no time
        // limit of its own, so the share itself is the deadline.
        BudgetCase{"OneSecondGame", "go wtime 1000 btime 1000 winc 10 binc 10", true, 0.0401666667, 0.0401666667},
        // Black's clock for Black: 59980/30 = 1999.3 ms.
        BudgetCase{"BlackClock", "go wtime 1000 btime 60000", false, 1.9993333333, 4.9883333333},
        BudgetCase{"Increment", "go wtime 60000 btime 60000 winc 1000 binc 1000", true, 2.7493333333, 6.8633333333},
        // The last move before the control may take 80 % of the clock, no more.
        BudgetCase{"LastMoveOfControl", "go wtime 10000 btime 10000 movestogo 1", true, 7.984, 7.974},
        BudgetCase{"MovesToGo", "go wtime 10020 btime 10020 movestogo 10", true, 1.0, 2.49},
        BudgetCase{"ClockRunOut", "go wtime 0 btime 0", true, 0, 0.005},
        // An increment larger than the clock is not spent before it has been received.
        BudgetCase{"IncrementAboveClock", "go wtime 50 btime 50 winc 2000 binc 2000", true, 0.015, 0.005},
        BudgetCase{"MoveTimeAndClock", "go wtime 3000 btime 3000 movetime 2000", true, 0.0993333333, 0.0993333333},
        BudgetCase{"Infinite", "go infinite wtime 1000", true, MaxLevel, 0},
        BudgetCase{"Depth", "go depth 5", true, MaxLevel, 0},
        BudgetCase{"Mate", "go mate 3", true, MaxLevel, 0},
        BudgetCase{"Bare", "go", true, DefaultLevel, 0},
        BudgetCase{"OtherSidesClockOnly", "go btime 1000", true, DefaultLevel, 0}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return info.param.Name; });

// Over many clock settings: never past what is left, and the game's own Level within the
// deadline, so the deadline is only the safety net.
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
                EXPECT_LE(budget.Deadline, std::max(usable, MinDeadlineMs / 1000.0) + 1e-9)
                    << clock << " " << increment << " " << movesToGo;
                EXPECT_GT(budget.Deadline, 0.0);
                if (budget.Level > 0.5) {
                    EXPECT_LE(budget.Level, budget.Deadline + ClockStepMs / 1000.0 + 1e-9)
                        << "the game's soft limit comes before the deadline";
                }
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
    EXPECT_EQ(Game.Level, 3);
    // Every reading of the fake clock moves it on by a hundredth, so the few readings made
    // while the search unwinds show as time; the deadline keeps three hundredths in hand.
    EXPECT_GE(taken, 297) << "the deadline, not a shorter limit, ended the search";
    EXPECT_LE(taken, 297 + 5) << "the search stops within a few clock readings of its deadline";
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
    std::smatch match;
    std::string info = LastStartingWith(lines, "info depth");
    ASSERT_TRUE(std::regex_search(info, match, std::regex(" time (\\d+) ")));
    EXPECT_LE(std::stoi(match[1]), 3000);
}

TEST_F(UciClock, ClockGivesTheGameItsLevel) {
    Run("position startpos moves d2d4 d7d5");
    long taken = TimeOfGo("go wtime 60000 btime 60000");
    EXPECT_NEAR(Game.Level, 1.9993, 1e-3);
    EXPECT_LE(taken, 215) << "the move's share of the clock is about two seconds";
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

TEST_F(UciClock, BulletClockStaysWithinItsShare) {
    Run("position startpos moves e2e4 e7e5 g1f3 b8c6");
    long taken = TimeOfGo("go wtime 1000 btime 1000 winc 10 binc 10");
    EXPECT_NEAR(Game.Level, 0.0402, 1e-3);
    EXPECT_LE(taken, 10) << "at most a tenth of a second of a one-second game";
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

}  // namespace
}  // namespace zamu::uci_test
