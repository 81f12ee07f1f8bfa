// Commands taken in the order they came, go searchmoves, 64-bit node counts and the largest
// move number, through the dispatcher and the reader.
#include <chrono>
#include <thread>

#include "rules/movegen.h"
#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

using UciCommands = UciSession;

// The main loop on its own thread; the test plays the reader.
class UciOrder : public WithMainLoop<UciSession> {};

// go infinite; stop; go infinite; stop: the second stop arrives while the first search may
// still be unwinding with the second go queued, and must end the second search.  Each of the
// interleavings gets one bestmove per go, without waiting for the end of input.
TEST_F(UciOrder, AStopBehindAQueuedGoStopsThatGo) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ResetUciState();
        Uci.Options.OwnBook = false;
        Uci.Capture = &output;
        output.clear();
        StartLoop();
        SubmitLine("go infinite");
        if (round % 2 == 0) {
            ASSERT_TRUE(WaitForCount("info depth 1 ", 1));
        }
        SubmitLine("stop");
        SubmitLine("go infinite");
        if (round % 4 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SubmitLine("stop");
        ASSERT_TRUE(WaitForCount("bestmove ", 2)) << "the second go was not stopped";
        SubmitLine("isready");
        ASSERT_TRUE(WaitForCount("readyok", 1));
        SubmitLine("quit");
        loop.join();
        EXPECT_EQ(CountSent("bestmove "), 2);
    }
}

// A go sent while an infinite search runs ends it: each go still gets its one bestmove.
TEST_F(UciOrder, AGoBehindAnInfiniteSearchEndsIt) {
    StartLoop();
    SubmitLine("go infinite");
    ASSERT_TRUE(WaitForCount("info depth 1 ", 1));
    SubmitLine("go depth 2");
    ASSERT_TRUE(WaitForCount("bestmove ", 2));
    SubmitLine("quit");
    loop.join();
    EXPECT_EQ(CountSent("bestmove "), 2);
}

TEST_F(UciCommands, SearchmovesRestrictsTheRoot) {
    struct Case {
        const char* Go;
        std::vector<std::string> Allowed;   // empty: any legal move
        int Complaints;
    };
    const Case cases[] = {
        {"go depth 3 searchmoves a2a3 h2h4", {"a2a3", "h2h4"}, 0},
        {"go depth 3 searchmoves g1f3", {"g1f3"}, 0},                       // a single move: at once
        {"go searchmoves e2e5 b1c3 x9 depth 3", {"b1c3"}, 2},                // illegal ones skipped
        {"go depth 2 searchmoves e7e5", {}, 2},                              // none legal: all moves
        {"go depth 3 searchmoves", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Go);
        Run("position startpos");
        std::vector<std::string> answer = Run(c.Go);
        std::string best = LastStartingWith(answer, "bestmove ").substr(9);
        if (!c.Allowed.empty()) {
            EXPECT_NE(std::find(c.Allowed.begin(), c.Allowed.end(), best), c.Allowed.end()) << best;
        }
        for (const std::string& line : answer) {
            if (!StartsWith(line, "info depth ") || c.Allowed.empty()) continue;
            std::string pv = line.substr(line.find(" pv ") + 4);
            EXPECT_NE(std::find(c.Allowed.begin(), c.Allowed.end(), pv), c.Allowed.end()) << line;
        }
        EXPECT_EQ(CountStartingWith(answer, "info string "), c.Complaints);
        UciMove move;
        EXPECT_EQ(ParseLegalMove(best, move), "");
        EXPECT_EQ(Srch.SearchMoves.Count, 0) << "the restriction is that go's alone";
    }
    // The next go searches every move again: the best of all is not a2a3.
    Run("position startpos");
    EXPECT_EQ(Run("go depth 3 searchmoves a2a3").back(), "bestmove a2a3");
    EXPECT_NE(Run("go depth 3").back(), "bestmove a2a3");
}

// The iteration report counts in 64 bits, and so does the nodes limit it applies.
TEST_F(UciCommands, NodeCountsPastThirtyOneBits) {
    Run("position startpos");
    GenerateMoves(true, 1);
    Uci.Current = UciSearch{true, 0, 3000000000LL, ""};
    Srch.CompletedDepth = 5;
    Srch.StopSearch = false;
    Srch.NodeCount = 2999999000LL;
    Srch.NodeBatch = 999;
    output.clear();
    ReportIteration();
    EXPECT_NE(output.find(" nodes 2999999999 "), std::string::npos) << output;
    EXPECT_FALSE(Srch.StopSearch) << "one position short of the limit";
    Srch.NodeBatch = 1000;
    ReportIteration();
    EXPECT_TRUE(Srch.StopSearch);

    // The go field itself is read in full.
    GoLimits limits = ParseGo(SplitTokens("go nodes 4294967296000"));
    EXPECT_EQ(limits.Nodes, 4294967296000LL);
    Uci.Current = UciSearch{};
}

// A FEN at the largest move number plays on, with Black to move too.
TEST_F(UciCommands, TheLargestMoveNumberPlaysOn) {
    for (const char* side : {"w", "b"}) {
        SCOPED_TRACE(side);
        std::string fen = std::string("position fen 4k3/8/8/8/8/8/8/R3K3 ") + side + " - - 0 40000";
        std::string moves = side[0] == 'b' ? " moves e8d7 e1d1 d7c6" : " moves e1d1 e8d7 d1c1";
        EXPECT_TRUE(Run(fen + moves).empty());
        EXPECT_EQ(Game.MoveNumber, MaxMoveNumber);
        EXPECT_EQ(Game.MoveText.size(), 12u);
        std::string best = Run("go depth 2").back();
        UciMove move;
        EXPECT_EQ(ParseLegalMove(best.substr(9), move), "") << best;
    }
}

}  // namespace
}  // namespace zamu::uci_test
