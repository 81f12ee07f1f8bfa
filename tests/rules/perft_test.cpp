// Move-sequence counts against published figures, and the take-back of played-game moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstdint>
#include <random>
#include <string>

#include "rules/movegen.h"
#include "rules/perft.h"
#include "tests/support/positions.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// Checks generated moves by counting move sequences, and checks that played-game moves can be made
// and taken back without a trace. Counts start from a FEN loaded into the shared Pos and are
// compared with a table or with a second counting mode that lists the last ply. The game-move
// tests call MakeGameMove and UnmakeGameMove, often between two Snapshots that must be equal. Ply
// 1 is the base: a move made there writes the en-passant target of ply 2.
constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// One row of the table. Name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct PerftCase {
    const char* Name;
    const char* Fen;
    int Depth;
    uint64_t Count;
};

// Published counts, used only at depths where no pawn can reach its last rank (the generator
// promotes to a queen only).
const PerftCase PerftCases[] = {
    {"start1", StartFen, 1, 20},
    {"start2", StartFen, 2, 400},
    {"start3", StartFen, 3, 8902},
    {"start4", StartFen, 4, 197281},
    {"start5", StartFen, 5, 4865609},
    {"kiwipete1", Kiwipete, 1, 48},
    {"kiwipete2", Kiwipete, 2, 2039},
    {"kiwipete3", Kiwipete, 3, 97862},
    {"rookEnding1", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 1, 14},
    {"rookEnding2", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 2, 191},
    {"rookEnding3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 3, 2812},
    {"rookEnding4", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, 43238},
    {"rookEnding5", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
    {"middlegame3", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 3, 89890},
    {"middlegame4", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 4, 3894594},
    {"shortCastleChecks", "5k2/8/8/8/8/8/8/4K2R w K -", 6, 661072},
    {"longCastleChecks", "3k4/8/8/8/8/8/8/R3K3 w Q -", 6, 803711},
    {"castlingRights", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq -", 4, 1274206},
    {"castlingPrevented", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq -", 4, 1720476},
    {"doubleCheck", "8/8/2k5/5q2/5n2/8/5K2/8 b - -", 4, 23527},
};

class RulesPerft : public ::testing::TestWithParam<PerftCase> {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
};

TEST_P(RulesPerft, MatchesPublishedCount) {
    const PerftCase& c = GetParam();
    ASSERT_TRUE(testing::LoadFen(c.Fen));
    const Board before = Pos.GameBoard;
    EXPECT_EQ(Perft(Pos.SideToMove, c.Depth, 1), c.Count);
    EXPECT_EQ(Pos.GameBoard, before) << "the count must leave the board as it found it";
    // Rows of depth 5 and 6 run the default count only. Up to depth 4 both forms must reach the
    // same figure, so an error in just one of them shows which it is.
    if (c.Depth <= 4) {   // the last ply listed by GenerateMoves instead of counted
        PerftOptions listed;
        listed.ListLeaves = true;
        EXPECT_EQ(Perft(Pos.SideToMove, c.Depth, 1, listed), c.Count);
    }
}

// A count told to stop gives up at once and leaves the position, the flags and the en-passant
// targets as it found them.
TEST(RulesPerftStop, StoppedCountLeavesThePositionAsFound) {
    testing::InstallFakeBackend();
    ASSERT_TRUE(testing::LoadFen("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"));
    const Board board = Pos.GameBoard;
    // King squares and flags are stored apart from the board, so an equal board does not prove
    // that they were restored.
    const Square whiteKing = Pos.WhiteKingSquare, blackKing = Pos.BlackKingSquare;
    const bool blackKingMoved = Pos.BlackKingMoved, whiteKingMoved = Pos.WhiteKingMoved;
    // The whole array is copied, not just ply 1, so a target left behind at a deeper ply is
    // noticed too.
    int16_t targets[PlyEntries];
    std::copy(std::begin(Pos.EnPassantTarget), std::end(Pos.EnPassantTarget), targets);
    const std::atomic<bool> stop{true};
    PerftOptions options;
    options.Stop = &stop;
    // Forty plies could not be counted to the end: the start position alone passes 2^20
    // (1,048,576) at five plies, with 4,865,609. A result under the bound shows that the flag was
    // obeyed.
    EXPECT_LT(Perft(true, 40, 1, options), uint64_t{1} << 20) << "a stopped count ends at once";
    EXPECT_EQ(Pos.GameBoard, board);
    EXPECT_EQ(Pos.WhiteKingSquare, whiteKing);
    EXPECT_EQ(Pos.BlackKingSquare, blackKing);
    EXPECT_EQ(Pos.BlackKingMoved, blackKingMoved);
    EXPECT_EQ(Pos.WhiteKingMoved, whiteKingMoved);
    EXPECT_TRUE(std::equal(std::begin(targets), std::end(targets), std::begin(Pos.EnPassantTarget)));
}

INSTANTIATE_TEST_SUITE_P(Published, RulesPerft, ::testing::ValuesIn(PerftCases),
                         [](const ::testing::TestParamInfo<PerftCase>& info) { return info.param.Name; });

// The state that a move and its take-back must leave unchanged. SideToMove, the move lists and the
// history are not in it, so equal snapshots say nothing about those.
struct Snapshot {
    Board GameBoard;
    Square WhiteKing, BlackKing;
    // White king, a1 rook, h1 rook, then the black king, a8 rook and h8 rook; equality compares
    // them by index.
    bool Flags[6];
    int16_t EnPassant[PlyEntries];

    static Snapshot Take() {
        Snapshot s{};
        s.GameBoard = Pos.GameBoard;
        s.WhiteKing = Pos.WhiteKingSquare;
        s.BlackKing = Pos.BlackKingSquare;
        bool flags[6] = {Pos.WhiteKingMoved, Pos.WhiteRookA1Moved, Pos.WhiteRookH1Moved,
                         Pos.BlackKingMoved, Pos.BlackRookA8Moved, Pos.BlackRookH8Moved};
        std::copy(flags, flags + 6, s.Flags);
        std::copy(Pos.EnPassantTarget, Pos.EnPassantTarget + PlyEntries, s.EnPassant);
        return s;
    }
    bool operator==(const Snapshot& o) const {
        return GameBoard == o.GameBoard && WhiteKing == o.WhiteKing && BlackKing == o.BlackKing &&
               std::equal(Flags, Flags + 6, o.Flags) && std::equal(EnPassant, EnPassant + PlyEntries, o.EnPassant);
    }
};

// The count's own last two plies (the plain moves made on their two squares, the last ply
// counted without a list) against the listed form (every move a game move, every ply a
// GenerateMoves list), along random games that castle, take en passant, promote and lose
// castling rights to captured rooks.  Both must also leave the position as they found it.
TEST(RulesPerftCounting, CountedLastPliesMatchTheListedOnesAlongRandomGames) {
    testing::InstallFakeBackend();
    const char* starts[] = {
        StartFen,
        Kiwipete,
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
    };
    // The fixed seed repeats the same games on each run, so a failure can be reproduced. Changing
    // the FENs or the number of draws per move changes the games that follow.
    std::mt19937 random{20270101};
    PerftOptions listed;
    listed.ListLeaves = true;
    int positions = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 12; ++game) {
            ASSERT_TRUE(testing::LoadFen(fen));
            bool white = Pos.SideToMove;
            for (int step = 0; step < 70; ++step, ++positions) {
                // Steps 0, 8, 16 and so on to 64 count three plies, the others two, so 9 of at
                // most 70 steps pay for the deeper tree.
                const int depth = step % 8 == 0 ? 3 : 2;
                const Snapshot before = Snapshot::Take();
                const uint64_t counted = Perft(white, depth, 1);
                ASSERT_TRUE(Snapshot::Take() == before) << "after the count in " << testing::PlacementText();
                ASSERT_EQ(counted, Perft(white, depth, 1, listed))
                    << "depth " << depth << (white ? ", white" : ", black") << " to move in " << testing::PlacementText()
                    << " target " << Pos.EnPassantTarget[1];
                if (!testing::PlayRandomGameMove(white, random)) break;
                white = !white;
            }
        }
    }
    // Seven FENs, 12 games and 70 steps give at most 5,880 positions. The floor catches games that
    // break off early and would leave little to compare.
    EXPECT_GT(positions, 3000);
}

class RulesGameMove : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }

    // Plays a move of the current list of ply 1 as the game would, keeping ply 1 as the base.
    void Play(const std::string& name) {
        GenerateMoves(Pos.SideToMove, 1);
        // "h1h8" gives file 'h' - 'a' + 1 = 8 and rank 1, hence square 29, and 99 for h8. The name
        // must have this four-character form.
        Square from = SquareOf(name[0] - 'a' + 1, name[1] - '0');
        Square to = SquareOf(name[2] - 'a' + 1, name[3] - '0');
        bool listed = false;
        for (int i = 1; i <= Pos.MoveList[1].Count; ++i) {
            listed |= Pos.MoveList[1].Moves[i].From == from && Pos.MoveList[1].Moves[i].To == to;
        }
        // A failed ASSERT leaves only Play, not the test that called it, so later checks there
        // still run.
        ASSERT_TRUE(listed) << name << " is not legal in " << testing::PlacementText();
        GameMoveUndo undo;
        MakeGameMove(from, to, 1, undo);
        // The move at ply 1 stored its target at ply 2. Copying it down lets the next call see a
        // double step just played, and replaces an older target.
        Pos.EnPassantTarget[1] = Pos.EnPassantTarget[2];
        Pos.SideToMove = !Pos.SideToMove;
    }
};

TEST_F(RulesGameMove, CastlingMovesTheRookAndSetsTheKingFlag) {
    ASSERT_TRUE(testing::LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
    const Snapshot before = Snapshot::Take();
    GameMoveUndo undo;
    MakeGameMove(26, 28, 1, undo);
    EXPECT_EQ(Pos.GameBoard[26], Empty);
    EXPECT_EQ(Pos.GameBoard[29], Empty);
    EXPECT_EQ(Pos.GameBoard[28], King);
    EXPECT_EQ(Pos.GameBoard[27], Rook);
    EXPECT_EQ(Pos.WhiteKingSquare, 28);
    EXPECT_TRUE(Pos.WhiteKingMoved);
    EXPECT_FALSE(Pos.WhiteRookA1Moved);
    UnmakeGameMove(undo, 1);
    EXPECT_TRUE(Snapshot::Take() == before);

    // Black's long castling, e8c8, where the rook goes from 92 to 95. The undo record can be
    // reused because the first move was already taken back.
    MakeGameMove(96, 94, 1, undo);
    EXPECT_EQ(Pos.GameBoard[92], Empty);
    EXPECT_EQ(Pos.GameBoard[96], Empty);
    EXPECT_EQ(Pos.GameBoard[94], -King);
    EXPECT_EQ(Pos.GameBoard[95], -Rook);
    EXPECT_EQ(Pos.BlackKingSquare, 94);
    EXPECT_TRUE(Pos.BlackKingMoved);
    UnmakeGameMove(undo, 1);
    EXPECT_TRUE(Snapshot::Take() == before);
}

TEST_F(RulesGameMove, RookCapturedInItsCornerLosesCastling) {
    ASSERT_TRUE(testing::LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
    // One capture touches two corners: the rook leaves h1 and removes the one on h8, so both rook
    // flags must be set.
    Play("h1h8");
    EXPECT_TRUE(Pos.WhiteRookH1Moved);
    EXPECT_TRUE(Pos.BlackRookH8Moved);
    EXPECT_FALSE(Pos.BlackKingMoved);
    EXPECT_FALSE(Pos.BlackRookA8Moved);
}

TEST_F(RulesGameMove, RookThatReturnsInTheGameStaysMoved) {
    ASSERT_TRUE(testing::LoadFen("4k3/8/8/8/8/8/8/4K2R w K -"));
    Play("h1h3");
    Play("e8d8");
    Play("h3h1");
    Play("d8e8");
    EXPECT_TRUE(Pos.WhiteRookH1Moved);
    // The pieces stand as in the FEN again, with f1 and g1 empty, so only the remembered flag can
    // keep e1g1 (26 to 28) out of the list.
    GenerateMoves(true, 1);
    for (int i = 1; i <= Pos.MoveList[1].Count; ++i) {
        EXPECT_FALSE(Pos.MoveList[1].Moves[i].From == 26 && Pos.MoveList[1].Moves[i].To == 28);
    }
}

TEST_F(RulesGameMove, DoubleStepSetsTheTargetOfTheNextPly) {
    SetInitialPosition();
    // A non-zero value makes the take-back visible: it must bring back 55, not just clear the
    // entry.
    Pos.EnPassantTarget[2] = 55;
    GameMoveUndo undo;
    // e2e4 passes over e3, the middle square: (36 + 56) / 2 = 46.
    MakeGameMove(36, 56, 1, undo);
    EXPECT_EQ(Pos.EnPassantTarget[2], 46);
    UnmakeGameMove(undo, 1);
    EXPECT_EQ(Pos.EnPassantTarget[2], 55);
    MakeGameMove(84, 64, 1, undo);
    EXPECT_EQ(Pos.EnPassantTarget[2], 74);
    UnmakeGameMove(undo, 1);
    // This is no double step, so the entry must become 0; a stale target would offer the next ply
    // a false en-passant capture.
    MakeGameMove(27, 48, 1, undo);
    EXPECT_EQ(Pos.EnPassantTarget[2], 0);
    UnmakeGameMove(undo, 1);
}

TEST_F(RulesGameMove, EnPassantRemovesThePawnBesideAndPromotionMakesAQueen) {
    ASSERT_TRUE(testing::LoadFen("4k3/1P6/8/3pP3/8/8/8/4K3 w - d6"));
    const Snapshot before = Snapshot::Take();
    GameMoveUndo undo;
    // The captured pawn stands on d5 (65), not on the target d6 (75): a step of +9 puts it at From
    // - 1.
    MakeGameMove(66, 75, 1, undo);   // e5xd6
    EXPECT_EQ(Pos.GameBoard[65], Empty);
    EXPECT_EQ(Pos.GameBoard[75], Pawn);
    UnmakeGameMove(undo, 1);
    EXPECT_TRUE(Snapshot::Take() == before);
    MakeGameMove(83, 93, 1, undo);   // b7b8
    EXPECT_EQ(Pos.GameBoard[93], Queen);
    UnmakeGameMove(undo, 1);
    EXPECT_TRUE(Snapshot::Take() == before);
}

// Random games through positions with every kind of move: each game move taken back restores
// the board, the king squares, the flags and the targets exactly.
TEST_F(RulesGameMove, TakeBackRestoresEverythingAlongRandomGames) {
    std::mt19937 random(12345);
    for (const char* fen : {StartFen, Kiwipete, "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6"}) {
        for (int game = 0; game < 40; ++game) {
            ASSERT_TRUE(testing::LoadFen(fen));
            bool white = Pos.SideToMove;
            GameMoveUndo undo[60];
            int16_t ply = 1;
            for (; ply < 60; ++ply) {
                // Ply rises with the game, so the target stored for ply + 1 is read by the next
                // round without the copy that Play makes. PlyEntries must therefore cover index
                // 60.
                GenerateMoves(white, ply);
                if (Pos.MoveList[ply].Count <= 0) break;
                // Entries start at 1: with 20 moves, the remainder 0 to 19 becomes 1 to 20. The
                // break above keeps the divisor positive.
                const Move& m = Pos.MoveList[ply].Moves[1 + random() % Pos.MoveList[ply].Count];
                const Snapshot before = Snapshot::Take();
                MakeGameMove(m.From, m.To, ply, undo[ply]);
                // Checked while the move stands, because a king square that was never updated
                // would still pass the snapshot after the take-back.
                ASSERT_EQ(Pos.GameBoard[Pos.WhiteKingSquare], King);
                ASSERT_EQ(Pos.GameBoard[Pos.BlackKingSquare], -King);
                UnmakeGameMove(undo[ply], ply);
                ASSERT_TRUE(Snapshot::Take() == before) << MoveName(m.From, m.To) << " in " << testing::PlacementText();
                // Made again and kept, so the game goes on from a position that has been through a
                // take-back.
                MakeGameMove(m.From, m.To, ply, undo[ply]);
                white = !white;
            }
        }
    }
}

}  // namespace
}  // namespace zamu
