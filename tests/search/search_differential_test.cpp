// The engine's search against the plain reference search, on positions from seeded random
// games and random set-up boards: after every iteration of depths 1 to 5, in the mate hunt
// and in the normal search, the same root scores and bonuses, the same root order, the same
// number of generated positions, the same chosen move, and the board, the king squares and
// RunningEval put back.  Some searches are cut short by the deadline on a clock that moves
// at every reading, so that the interrupted iterations are compared too.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/engine_settings.h"
#include "search/search.h"
#include "tests/search/reference_search.h"
#include "tests/search/search_fixture.h"
#include "tests/support/fake_backend.h"
#include "tests/support/positions.h"

namespace zamu {
namespace {

using RootFn = void (*)(bool);

// How one position is searched.
struct Plan {
    bool White = true;
    int Depth = 5;             // the deepest normal iteration
    bool MateHunt = false;     // first the mate hunt at depths 1, 3, 5 (up to Depth)
    bool Narrow = false;       // the hunt starts narrow
    int MateDepth = 0;         // a mate-in-n problem: no selective zone
    int MoveNumber = 1;
    double Deadline = 0;       // seconds of the moving clock (0 = none), anew for each phase
};

// What one iteration left behind.
struct Iteration {
    bool Mate = false;
    int Depth = 0;
    std::vector<int> Scores, Bonuses, Order;
    int Pruned = 0;
    long long Generations = 0;
    bool Stopped = false;
    std::string RootText;

    bool operator==(const Iteration&) const = default;
};

struct Outcome {
    std::vector<Iteration> Iterations;
    int Chosen = 0;            // From * 256 + To of the best root move at the end
    Board After{};
    Square WhiteKing = 0, BlackKing = 0;
    int RunningEval = 0;
    std::vector<int> Targets;

    bool operator==(const Outcome&) const = default;
};

std::string Describe(const Iteration& it) {
    std::ostringstream text;
    text << (it.Mate ? "mate hunt" : "normal") << " depth " << it.Depth << (it.Stopped ? " (stopped)" : "")
         << " generations " << it.Generations << " pruned " << it.Pruned << "\n  scores";
    for (size_t i = 0; i < it.Scores.size(); ++i)
        text << " " << MoveName(static_cast<Square>(it.Order[i] / 256), static_cast<Square>(it.Order[i] % 256)) << "="
             << it.Scores[i] << "/" << it.Bonuses[i];
    return text.str();
}

long long Generations() { return static_cast<long long>(Srch.NodeCount) + Srch.NodeBatch; }

// The think driver's sort: best first, the earlier of equal scores first.
void SortRoot(bool white, int count) {
    for (int s = 1; s < count; ++s) {
        int best = s;
        for (int r = s + 1; r <= count; ++r)
            if (white ? Srch.RootScore[r] > Srch.RootScore[best] : Srch.RootScore[r] < Srch.RootScore[best]) best = r;
        if (best == s) continue;
        std::swap(Srch.RootScore[s], Srch.RootScore[best]);
        std::swap(Srch.RootBonus[s], Srch.RootBonus[best]);
        std::swap(Pos.MoveList[1].Moves[s], Pos.MoveList[1].Moves[best]);
    }
}

class SearchDifferential : public ::testing::Test {
protected:
    void SetUp() override { backend_ = &testing::InstallFakeBackend(); }
    void TearDown() override { SetSearchThreads(1); }

    void ClearRootTables() {
        for (int i = 0; i <= MaxMoves; ++i) Srch.RootScore[i] = Srch.RootBonus[i] = 0;
    }

    void StartClock(const Plan& plan) {
        backend_->TimeHundredths = 0;
        backend_->StepPerReading = plan.Deadline > 0 ? 1 : 0;
        Srch.SearchStartTime = GetTime();
        Srch.Deadline = plan.Deadline;
    }

    Iteration Record(bool mate, int count) {
        Iteration it;
        it.Mate = mate;
        it.Depth = Srch.MaxDepth;
        for (int i = 1; i <= count; ++i) {
            it.Scores.push_back(Srch.RootScore[i]);
            it.Bonuses.push_back(Srch.RootBonus[i]);
            it.Order.push_back(Pos.MoveList[1].Moves[i].From * 256 + Pos.MoveList[1].Moves[i].To);
        }
        it.Pruned = Srch.PrunedRootMoves;
        it.Generations = Generations();
        it.Stopped = Srch.StopSearch;
        it.RootText = Srch.RootText;
        // On several threads the helpers' positions and root moves are not the first thread's.
        if (SearchThreads() > 1 && rootSearch_ == RootSearch) {
            it.Generations = -1;
            it.RootText.clear();
        }
        return it;
    }

    // The mate hunt and the normal iterations as the think driver runs them, at fixed depths.
    Outcome Run(RootFn rootSearch, const Plan& plan) {
        rootSearch_ = rootSearch;
        Pos = start_;
        Engine.Level = 72000;        // no time rule of the game fires
        Engine.ExtendedTime = false;
        Engine.MateDepth = static_cast<int16_t>(plan.MateDepth);
        Srch.MoveNumber = static_cast<int16_t>(plan.MoveNumber);
        testing::PrepareRoot(plan.White);
        Srch.NodeCount = 0;
        Srch.NodeBatch = 0;
        Srch.StopSearch = false;
        Srch.RootText.clear();
        ClearRootTables();
        Outcome out;
        const int count = Pos.MoveList[1].Count;
        if (plan.MateHunt && count >= 1) {
            StartClock(plan);
            Srch.MatePhase = true;
            Srch.NarrowMateSearch = plan.Narrow;
            for (Srch.MaxDepth = 1; Srch.MaxDepth <= plan.Depth && !Srch.StopSearch; Srch.MaxDepth += 2) {
                Srch.PrunedRootMoves = 0;
                rootSearch(plan.White);
                out.Iterations.push_back(Record(true, count));
            }
            ClearRootTables();
        }
        StartClock(plan);
        Srch.MatePhase = false;
        Srch.StopSearch = false;
        for (Srch.MaxDepth = 1; Srch.MaxDepth <= plan.Depth && !Srch.StopSearch && count >= 1; ++Srch.MaxDepth) {
            rootSearch(plan.White);
            out.Iterations.push_back(Record(false, count));
            SortRoot(plan.White, count);
        }
        if (count >= 1) out.Chosen = Pos.MoveList[1].Moves[1].From * 256 + Pos.MoveList[1].Moves[1].To;
        out.After = Pos.GameBoard;
        out.WhiteKing = Pos.WhiteKingSquare;
        out.BlackKing = Pos.BlackKingSquare;
        out.RunningEval = Srch.RunningEval;
        for (int ply = 1; ply <= 6; ++ply) out.Targets.push_back(Pos.EnPassantTarget[ply]);
        Srch.Deadline = 0;
        return out;
    }

    // Both searches from the position on GameBoard; true when they agree.
    bool Compare(const Plan& plan) {
        start_ = Pos;
        Outcome expected = Run(reference::RootSearch, plan);
        if (SearchThreads() > 1) {
            for (Iteration& it : expected.Iterations) {
                it.Generations = -1;
                it.RootText.clear();
            }
        }
        const Outcome actual = Run(RootSearch, plan);
        Pos = start_;
        ++compared_;
        for (const Iteration& it : expected.Iterations) {
            if (!it.Mate && it.Depth == 5 && !it.Stopped) ++fullDepthFive_;
            if (it.Stopped) ++stopped_;
        }
        if (actual == expected) return true;
        std::ostringstream text;
        text << (plan.White ? "white" : "black") << " to move in " << testing::PlacementText()
             << " move number " << plan.MoveNumber << " mate depth " << plan.MateDepth << " deadline "
             << plan.Deadline << " target " << start_.EnPassantTarget[1] << "\n";
        const size_t n = std::max(expected.Iterations.size(), actual.Iterations.size());
        for (size_t i = 0; i < n; ++i) {
            const bool same = i < expected.Iterations.size() && i < actual.Iterations.size() &&
                              expected.Iterations[i] == actual.Iterations[i];
            if (same) continue;
            if (i < expected.Iterations.size()) text << "expected " << Describe(expected.Iterations[i]) << "\n";
            if (i < actual.Iterations.size()) text << "actual   " << Describe(actual.Iterations[i]) << "\n";
            break;
        }
        if (expected.Chosen != actual.Chosen) text << "chosen move differs\n";
        if (expected.After != actual.After) text << "board not put back the same\n";
        ADD_FAILURE() << text.str();
        return false;
    }

    // A root move made as a game move and its position put into the history, so that the
    // root search finds that move repeating a position.
    void SeedRepetition(bool white) {
        GenerateMoves(white, 1);
        const PlyMoveList& list = Pos.MoveList[1];
        if (list.Count < 1) return;
        const Move m = list.Moves[1 + random_() % list.Count];
        GameMoveUndo undo;
        MakeGameMove(m.From, m.To, 1, undo);
        CopyBoard(Pos.PositionHistory[1 + random_() % HistorySize], Pos.GameBoard);
        UnmakeGameMove(undo, 1);
    }

    // One draw after the other, so that every compiler builds the same boards.
    Square RandomSquare() {
        const int file = 1 + static_cast<int>(random_() % 8);
        return SquareOf(file, 1 + static_cast<int>(random_() % 8));
    }

    Plan PlanFor(bool white) {
        Plan plan;
        plan.White = white;
        const int pick = static_cast<int>(random_() % 20);
        plan.MateHunt = pick < 6;
        plan.Narrow = pick < 2;
        plan.MateDepth = pick == 19 ? 2 : pick == 18 ? 3 : 0;
        plan.MoveNumber = static_cast<int>(random_() % 45);
        // Most searches are bounded by the clock so that the test stays quick; some are cut
        // short early in an iteration.
        plan.Deadline = random_() % 4 == 0 ? 0.05 * (1 + random_() % 20) : 12.0;
        return plan;
    }

    RootFn rootSearch_ = nullptr;
    std::mt19937 random_{20261225};
    testing::FakeBackend* backend_ = nullptr;
    PositionTables start_;
    int compared_ = 0, fullDepthFive_ = 0, stopped_ = 0;
};

// Positions along random games from openings, middlegames and endings; both sides to move,
// the history filled with the game's own positions.
TEST_F(SearchDifferential, PositionsFromRandomGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - -",
        "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -",
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
    };
    for (const char* fen : starts) {
        for (int game = 0; game < 4; ++game) {
            ASSERT_TRUE(testing::LoadUncheckedFen(fen));
            InvalidateHistory();
            CopyBoard(Pos.ShownBoard, Pos.GameBoard);
            bool white = Pos.SideToMove;
            for (int step = 0; step < 60; ++step) {
                if (step % 6 == 5 && !Compare(PlanFor(white))) return;
                if (!testing::PlayRandomGameMove(white, random_)) break;
                PushHistory();
                white = !white;
            }
        }
    }
    EXPECT_GT(compared_, 200);
    EXPECT_GT(fullDepthFive_, 20);
    EXPECT_GT(stopped_, 20);
}

// Set-up boards no game reaches as easily: few pieces, lone kings, pawns about to promote,
// kings at home with castling rights, en-passant targets, positions that repeat the history.
TEST_F(SearchDifferential, SetUpBoards) {
    const int8_t pieces[] = {Queen, Rook, Bishop, Knight, Pawn, Pawn, Pawn};
    int trials = 0;
    while (compared_ < 150 && trials++ < 2000) {
        ASSERT_TRUE(testing::LoadUncheckedFen("8/8/8/8/8/8/8/8 w - -"));
        InvalidateHistory();
        const bool white = random_() % 2 == 0;
        const bool home = random_() % 3 == 0;
        Pos.WhiteKingSquare = home ? 26 : RandomSquare();
        do {
            Pos.BlackKingSquare = home ? 96 : RandomSquare();
        } while (Pos.BlackKingSquare == Pos.WhiteKingSquare);
        Pos.GameBoard[Pos.WhiteKingSquare] = King;
        Pos.GameBoard[Pos.BlackKingSquare] = -King;
        if (home) {
            for (Square sq : {22, 29}) Pos.GameBoard[sq] = Rook;
            for (Square sq : {92, 99}) Pos.GameBoard[sq] = -Rook;
            Pos.WhiteKingMoved = Pos.BlackKingMoved = false;
            Pos.WhiteRookA1Moved = Pos.WhiteRookH1Moved = Pos.BlackRookA8Moved = Pos.BlackRookH8Moved = false;
        }
        // One side alone with its king now and then.
        const int lone = static_cast<int>(random_() % 5);
        const int count = 1 + static_cast<int>(random_() % 10);
        for (int i = 0; i < count; ++i) {
            const Square sq = RandomSquare();
            if (Pos.GameBoard[sq] == King || Pos.GameBoard[sq] == -King) continue;
            int8_t piece = pieces[random_() % 7];
            bool whitePiece = random_() % 2 == 0;
            if (lone == 0) whitePiece = false;
            if (lone == 1) whitePiece = true;
            // Pawns stay off the first and last ranks, and often near promotion.
            if (piece == Pawn && (RankOf(sq) == 1 || RankOf(sq) == 8)) continue;
            Pos.GameBoard[sq] = whitePiece ? piece : static_cast<int8_t>(-piece);
        }
        // The side not to move must not be in check.
        if (InCheck(!white)) continue;
        // A pawn that has just stepped twice, now and then.
        const int file = 1 + static_cast<int>(random_() % 8);
        const Square passed = white ? SquareOf(file, 6) : SquareOf(file, 3);
        const Square pawn = static_cast<Square>(white ? passed - 10 : passed + 10);
        if (random_() % 3 == 0 && Pos.GameBoard[passed] == Empty && Pos.GameBoard[pawn] == (white ? -Pawn : Pawn))
            Pos.EnPassantTarget[1] = passed;
        if (random_() % 4 == 0) SeedRepetition(white);
        if (!Compare(PlanFor(white))) return;
    }
    EXPECT_GE(compared_, 150);
}

// The engine on 8 threads against the one-thread reference, on positions of random games and
// with the mate hunt now and then; no clock stops these searches.
TEST_F(SearchDifferential, EightThreadsGiveTheReferenceResult) {
    SetSearchThreads(8);
    const char* starts[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    for (const char* fen : starts) {
        ASSERT_TRUE(testing::LoadUncheckedFen(fen));
        InvalidateHistory();
        bool white = Pos.SideToMove;
        for (int step = 0; step < 24; ++step) {
            if (step % 4 == 3) {
                Plan plan = PlanFor(white);
                plan.Deadline = 0;
                if (!Compare(plan)) break;
            }
            if (!testing::PlayRandomGameMove(white, random_)) break;
            PushHistory();
            white = !white;
        }
    }
    SetSearchThreads(1);
    EXPECT_GE(compared_, 15);
}

}  // namespace
}  // namespace zamu
