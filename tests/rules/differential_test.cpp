// The engine's generator against the plain transcription of the rules, on many positions
// reached by random legal play and on random set-up boards: the same list in the same order,
// with the same squares and Score bytes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "rules/movegen.h"
#include "rules/perft.h"
#include "tests/rules/fen_loader.h"
#include "tests/rules/reference_rules.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// What the sample of positions covered, so that a change that narrows it shows.
struct Coverage {
    int Positions = 0;
    int Castlings = 0;
    int EnPassants = 0;
    int Promotions = 0;
    int Checks = 0;
    int InCheck = 0;
    int Mates = 0;
    int Stalemates = 0;
    int Full = 0;   // lists that reached the 250 cap
};

std::string ListText(const PlyMoveList& list) {
    std::ostringstream text;
    text << "count " << list.Count << ":";
    for (int i = 1; i <= list.Count; ++i) {
        text << " " << MoveName(list.Moves[i].From, list.Moves[i].To) << "/" << int(list.Moves[i].Score);
    }
    return text.str();
}

bool SameList(const PlyMoveList& a, const PlyMoveList& b) {
    if (a.Count != b.Count) return false;
    for (int i = 1; i <= a.Count; ++i) {
        if (a.Moves[i].From != b.Moves[i].From || a.Moves[i].To != b.Moves[i].To || a.Moves[i].Score != b.Moves[i].Score) {
            return false;
        }
    }
    return true;
}

class RulesDifferential : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }

    // Generates `white`'s moves at `ply` with both generators and compares them.
    void Compare(bool white, int16_t ply) {
        const Board board = Pos.GameBoard;
        reference::GenerateMoves(white, ply);
        const PlyMoveList expected = Pos.MoveList[ply];
        ASSERT_EQ(Pos.GameBoard, board);
        GenerateMoves(white, ply);
        ASSERT_EQ(Pos.GameBoard, board) << rules_test::PlacementText();
        const PlyMoveList& actual = Pos.MoveList[ply];
        ASSERT_TRUE(SameList(actual, expected))
            << (white ? "white" : "black") << " to move in " << rules_test::PlacementText() << " target "
            << Pos.EnPassantTarget[ply] << "\nexpected " << ListText(expected) << "\nactual   " << ListText(actual);
        Tally(white, actual);
    }

    void Tally(bool white, const PlyMoveList& list) {
        ++seen.Positions;
        if (list.Count == Checkmate) ++seen.Mates;
        if (list.Count == Stalemate) ++seen.Stalemates;
        if (list.Count == MaxMoves) ++seen.Full;
        if (reference::RefInCheck(white)) ++seen.InCheck;
        for (int i = 1; i <= list.Count; ++i) {
            const Move& m = list.Moves[i];
            const int piece = Pos.GameBoard[m.From];
            if ((piece == King || piece == -King) && (m.To - m.From == 2 || m.From - m.To == 2)) ++seen.Castlings;
            if ((piece == Pawn || piece == -Pawn) && (m.To > 90 || m.To < 30)) ++seen.Promotions;
            if ((piece == Pawn || piece == -Pawn) && (m.To - m.From) % 10 != 0 && Pos.GameBoard[m.To] == Empty) {
                ++seen.EnPassants;
            }
            if (m.Score == 1) ++seen.Checks;
        }
    }

    // Random games from `fen`; every position is compared for the side to move and, with no
    // en-passant target, for the other side too (an illegal but well-defined set-up).  The
    // game's position stays at ply 1; the lists are made at varying plies.
    void PlayRandomGames(const char* fen, int games, int plies) {
        for (int game = 0; game < games; ++game) {
            ASSERT_TRUE(rules_test::LoadFen(fen));
            bool white = Pos.SideToMove;
            for (int step = 0; step < plies; ++step) {
                const int16_t target = Pos.EnPassantTarget[1];
                const int16_t ply = static_cast<int16_t>(1 + step % MaxPly);
                Pos.EnPassantTarget[ply] = 0;
                Compare(!white, ply);
                Pos.EnPassantTarget[ply] = target;
                Compare(white, ply);
                if (HasFatalFailure()) return;
                const PlyMoveList& list = Pos.MoveList[ply];
                if (list.Count <= 0) break;
                const Move m = list.Moves[1 + random() % list.Count];
                Pos.EnPassantTarget[1] = target;
                GameMoveUndo undo;
                MakeGameMove(m.From, m.To, 1, undo);
                Pos.EnPassantTarget[1] = Pos.EnPassantTarget[2];
                white = !white;
            }
        }
    }

    std::mt19937 random{20240611};
    Coverage seen;
};

TEST_F(RulesDifferential, RandomGamesFromKnownPositions) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6",
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
    };
    for (const char* fen : starts) {
        PlayRandomGames(fen, 25, 80);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.Positions, 20000);
    EXPECT_GT(seen.Castlings, 100);
    EXPECT_GT(seen.EnPassants, 20);
    EXPECT_GT(seen.Promotions, 100);
    EXPECT_GT(seen.Checks, 1000);
    EXPECT_GT(seen.InCheck, 500);
    EXPECT_GT(seen.Mates + seen.Stalemates, 0);
}

// Boards no game reaches: pawns on their first and last ranks, kings side by side, kings
// already in check, crowds of queens, en-passant targets with a pawn beside.
TEST_F(RulesDifferential, RandomSetUpBoards) {
    const int8_t pieces[] = {Queen, Rook, Bishop, Knight, Pawn, Pawn};
    for (int trial = 0; trial < 6000; ++trial) {
        ASSERT_TRUE(rules_test::LoadFen("8/8/8/8/8/8/8/8 w - -"));
        const bool white = random() % 2 == 0;
        const bool crowded = trial % 10 == 0;   // queens of the side to move
        const int count = crowded ? 14 + random() % 8 : 2 + random() % 20;
        for (int i = 0; i < count; ++i) {
            const Square sq = SquareOf(1 + random() % 8, 1 + random() % 8);
            if (crowded) {
                Pos.GameBoard[sq] = white ? Queen : -Queen;
            } else {
                const int8_t piece = pieces[random() % 6];
                Pos.GameBoard[sq] = static_cast<int8_t>(random() % 2 ? piece : -piece);
            }
        }
        // Kings, often on their castling squares with the rooks at home.
        const bool home = random() % 2 == 0;
        Pos.WhiteKingSquare = home ? 26 : SquareOf(1 + random() % 8, 1 + random() % 8);
        Pos.GameBoard[Pos.WhiteKingSquare] = King;
        do {
            Pos.BlackKingSquare = home ? 96 : SquareOf(1 + random() % 8, 1 + random() % 8);
        } while (Pos.BlackKingSquare == Pos.WhiteKingSquare && !home);
        Pos.GameBoard[Pos.BlackKingSquare] = -King;
        if (home) {
            for (Square sq : {22, 29}) if (random() % 3 != 0) Pos.GameBoard[sq] = Rook;
            for (Square sq : {92, 99}) if (random() % 3 != 0) Pos.GameBoard[sq] = -Rook;
        }
        Pos.WhiteKingMoved = random() % 4 == 0;
        Pos.WhiteRookA1Moved = random() % 4 == 0;
        Pos.WhiteRookH1Moved = random() % 4 == 0;
        Pos.BlackKingMoved = random() % 4 == 0;
        Pos.BlackRookA8Moved = random() % 4 == 0;
        Pos.BlackRookH8Moved = random() % 4 == 0;

        // An en-passant target only where a double step could just have been made.
        Pos.EnPassantTarget[1] = 0;
        const int file = 1 + random() % 8;
        const Square passed = white ? SquareOf(file, 6) : SquareOf(file, 3);
        const Square pawn = white ? passed - 10 : passed + 10;
        if (random() % 2 == 0 && Pos.GameBoard[passed] == Empty && Pos.GameBoard[passed + (white ? 10 : -10)] == Empty) {
            if (Pos.GameBoard[pawn] != King && Pos.GameBoard[pawn] != -King) {
                Pos.GameBoard[pawn] = white ? -Pawn : Pawn;
                Pos.EnPassantTarget[1] = passed;
                const Square beside = random() % 2 ? pawn - 1 : pawn + 1;
                if (IsPlayingSquare(beside) && Pos.GameBoard[beside] != King && Pos.GameBoard[beside] != -King) {
                    Pos.GameBoard[beside] = white ? Pawn : -Pawn;
                }
            }
        }
        Compare(white, 1);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.EnPassants, 200);
    EXPECT_GT(seen.InCheck, 500);
}

// Lists at the 250 cap: a board of 34 queens with 263 legal moves, thinned out, with an enemy
// piece dropped in now and then, for both colours.
TEST_F(RulesDifferential, CrowdedBoardsAtTheCap) {
    for (int trial = 0; trial < 400; ++trial) {
        ASSERT_TRUE(rules_test::LoadFen("QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q5QQ/Q4Qpp/KQQQQQnk w - -"));
        for (int i = random() % 4; i > 0; --i) {
            const Square sq = SquareOf(1 + random() % 8, 1 + random() % 8);
            if (Pos.GameBoard[sq] == Queen) Pos.GameBoard[sq] = Empty;
        }
        if (random() % 3 == 0) {
            const Square sq = SquareOf(1 + random() % 8, 1 + random() % 8);
            if (Pos.GameBoard[sq] != King && Pos.GameBoard[sq] != -King) {
                Pos.GameBoard[sq] = static_cast<int8_t>(-(2 + random() % 5));
            }
        }
        const bool white = random() % 2 == 0;
        if (!white) {   // the same board with the colours exchanged and the ranks mirrored
            const Board board = Pos.GameBoard;
            for (int file = 1; file <= 8; ++file) {
                for (int rank = 1; rank <= 8; ++rank) {
                    Pos.GameBoard[SquareOf(file, rank)] = static_cast<int8_t>(-board[SquareOf(file, 9 - rank)]);
                }
            }
            Pos.WhiteKingSquare = SquareOf(8, 8);
            Pos.BlackKingSquare = SquareOf(1, 8);
        }
        Compare(white, 1);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.Full, 100);
}

}  // namespace
}  // namespace zamu
