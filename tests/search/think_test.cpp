// The think driver, its clock and its time poll: limits on a fake clock, the mate finder,
// the texts it leaves, the sort of the root moves and the random and varying choices.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_clocks.h"

namespace zamu {
namespace {

using testing::IndexOf;
using testing::LoadPlacement;

constexpr const char* StartPlacement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// What the driver reports after its iterations, for the tests to look at afterwards.
struct IterationLog {
    testing::FakeBackend* Backend = nullptr;
    std::vector<int> Depths;
    std::vector<long> Times;   // fake clock at each report, hundredths
    std::vector<std::string> Status;
    std::vector<std::string> BestMoves;
    std::map<std::pair<int, int>, int> FirstBonus;   // (from, to) -> RootBonus of depth 1
    long AdvanceAtFirst = 0;                         // hundredths the clock jumps at report 1
    long AdvanceLater = 0;                           // ... and at every later report
    int StopAtDepth = 0;
};
IterationLog Log;

void RecordIteration() {
    Log.Depths.push_back(Srch.CompletedDepth);
    Log.Times.push_back(Log.Backend->TimeHundredths);
    Log.Status.push_back(Srch.StatusText);
    const Move& best = Pos.MoveList[1].Moves[Srch.BestRootIndex];
    Log.BestMoves.push_back(MoveName(best.From, best.To));
    if (Log.Depths.size() == 1) {
        for (int i = 1; i <= Pos.MoveList[1].Count; ++i)
            Log.FirstBonus[{Pos.MoveList[1].Moves[i].From, Pos.MoveList[1].Moves[i].To}] = Srch.RootBonus[i];
    }
    Log.Backend->TimeHundredths += Log.Depths.size() == 1 ? Log.AdvanceAtFirst : Log.AdvanceLater;
    if (Log.StopAtDepth > 0 && Srch.CompletedDepth >= Log.StopAtDepth) Srch.StopSearch = true;
}

class ThinkDriver : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &testing::InstallFakeBackend();
        backend->TimeHundredths = 10L * 360000;   // ten in the morning
        Log = IterationLog{};
        Log.Backend = backend;
        Srch.IterationDone = RecordIteration;
    }
    void TearDown() override { Srch.IterationDone = nullptr; }

    Move Play(bool white) {
        start = backend->TimeHundredths;
        generationsBefore = Srch.NodeCount + Srch.NodeBatch;
        Move move;
        Think(white, moveNumber, move, score);
        return move;
    }

    double Seconds() const { return (backend->TimeHundredths - start) / 100.0; }
    long Generations() const { return Srch.NodeCount + Srch.NodeBatch - generationsBefore; }
    static std::string Name(const Move& m) { return MoveName(m.From, m.To); }

    testing::FakeBackend* backend = nullptr;
    long start = 0;
    long generationsBefore = 0;
    int16_t moveNumber = 1;   // the game's move number that Think is given
    int16_t score = 0;
};

TEST_F(ThinkDriver, SingleLegalMoveIsReturnedUnsearched) {
    LoadPlacement("k7/8/8/8/5p2/6pp/r3n2P/7K");
    const Move move = Play(true);
    EXPECT_EQ(Name(move), "h2g3");
    EXPECT_EQ(score, 0);
    EXPECT_EQ(Generations(), 1);   // the root list only
    EXPECT_TRUE(Log.Depths.empty());
}

TEST_F(ThinkDriver, SingleLegalMoveGetsTheVaryAmount) {
    LoadPlacement("k7/8/8/8/5p2/6pp/r3n2P/7K");
    Engine.Varying = true;
    const Move move = Play(true);
    EXPECT_EQ(Name(move), "h2g3");
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 30);
}

TEST_F(ThinkDriver, NoLegalMoveGivesAnEmptyMove) {
    LoadPlacement("k7/8/1Q6/8/8/8/8/6K1");   // Black is stalemated
    const Move move = Play(false);
    EXPECT_EQ(move.From, 0);
    EXPECT_EQ(move.To, 0);
    EXPECT_EQ(score, 0);
}

TEST_F(ThinkDriver, RandomChessDrawsEveryScoreAndSearchesNothing) {
    LoadPlacement(StartPlacement);
    Engine.RandomChess = true;
    const Move move = Play(true);
    int best = -32768, bestAt = 0;
    for (int i = 1; i <= 20; ++i) {
        EXPECT_GE(Srch.RootScore[i], -4500);
        EXPECT_LE(Srch.RootScore[i], 4500);
        if (Srch.RootScore[i] > best) {
            best = Srch.RootScore[i];
            bestAt = i;
        }
    }
    EXPECT_EQ(score, best);
    EXPECT_EQ(Name(move), Name(Pos.MoveList[1].Moves[bestAt]));
    EXPECT_EQ(Generations(), 1);
}

TEST_F(ThinkDriver, VaryingAddsAtMostThirty) {
    LoadPlacement("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R");
    Engine.Level = 0;
    Play(true);
    const int plain = score;
    Engine.Varying = true;
    Play(true);
    EXPECT_GE(score, plain);
    EXPECT_LE(score, plain + 30);
}

TEST_F(ThinkDriver, LevelZeroSearchesTwoIterations) {
    LoadPlacement(StartPlacement);
    Engine.Level = 0;
    const Move move = Play(true);
    EXPECT_EQ(Log.Depths, (std::vector<int>{1, 2}));
    // "e2e4" " " score in seven places "   depth = " selective depth "/" depth.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%s %7d   depth = 1/2", Log.BestMoves[1].c_str(),
                  static_cast<int>(Srch.ShownScore));
    EXPECT_EQ(Srch.StatusText, expected);
    EXPECT_EQ(Name(move), Name(Pos.MoveList[1].Moves[1]));
    EXPECT_EQ(score, Srch.RootScore[1]);
    EXPECT_EQ(Srch.PositionsText, std::to_string(Srch.NodeCount) + " positions");
    EXPECT_EQ(Srch.NodeBatch, 0);
}

TEST_F(ThinkDriver, SelectiveDepthIsShownFromDepthFour) {
    LoadPlacement(StartPlacement);
    Log.StopAtDepth = 5;   // the clock stands still; stop after depth 5 as an adapter would
    Play(true);
    ASSERT_EQ(Log.Depths, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NE(Log.Status[2].find("   depth = 1/3"), std::string::npos) << Log.Status[2];
    EXPECT_NE(Log.Status[3].find("   depth = 2/4"), std::string::npos) << Log.Status[3];
    EXPECT_NE(Srch.StatusText.find("   depth = 3/5"), std::string::npos) << Srch.StatusText;
}

TEST_F(ThinkDriver, SortKeepsScoresBonusesAndMovesTogether) {
    LoadPlacement("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R");
    Engine.Level = 0;
    Play(true);
    const int count = Pos.MoveList[1].Count;
    ASSERT_EQ(static_cast<int>(Log.FirstBonus.size()), count);
    for (int i = 1; i <= count; ++i) {
        const Move& m = Pos.MoveList[1].Moves[i];
        EXPECT_EQ(Srch.RootBonus[i], (Log.FirstBonus[{m.From, m.To}])) << Name(m);
        if (i == 1) continue;
        EXPECT_GE(Srch.RootScore[i - 1], Srch.RootScore[i]);
    }
}

TEST_F(ThinkDriver, ComputerMatingInOneApologises) {
    LoadPlacement("6k1/5ppp/8/8/8/8/8/R5K1");
    const Move move = Play(true);
    EXPECT_EQ(Name(move), "a1a8");
    EXPECT_EQ(score, 30000);
    EXPECT_EQ(Srch.StatusText, "  I'm very sorry !");
    EXPECT_TRUE(Engine.ExtendedTime);
    EXPECT_TRUE(Srch.MateFound);
    EXPECT_EQ(Log.Depths, (std::vector<int>{1}));   // reported once; the normal phase is skipped
}

TEST_F(ThinkDriver, NormalPhaseShowsTheComputersMate) {
    LoadPlacement("6k1/5ppp/8/8/8/8/8/R5K1");
    Engine.Level = 0;   // no mate phase
    Play(true);
    EXPECT_EQ(Srch.StatusText, "a1a8   :-) :-)    depth = 1/1");
    EXPECT_FALSE(Engine.ExtendedTime);
}

TEST_F(ThinkDriver, NormalPhaseShowsTheComputerMated) {
    // Both black moves allow Rh8 mate.
    LoadPlacement("k7/8/1K6/8/4p3/8/8/7R");
    Engine.Level = 0;
    Play(false);
    EXPECT_LT(Srch.ShownScore, -29900);
    EXPECT_NE(Srch.StatusText.find(" " "  Oh,no! " "   depth = 1/2"), std::string::npos) << Srch.StatusText;
}

struct ProblemCase {
    const char* placement;
    bool white;
    int mateIn;
    const char* status;   // the status line, or its end when the normal phase found the mate
    bool statusIsEnd;
};

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.placement << " mate in " << c.mateIn; }

class MateProblem : public ThinkDriver, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(MateProblem, SolvedWithTheMateDepthSet) {
    const ProblemCase& c = GetParam();
    LoadPlacement(c.placement);
    ASSERT_TRUE(testing::ForcesMate(c.white, c.mateIn));
    ASSERT_FALSE(testing::ForcesMate(c.white, c.mateIn - 1));
    Engine.MateDepth = static_cast<int16_t>(c.mateIn);
    backend->StepPerReading = 1;   // the time limits are off: the clock must not matter
    const Move move = Play(c.white);
    EXPECT_TRUE(testing::MoveForcesMate(c.white, move, c.mateIn)) << Name(move);
    EXPECT_GT(c.white ? score : -score, 29900);
    if (c.statusIsEnd) {
        const std::string end = c.status;
        ASSERT_GE(Srch.StatusText.size(), end.size());
        EXPECT_EQ(Srch.StatusText.substr(Srch.StatusText.size() - end.size()), end);
    } else {
        EXPECT_EQ(Srch.StatusText, c.status);
    }
    EXPECT_TRUE(Engine.ExtendedTime);
    EXPECT_EQ(Engine.MateDepth, c.mateIn);   // at move 1 the count stays
}

const ProblemCase Problems[] = {
    // Checks all the way: the mate hunt finds them.
    ProblemCase{"2rr2k1/5ppp/8/8/8/8/3R4/3R2K1", true, 2, "Found mate in 2", false},
    ProblemCase{"3r2k1/3r4/8/8/8/8/5PPP/2RR2K1", false, 2, "Found mate in 2", false},
    ProblemCase{"1rrr2k1/5ppp/8/8/8/3Q4/3R4/3R2K1", true, 3, "Found mate in 3", false},
    // A quiet key that leaves five replies: only the full-width normal phase sees it.
    ProblemCase{"7k/8/5K2/pppp4/8/8/8/R7", true, 2, "   :-) :-)    depth = 1/3", true}};

INSTANTIATE_TEST_SUITE_P(Problems, MateProblem, ::testing::ValuesIn(Problems));

// At Level 0 a game has no mate hunt and only two normal iterations; a problem has no time
// limit, so neither rule applies to it and it is solved as at any other Level.
class MateProblemAtLevelZero : public MateProblem {};

TEST_P(MateProblemAtLevelZero, SolvedAsAtAnyLevel) {
    const ProblemCase& c = GetParam();
    LoadPlacement(c.placement);
    Engine.Level = 0;
    Engine.MateDepth = static_cast<int16_t>(c.mateIn);
    backend->StepPerReading = 1;
    const Move move = Play(c.white);
    EXPECT_TRUE(testing::MoveForcesMate(c.white, move, c.mateIn)) << Name(move);
    const std::string status = Srch.StatusText;
    if (c.statusIsEnd) {
        const std::string end = c.status;
        ASSERT_GE(status.size(), end.size());
        EXPECT_EQ(status.substr(status.size() - end.size()), end);
    } else {
        EXPECT_EQ(status, c.status);
    }
}

INSTANTIATE_TEST_SUITE_P(Problems, MateProblemAtLevelZero, ::testing::ValuesIn(Problems));

struct MateDepthCountCase {
    bool white;
    int moveNumber;
    int before;
    int after;
};

class MateDepthCount : public ThinkDriver, public ::testing::WithParamInterface<MateDepthCountCase> {};

TEST_P(MateDepthCount, WhiteHasOneMoveFewerOnEachLaterTurn) {
    const MateDepthCountCase& c = GetParam();
    LoadPlacement("k7/8/8/8/5p2/6pp/r3n2P/7K");   // one legal move each: nothing is searched
    if (!c.white) LoadPlacement("7k/R7/8/8/8/8/8/K7");
    moveNumber = static_cast<int16_t>(c.moveNumber);
    Engine.MateDepth = static_cast<int16_t>(c.before);
    Play(c.white);
    EXPECT_EQ(Engine.MateDepth, c.after);
}

INSTANTIATE_TEST_SUITE_P(Turns, MateDepthCount,
                         ::testing::Values(MateDepthCountCase{true, 1, 2, 2}, MateDepthCountCase{true, 2, 2, 1},
                                           MateDepthCountCase{true, 5, 1, 1}, MateDepthCountCase{false, 5, 3, 3}));

struct LimitCase {
    double level;
    bool extended;
    double limit;
};

class TimeLimit : public ThinkDriver, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TimeLimit, SearchStopsJustAfterItsLimit) {
    const LimitCase& c = GetParam();
    LoadPlacement(StartPlacement);
    Engine.Level = c.level;
    Engine.ExtendedTime = c.extended;
    backend->StepPerReading = 1;   // every reading of the clock takes a hundredth
    const Move move = Play(true);
    EXPECT_GT(IndexOf(1, Name(move)), 0);
    EXPECT_GT(Seconds(), c.limit);
    EXPECT_LE(Seconds(), c.limit + 0.15);
}

INSTANTIATE_TEST_SUITE_P(Levels, TimeLimit,
                         ::testing::Values(LimitCase{2, false, 2.0}, LimitCase{5, false, 5.0},
                                           LimitCase{2, true, 5.0}, LimitCase{4, true, 10.0}));

// The platform's own time of day under a wall clock that falls back an hour (daylight saving)
// two seconds into a think at Level 3: the search still ends after three seconds.
TEST(ThinkClock, WallClockFallingBackAnHourMidThinkChangesNothing) {
    testing::InstallFakeBackend();
    SetBackend(MakeEngineBackend());
    testing::FakeClocks& clocks = testing::InstallFakeClocks();
    clocks.WallAtStart = testing::MicrosOfDay(1, 59, 58);
    clocks.WallStepAt = testing::Micros(2);
    clocks.WallStep = -testing::Micros(3600);
    clocks.StepPerReading = 1000;   // a millisecond of thinking between two readings
    LoadPlacement(StartPlacement);
    Engine.Level = 3;
    Move move;
    int16_t score = 0;
    Think(true, 0, move, score);
    EXPECT_GT(IndexOf(1, MoveName(move.From, move.To)), 0);
    EXPECT_GT(clocks.Steady, testing::Micros(3.0));
    EXPECT_LE(clocks.Steady, testing::Micros(3.05));
    SetClockSource(nullptr);
}

TEST_F(ThinkDriver, MateHuntGivesWayAfterLevelOverThreeAndAHalf) {
    // Checks against the open black king keep the mate hunt busy for 1.39 s of this clock;
    // at level 3 it must give way after 3 / 3.5 = 0.857 s.
    LoadPlacement("rnbqr3/pppp4/8/4k3/8/2N5/5PPP/1Q2RRK1");
    Engine.Level = 3;
    backend->StepPerReading = 1;
    Play(true);
    ASSERT_FALSE(Log.Times.empty());
    const double normalPhaseStart = (Log.Times.front() - start) / 100.0;
    EXPECT_GT(normalPhaseStart, 3 / 3.5);
    EXPECT_LE(normalPhaseStart, 3 / 3.5 + 0.1);
}

TEST_F(ThinkDriver, KeyStopsTheSearchAfterThirtySeconds) {
    LoadPlacement(StartPlacement);
    Engine.Level = 100;
    backend->StepPerReading = 1;
    backend->Type("x");
    Play(true);
    EXPECT_GT(Seconds(), 30.0);
    EXPECT_LE(Seconds(), 31.0);
    EXPECT_EQ(backend->Keys.size(), 1u);   // left for the game to read
}

TEST_F(ThinkDriver, ClearLeadLateInTheTimeEndsTheSearch) {
    // Rxd5 wins the queen: a lead above 300 once 0.68 of the time is gone ends the search.
    LoadPlacement("7k/6pp/8/3q4/8/8/6PP/3R2K1");
    Engine.Level = 10;
    Log.AdvanceAtFirst = 700;
    Log.AdvanceLater = 400;
    const Move move = Play(true);
    EXPECT_EQ(Log.Depths, (std::vector<int>{1}));
    EXPECT_EQ(Name(move), "d1d5");
    // Without such a lead the search goes on until the time is up.
    LoadPlacement(StartPlacement);
    Log = IterationLog{};
    Log.Backend = backend;
    Log.AdvanceAtFirst = 700;
    Log.AdvanceLater = 400;
    Play(true);
    EXPECT_GT(Log.Depths.size(), 1u);
}

TEST_F(ThinkDriver, AdapterDeadlineHoldsWhateverTheSettings) {
    LoadPlacement(StartPlacement);
    Engine.MateDepth = 3;   // no time limits of its own
    Srch.Deadline = 1.5;
    backend->StepPerReading = 1;
    const Move move = Play(true);
    EXPECT_GT(IndexOf(1, Name(move)), 0);
    EXPECT_GE(Seconds(), 1.5);
    EXPECT_LE(Seconds(), 1.6);
}

TEST_F(ThinkDriver, AdapterStopEndsBothPhasesAtOnce) {
    LoadPlacement("r1b2rk1/pp1n1ppp/2p1pq2/3p4/2PPn3/2NBPN2/PPQ2PPP/R4RK1");
    Srch.ExternalStop = true;
    const Move move = Play(true);
    EXPECT_GT(IndexOf(1, Name(move)), 0);
    EXPECT_LT(Generations(), 4 * 137);
    EXPECT_FALSE(Srch.MateFound);
}

TEST_F(ThinkDriver, BoardAndKingsAreAsBefore) {
    LoadPlacement("r3k2r/1P4pp/8/3pP3/8/8/6PP/R3K2R", "KQkq", testing::Sq("d6"));
    const Board before = Pos.GameBoard;
    Engine.Level = 0;
    Play(true);
    EXPECT_EQ(Pos.GameBoard, before);
    EXPECT_EQ(Pos.WhiteKingSquare, testing::Sq("e1"));
    EXPECT_EQ(Pos.BlackKingSquare, testing::Sq("e8"));
    EXPECT_EQ(Srch.RunningEval, Srch.MaterialBalance);
    EXPECT_FALSE(Srch.MatePhase);
}

// ------------------------------------------------------------------------------------------
// The clock and the poll.
// ------------------------------------------------------------------------------------------

class Poll : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &testing::InstallFakeBackend();
        backend->TimeHundredths = 12L * 360000;
        Srch.SearchStartTime = GetTime();
    }
    // Completes one batch of the poll with the clock `hundredths` after the start.
    bool BatchStops(long hundredths) {
        backend->TimeHundredths = 12L * 360000 + hundredths;
        Srch.StopSearch = false;
        Srch.NodeBatch = 136;
        PollTime();
        return Srch.StopSearch;
    }
    testing::FakeBackend* backend = nullptr;
};

TEST_F(Poll, ElapsedTimeCrossesMidnightOnce) {
    backend->TimeHundredths = 24L * 360000 - 50;   // 23:59:59.50
    Srch.SearchStartTime = GetTime();
    backend->TimeHundredths = 24L * 360000 + 30;   // 00:00:00.30 the next day
    EXPECT_DOUBLE_EQ(ElapsedTime(), 0.80);
}

TEST_F(Poll, OnlyEveryHundredThirtySeventhCallReadsTheClock) {
    backend->StepPerReading = 1;
    for (int i = 0; i < 136; ++i) PollTime();
    EXPECT_EQ(Srch.NodeCount, 0);
    EXPECT_EQ(backend->TimeHundredths, 12L * 360000);   // not read yet
    PollTime();
    EXPECT_EQ(Srch.NodeCount, 137);
    EXPECT_EQ(Srch.NodeBatch, 0);
    // Once for each limit that is on: the soft and the hard limit, not the mate hunt's share.
    EXPECT_EQ(backend->TimeHundredths, 12L * 360000 + 2);
}

struct PollCase {
    const char* what;
    double level;
    bool extended;
    int mateDepth;
    bool matePhase;
    long hundredths;
    bool stops;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.what; }

class PollLimit : public Poll, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollLimit, StopsOnlyPastItsLimit) {
    const PollCase& c = GetParam();
    Engine.Level = c.level;
    Engine.ExtendedTime = c.extended;
    Engine.MateDepth = static_cast<int16_t>(c.mateDepth);
    Srch.MatePhase = c.matePhase;
    EXPECT_EQ(BatchStops(c.hundredths), c.stops) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PollLimit,
    ::testing::Values(PollCase{"soft: at the level", 7, false, 0, false, 700, false},
                      PollCase{"soft: past the level", 7, false, 0, false, 701, true},
                      PollCase{"soft: off with extended time", 7, true, 0, false, 701, false},
                      PollCase{"hard: at 2.5 levels", 7, true, 0, false, 1750, false},
                      PollCase{"hard: past 2.5 levels", 7, true, 0, false, 1751, true},
                      PollCase{"no limits in a mate problem", 7, true, 2, false, 100000, false},
                      PollCase{"no limits at level 0", 0, false, 0, false, 100000, false},
                      PollCase{"mate hunt: at level / 3.5", 7, false, 0, true, 200, false},
                      PollCase{"mate hunt: past level / 3.5", 7, false, 0, true, 201, true},
                      PollCase{"mate hunt: not with extended time", 7, true, 0, true, 201, false},
                      PollCase{"mate hunt: not in a mate problem", 7, false, 1, true, 201, false}));

TEST_F(Poll, KeyStopsOnlyAfterThirtySecondsAndStaysWaiting) {
    Engine.Level = 100;
    backend->Type("x");
    Srch.NodeCount = 17 * 137 - 137;   // the next batch makes the count a multiple of 17
    EXPECT_FALSE(BatchStops(3000));
    Srch.NodeCount = 17 * 137 - 137;
    EXPECT_TRUE(BatchStops(3001));
    EXPECT_EQ(backend->Keys.size(), 1u);
    EXPECT_EQ(Srch.PositionsText, "2329 positions");
    // Between multiples of 17 the keyboard is not looked at.
    Srch.NodeCount = 17 * 137;
    EXPECT_FALSE(BatchStops(3001));
}

TEST_F(Poll, CountGoesPastThe32BitRange) {
    Engine.Level = 0;
    Srch.NodeCount = 2147483647 - 10;   // a think of many hours at Level 72000
    BatchStops(0);
    EXPECT_EQ(Srch.NodeCount, 2147483647LL + 127);
    Srch.NodeCount = 17 * 137 * 1000000000LL - 137;   // the next batch is a redraw
    BatchStops(0);
    EXPECT_EQ(Srch.PositionsText, "2329000000000 positions");
}

TEST_F(Poll, AdapterStopAndDeadline) {
    Engine.Level = 0;
    Engine.MateDepth = 3;
    Engine.ExtendedTime = true;
    Srch.Deadline = 1.0;
    EXPECT_FALSE(BatchStops(99));
    EXPECT_TRUE(BatchStops(100));
    Srch.Deadline = 0;
    EXPECT_FALSE(BatchStops(100000));
    Srch.ExternalStop = true;
    EXPECT_TRUE(BatchStops(0));
}

}  // namespace
}  // namespace zamu
