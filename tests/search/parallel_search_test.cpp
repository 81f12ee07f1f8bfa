// The search on several threads gives the one-thread result: at every completed iteration the
// same root scores in the same order (and so the same best move, score and principal move),
// on the bench positions and on tactical ones; and a search stopped at any moment leaves
// scores the one thread could have left, stopped after some root move.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rules/movegen.h"
#include "rules/engine_settings.h"
#include "search/search.h"
#include "tests/support/fake_backend.h"
#include "tests/support/positions.h"

namespace zamu {
namespace {

using MoveKey = std::pair<int, int>;

// What one completed iteration left: the root moves in the order searched and their scores.
struct Iteration {
    int Depth = 0;
    bool Mate = false;
    std::vector<MoveKey> Order;
    std::vector<int> Scores;
    MoveKey Best;
    int BestScore = 0;

    bool operator==(const Iteration&) const = default;
};

struct Recording {
    std::vector<Iteration> Iterations;
    int StopAtDepth = 0;
    std::atomic<int> Completed{0};
};
Recording Rec;

void RecordIteration() {
    Iteration it;
    it.Depth = Srch.CompletedDepth;
    it.Mate = Srch.MateFound;
    const PlyMoveList& list = Pos.MoveList[1];
    for (int i = 1; i <= list.Count; ++i) {
        it.Order.push_back({list.Moves[i].From, list.Moves[i].To});
        it.Scores.push_back(Srch.RootScore[i]);
    }
    const Move& best = list.Moves[Srch.BestRootIndex];
    it.Best = {best.From, best.To};
    it.BestScore = Srch.RootScore[Srch.BestRootIndex];
    Rec.Iterations.push_back(it);
    Rec.Completed.store(it.Depth);
    if (Rec.StopAtDepth > 0 && Srch.CompletedDepth >= Rec.StopAtDepth) Srch.StopSearch = true;
}

std::string Describe(const Iteration& it) {
    std::ostringstream text;
    text << "depth " << it.Depth << (it.Mate ? " (mate)" : "") << ":";
    for (size_t i = 0; i < it.Order.size(); ++i)
        text << " " << MoveName(static_cast<Square>(it.Order[i].first), static_cast<Square>(it.Order[i].second)) << "="
             << it.Scores[i];
    return text.str();
}

struct Outcome {
    std::vector<Iteration> Iterations;
    std::map<MoveKey, int> Final;    // every root move's score when Think returned
    MoveKey Chosen;
    int ChosenScore = 0;
    long long Positions = 0;
};

class ParallelSearch : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
    void TearDown() override {
        SetSearchThreads(1);
        Srch.IterationDone = nullptr;
        Srch.ExternalStop = false;
    }

    // Think on `fen` with `threads` threads up to `depth` normal iterations, no time rule.
    // With stopAfterMs >= 0 another thread stops the search that long after the first
    // completed normal iteration.
    Outcome Run(const char* fen, int depth, int threads, int stopAfterMs = -1) {
        EXPECT_TRUE(testing::LoadFen(fen)) << fen;
        InvalidateHistory();
        Engine.Level = 72000;
        Engine.MateDepth = 0;
        Engine.ExtendedTime = false;
        Engine.Varying = false;
        Engine.RandomChess = false;
        SetSearchThreads(threads);
        Rec.Iterations.clear();
        Rec.StopAtDepth = depth;
        Rec.Completed = 0;
        Srch.IterationDone = RecordIteration;
        Srch.ExternalStop = false;
        std::thread stopper;
        if (stopAfterMs >= 0) {
            stopper = std::thread([stopAfterMs] {
                while (Rec.Completed.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                std::this_thread::sleep_for(std::chrono::milliseconds(stopAfterMs));
                Srch.ExternalStop = true;
            });
        }
        const bool white = Pos.SideToMove;
        Move best;
        int16_t score = 0;
        Think(white, 1, best, score);
        if (stopper.joinable()) {
            Rec.Completed = 1;
            stopper.join();
        }
        Outcome out;
        out.Iterations = Rec.Iterations;
        for (int i = 1; i <= Pos.MoveList[1].Count; ++i)
            out.Final[{Pos.MoveList[1].Moves[i].From, Pos.MoveList[1].Moves[i].To}] = Srch.RootScore[i];
        out.Chosen = {best.From, best.To};
        out.ChosenScore = score;
        out.Positions = Srch.NodeCount + Srch.NodeBatch;
        Srch.ExternalStop = false;
        return out;
    }

    void ExpectSameIterations(const Outcome& expected, const Outcome& actual, const std::string& what) {
        ASSERT_EQ(actual.Iterations.size(), expected.Iterations.size()) << what;
        for (size_t i = 0; i < expected.Iterations.size(); ++i)
            ASSERT_EQ(actual.Iterations[i], expected.Iterations[i])
                << what << "\nexpected " << Describe(expected.Iterations[i]) << "\nactual   " << Describe(actual.Iterations[i]);
        EXPECT_EQ(actual.Chosen, expected.Chosen) << what;
        EXPECT_EQ(actual.ChosenScore, expected.ChosenScore) << what;
    }
};

struct Case {
    const char* Fen;
    int Depth;
};

// The bench's positions (at smaller depths) and tactical ones from the Win-at-Chess suite.
const Case Cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 5},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4},
    {"r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9", 5},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4},
    {"r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1PNBPN2/PBQ2PPP/R4RK1 b - - 0 11", 5},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7},
    {"8/8/4k3/3p4/3P4/4K3/8/8 b - - 0 1", 9},
    {"2r3k1/5pp1/p3p2p/1p1rP3/3R4/P4N1P/1P3PP1/3R2K1 b - - 0 30", 6},
    {"8/1P3k2/8/3K4/8/8/5p2/8 w - - 0 60", 7},
    {"8/8/8/4k3/8/8/8/3QK3 w - - 0 50", 6},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 5},
    {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 5},
    {"5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1", 5},
    {"r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1", 5},
    {"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", 5},
    {"r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1", 5},
};

TEST_F(ParallelSearch, EveryIterationIsTheOneThreadOne) {
    for (const Case& c : Cases) {
        const Outcome one = Run(c.Fen, c.Depth, 1);
        ASSERT_FALSE(one.Iterations.empty()) << c.Fen;
        for (int threads : {2, 8}) {
            const Outcome many = Run(c.Fen, c.Depth, threads);
            std::ostringstream what;
            what << c.Fen << " with " << threads << " threads";
            ExpectSameIterations(one, many, what.str());
            EXPECT_GE(many.Positions, one.Positions / 2) << "the count holds the helpers' positions too";
        }
    }
}

// Stopped at any moment, a search on 4 threads leaves what one thread stopped after some
// root move of the same iteration leaves: the moves before it with that iteration's scores,
// the others with the scores they came in with.
TEST_F(ParallelSearch, AStoppedSearchEndsAsOneThreadCould) {
    const char* fens[] = {Cases[3].Fen, Cases[12].Fen, Cases[5].Fen};
    const int deepest = 7;
    int interrupted = 0;
    for (const char* fen : fens) {
        const Outcome one = Run(fen, deepest, 1);
        std::map<int, const Iteration*> byDepth;
        for (const Iteration& it : one.Iterations)
            if (!it.Mate) byDepth[it.Depth] = &it;
        for (int ms : {0, 1, 2, 3, 5, 8, 12, 20, 30, 45}) {
            const Outcome many = Run(fen, deepest, 4, ms);
            std::ostringstream trace;
            trace << fen << " stopped after " << ms << " ms";
            SCOPED_TRACE(trace.str());
            ASSERT_FALSE(many.Iterations.empty());
            for (const Iteration& it : many.Iterations) {
                if (it.Mate) continue;
                ASSERT_TRUE(byDepth.count(it.Depth));
                EXPECT_EQ(it, *byDepth[it.Depth]) << "completed iterations are the one-thread ones";
            }
            const int last = many.Iterations.back().Depth;
            if (last >= deepest || byDepth.count(last + 1) == 0 || byDepth.count(last) == 0) continue;
            // The interrupted iteration: the one thread's scores up to some root move, then
            // the scores of the iteration before, less the carried-over shift.
            const Iteration& next = *byDepth[last + 1];
            const Iteration& before = *byDepth[last];
            const bool white = Pos.SideToMove;
            const int shift = 100 / (last + 1);
            std::map<MoveKey, int> carried;
            for (size_t i = 0; i < before.Order.size(); ++i)
                carried[before.Order[i]] = before.Scores[i] + (white ? -shift : shift);
            size_t k = 0;
            while (k < next.Order.size() && many.Final.at(next.Order[k]) == next.Scores[k]) ++k;
            for (size_t j = k; j < next.Order.size(); ++j)
                EXPECT_EQ(many.Final.at(next.Order[j]), carried.at(next.Order[j]))
                    << "root move " << j + 1 << " after the first not finished (" << k + 1 << ")";
            interrupted += k < next.Order.size();
        }
    }
    EXPECT_GT(interrupted, 0) << "no search was stopped inside an iteration";
}

}  // namespace
}  // namespace zamu
