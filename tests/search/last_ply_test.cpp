// The last ply's reply test against the whole list of the generator: on positions from
// random games steered into checks and on set-up boards with pins, checks and en-passant
// targets, the same answer to "mate, stalemate or a legal move" and, for every square that
// holds a piece of the other side, to "does a legal reply land here".
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "rules/movegen.h"
#include "rules/perft.h"
#include "search/last_ply.h"
#include "search/search.h"
#include "tests/support/positions.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

class LastPly : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }

    // Both answers for `white` at `ply` against GenerateMoves on the same board.
    void Compare(bool white, int16_t ply) {
        const Board board = Pos.GameBoard;
        GenerateMoves(white, ply);
        const PlyMoveList list = Pos.MoveList[ply];
        const int16_t expected = list.Count >= 1 ? 1 : list.Count;
        for (Square square = 22; square <= 99; ++square) {
            const int cell = Pos.GameBoard[square];
            if (cell == OffBoard || cell == Empty || (cell > 0) == white) continue;
            bool landsOn = false;
            const long long before = static_cast<long long>(Srch.NodeCount) + Srch.NodeBatch;
            const int16_t replies = line::LastPlyReplies(white, ply, square, InCheck(white), landsOn);
            ASSERT_EQ(static_cast<long long>(Srch.NodeCount) + Srch.NodeBatch, before + 1);
            ASSERT_EQ(Pos.GameBoard, board);
            bool listed = false;
            for (int i = 1; i <= list.Count; ++i) listed |= list.Moves[i].To == square;
            ASSERT_EQ(replies, expected) << Where(white, ply);
            ASSERT_EQ(landsOn, listed) << Where(white, ply) << " on " << SquareName(square);
            ++compared_;
            if (listed) ++landings_;
        }
        if (list.Count == Checkmate) ++mates_;
        if (list.Count == Stalemate) ++stalemates_;
    }

    std::string Where(bool white, int16_t ply) {
        return std::string(white ? "white" : "black") + " to move in " + testing::PlacementText() +
               " target " + std::to_string(Pos.EnPassantTarget[ply]);
    }

    Square RandomSquare() {
        const int file = 1 + static_cast<int>(random_() % 8);
        return SquareOf(file, 1 + static_cast<int>(random_() % 8));
    }

    std::mt19937 random_{7};
    int compared_ = 0, landings_ = 0, mates_ = 0, stalemates_ = 0;
};

// Random games, a checking move three times out of four when there is one.
TEST_F(LastPly, PositionsFromGamesFullOfChecks) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    for (const char* fen : starts) {
        for (int game = 0; game < 30; ++game) {
            ASSERT_TRUE(testing::LoadUncheckedFen(fen));
            bool white = Pos.SideToMove;
            for (int step = 0; step < 80; ++step) {
                const int16_t ply = static_cast<int16_t>(1 + step % 8);
                Pos.EnPassantTarget[ply] = Pos.EnPassantTarget[1];
                Compare(white, ply);
                if (HasFatalFailure()) return;
                GenerateMoves(white, 1);
                const PlyMoveList& list = Pos.MoveList[1];
                if (list.Count <= 0) break;
                Move m = list.Moves[1 + random_() % list.Count];
                if (random_() % 4 != 0) {
                    for (int i = 1; i <= list.Count; ++i)
                        if (list.Moves[i].Score == 1) m = list.Moves[i];
                }
                GameMoveUndo undo;
                MakeGameMove(m.From, m.To, 1, undo);
                Pos.EnPassantTarget[1] = Pos.EnPassantTarget[2];
                white = !white;
            }
        }
    }
    EXPECT_GT(compared_, 50000);
    EXPECT_GT(landings_, 5000);
    EXPECT_GT(mates_, 10);
}

// Stalemates, mates, and a check that only the king's capture of the checker answers.
TEST_F(LastPly, MatesStalematesAndSingleAnswers) {
    const char* boards[] = {
        "k7/8/1Q6/8/8/8/8/6K1 b - -",        // stalemate
        "k7/1Q6/2K5/8/8/8/8/8 b - -",        // mate
        "7k/6Q1/8/8/8/8/8/K7 b - -",         // the king takes the undefended queen
        "7k/6Q1/5B2/8/8/8/8/K7 b - -",       // defended: mate
        "4k3/4P3/4K3/8/8/8/8/8 b - -",       // stalemate by a pawn
    };
    for (const char* fen : boards) {
        ASSERT_TRUE(testing::LoadUncheckedFen(fen));
        Compare(Pos.SideToMove, 1);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(mates_, 2);
    EXPECT_EQ(stalemates_, 2);
}

// Few pieces around the kings: pins, checks, kings that may take only undefended pieces,
// pawns that have just stepped twice beside a pawn that may take them en passant.
TEST_F(LastPly, SetUpBoards) {
    const int8_t pieces[] = {Queen, Rook, Bishop, Knight, Pawn, Pawn};
    for (int trial = 0; trial < 10000; ++trial) {
        ASSERT_TRUE(testing::LoadUncheckedFen("8/8/8/8/8/8/8/8 w - -"));
        const bool white = random_() % 2 == 0;
        Pos.WhiteKingSquare = RandomSquare();
        do {
            Pos.BlackKingSquare = RandomSquare();
        } while (Pos.BlackKingSquare == Pos.WhiteKingSquare);
        Pos.GameBoard[Pos.WhiteKingSquare] = King;
        Pos.GameBoard[Pos.BlackKingSquare] = -King;
        for (int i = 1 + static_cast<int>(random_() % 8); i > 0; --i) {
            const Square sq = RandomSquare();
            if (Pos.GameBoard[sq] != Empty) continue;
            const int8_t piece = pieces[random_() % 6];
            if (piece == Pawn && (RankOf(sq) == 1 || RankOf(sq) == 8)) continue;
            Pos.GameBoard[sq] = random_() % 2 ? piece : static_cast<int8_t>(-piece);
        }
        if (InCheck(!white)) continue;
        const int file = 1 + static_cast<int>(random_() % 8);
        const Square passed = white ? SquareOf(file, 6) : SquareOf(file, 3);
        const Square pawn = static_cast<Square>(white ? passed - 10 : passed + 10);
        if (random_() % 2 == 0 && Pos.GameBoard[passed] == Empty && Pos.GameBoard[pawn] != King &&
            Pos.GameBoard[pawn] != -King) {
            Pos.GameBoard[pawn] = white ? -Pawn : Pawn;
            const Square beside = static_cast<Square>(random_() % 2 ? pawn - 1 : pawn + 1);
            if (IsPlayingSquare(beside) && Pos.GameBoard[beside] == Empty) Pos.GameBoard[beside] = white ? Pawn : -Pawn;
            if (InCheck(!white)) continue;
            Pos.EnPassantTarget[1] = passed;
        }
        Compare(white, 1);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(mates_, 20);
    EXPECT_GT(landings_, 1000);
}

TEST_F(LastPly, ListsThatCouldPassTheCapAreGeneratedWhole) {
    struct Case {
        const char* Fen;
        int Depth;
        bool Fits;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 9, true},
        // 139 moves at most, and 23 more for every pawn made a queen: one move in five.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 39, true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 59, false},
        // Eight queens, a king and two pawns one step from promotion: one of them promotes
        // within one own move.
        {"k7/PP6/8/8/8/8/QQQQQQQQ/K7 w - -", 1, false},
        {"k7/8/8/8/8/8/QQQQQQQ1/K7 w - -", 7, true},
        {"k7/qqqqqqqq/8/8/8/8/8/K7 w - -", 3, true},
        {"kq6/qqqqqqqq/8/8/8/8/8/K7 w - -", 3, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testing::LoadUncheckedFen(c.Fen));
        EXPECT_EQ(line::ListCannotOverflow(c.Depth), c.Fits) << c.Fen << " depth " << c.Depth;
    }
}

}  // namespace
}  // namespace zamu
