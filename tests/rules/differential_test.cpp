// The engine's generator against the plain transcription of the rules, on many positions
// reached by random legal play and on random set-up boards: the same list in the same order,
// with the same squares and Score bytes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "rules/movegen.h"
#include "rules/perft.h"
#include "tests/support/positions.h"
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
    // Positions whose side to move is in check, and what their lists hold.
    int DoubleChecks = 0;
    int PinnedInCheck = 0;      // a piece of the side in check is pinned as well
    int Interpositions = 0;     // moves other than the king's onto an empty square
    int CheckerCaptures = 0;    // captures by a piece other than the king
    int EnPassantEvasions = 0;
};

constexpr int KingSteps[8] = {1, -1, 9, -9, 10, -10, 11, -11};
constexpr int KnightJumps[8] = {8, 12, -8, -12, -19, 21, 19, -21};

bool IsDiagonalStep(int step) { return step == 9 || step == -9 || step == 11 || step == -11; }

// Whether `piece` of the colour `sign` slides along `step`.
bool SlidesAlong(int piece, int sign, int step) {
    const int kind = piece * sign;
    return kind == Queen || kind == (IsDiagonalStep(step) ? Bishop : Rook);
}

int FirstOccupied(int from, int step) {
    int sq = from + step;
    while (Pos.GameBoard[sq] == Empty) sq += step;
    return sq;
}

// The pieces of the other side that attack the king of `white`, its king included.
int CheckingPieces(bool white) {
    const int king = white ? Pos.WhiteKingSquare : Pos.BlackKingSquare;
    const int enemy = white ? -1 : 1;
    int count = 0;
    for (int step : KingSteps) {
        const int cell = Pos.GameBoard[FirstOccupied(king, step)];
        if (cell != OffBoard && SlidesAlong(cell, enemy, step)) ++count;
        if (Pos.GameBoard[king + step] == King * enemy) ++count;
    }
    for (int jump : KnightJumps) count += Pos.GameBoard[king + jump] == Knight * enemy;
    count += Pos.GameBoard[king - 9 * enemy] == Pawn * enemy;
    count += Pos.GameBoard[king - 11 * enemy] == Pawn * enemy;
    return count;
}

// Whether a piece of `white` stands between its king and a slider of the other side.
bool HasPinnedPiece(bool white) {
    const int king = white ? Pos.WhiteKingSquare : Pos.BlackKingSquare;
    const int own = white ? 1 : -1;
    for (int step : KingSteps) {
        const int first = FirstOccupied(king, step);
        const int cell = Pos.GameBoard[first];
        if (cell == OffBoard || cell * own <= 0) continue;
        const int beyond = Pos.GameBoard[FirstOccupied(first, step)];
        if (beyond != OffBoard && SlidesAlong(beyond, -own, step)) return true;
    }
    return false;
}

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

    // Generates `white`'s moves at `ply` with both generators and compares them, and the count
    // without the list.  Each starts from the same king squares and must leave the same ones
    // (a board with two kings of a colour moves the recorded square in the plain rules).
    void Compare(bool white, int16_t ply) {
        const Board board = Pos.GameBoard;
        const Square whiteKing = Pos.WhiteKingSquare, blackKing = Pos.BlackKingSquare;
        reference::GenerateMoves(white, ply);
        const PlyMoveList expected = Pos.MoveList[ply];
        const Square expectedKings[2] = {Pos.WhiteKingSquare, Pos.BlackKingSquare};
        ASSERT_EQ(Pos.GameBoard, board);

        Pos.WhiteKingSquare = whiteKing;
        Pos.BlackKingSquare = blackKing;
        const int16_t counted = CountMoves(white, ply);
        ASSERT_EQ(Pos.GameBoard, board) << testing::PlacementText();
        EXPECT_EQ(counted, expected.Count) << (white ? "white" : "black") << " to move in "
                                           << testing::PlacementText() << "\nexpected " << ListText(expected);
        EXPECT_EQ(Pos.WhiteKingSquare, expectedKings[0]) << "after the count in " << testing::PlacementText();
        EXPECT_EQ(Pos.BlackKingSquare, expectedKings[1]) << "after the count in " << testing::PlacementText();

        Pos.WhiteKingSquare = whiteKing;
        Pos.BlackKingSquare = blackKing;
        GenerateMoves(white, ply);
        ASSERT_EQ(Pos.GameBoard, board) << testing::PlacementText();
        const PlyMoveList& actual = Pos.MoveList[ply];
        ASSERT_TRUE(SameList(actual, expected))
            << (white ? "white" : "black") << " to move in " << testing::PlacementText() << " target "
            << Pos.EnPassantTarget[ply] << "\nexpected " << ListText(expected) << "\nactual   " << ListText(actual);
        ASSERT_EQ(Pos.WhiteKingSquare, expectedKings[0]) << testing::PlacementText();
        ASSERT_EQ(Pos.BlackKingSquare, expectedKings[1]) << testing::PlacementText();
        Tally(white, actual);
        // The board as the caller had it, with its own king squares.
        Pos.WhiteKingSquare = whiteKing;
        Pos.BlackKingSquare = blackKing;
    }

    void Tally(bool white, const PlyMoveList& list) {
        ++seen.Positions;
        if (list.Count == Checkmate) ++seen.Mates;
        if (list.Count == Stalemate) ++seen.Stalemates;
        if (list.Count == MaxMoves) ++seen.Full;
        const bool inCheck = reference::RefInCheck(white);
        if (inCheck) {
            ++seen.InCheck;
            if (CheckingPieces(white) > 1) ++seen.DoubleChecks;
            if (HasPinnedPiece(white)) ++seen.PinnedInCheck;
        }
        for (int i = 1; i <= list.Count; ++i) {
            const Move& m = list.Moves[i];
            const int piece = Pos.GameBoard[m.From];
            if ((piece == King || piece == -King) && (m.To - m.From == 2 || m.From - m.To == 2)) ++seen.Castlings;
            if ((piece == Pawn || piece == -Pawn) && (m.To > 90 || m.To < 30)) ++seen.Promotions;
            const bool enPassant =
                (piece == Pawn || piece == -Pawn) && (m.To - m.From) % 10 != 0 && Pos.GameBoard[m.To] == Empty;
            if (enPassant) ++seen.EnPassants;
            if (m.Score == 1) ++seen.Checks;
            if (inCheck && piece != King && piece != -King) {
                if (enPassant) {
                    ++seen.EnPassantEvasions;
                } else if (Pos.GameBoard[m.To] == Empty) {
                    ++seen.Interpositions;
                } else {
                    ++seen.CheckerCaptures;
                }
            }
        }
    }

    // Random games from `fen`; every position is compared for the side to move and, with no
    // en-passant target, for the other side too (an illegal but well-defined set-up).  The
    // game's position stays at ply 1; the lists are made at varying plies.  With
    // `checksFirst`, a checking move is played three times out of four when there is one.
    void PlayRandomGames(const char* fen, int games, int plies, bool checksFirst = false) {
        for (int game = 0; game < games; ++game) {
            ASSERT_TRUE(testing::LoadFen(fen));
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
                const Move m = checksFirst && random() % 4 != 0 ? PreferCheck(list) : list.Moves[1 + random() % list.Count];
                Pos.EnPassantTarget[1] = target;
                GameMoveUndo undo;
                MakeGameMove(m.From, m.To, 1, undo);
                Pos.EnPassantTarget[1] = Pos.EnPassantTarget[2];
                white = !white;
            }
        }
    }

    // A random checking move of the list, or a random move when none checks.
    Move PreferCheck(const PlyMoveList& list) {
        int checks = 0;
        for (int i = 1; i <= list.Count; ++i) checks += list.Moves[i].Score == 1;
        if (checks == 0) return list.Moves[1 + random() % list.Count];
        int pick = static_cast<int>(random() % checks);
        for (int i = 1; i <= list.Count; ++i) {
            if (list.Moves[i].Score == 1 && pick-- == 0) return list.Moves[i];
        }
        return list.Moves[1];
    }

    Square RandomSquare() { return SquareOf(1 + random() % 8, 1 + random() % 8); }

    // An empty square on the line from `from` along `step`, 1 to `reach` steps away, or 0.
    Square EmptyAlong(Square from, int step, int reach) {
        Square sq = from;
        const int distance = 1 + static_cast<int>(random() % reach);
        for (int k = 0; k < distance; ++k) {
            if (Pos.GameBoard[sq + step] != Empty) return 0;
            sq = static_cast<Square>(sq + step);
        }
        return sq;
    }

    // Puts a piece of `sign` that attacks `king`: a slider on a random line with the squares
    // between cleared, a knight, or a pawn.  With `passed`, the pawn is one that has just
    // stepped twice, and the square it passed over becomes the en-passant target of `ply`.
    void PlaceChecker(Square king, int sign, bool passed, int16_t ply) {
        if (passed) {
            // A pawn of `sign` attacks the king from king - 9 * sign or king - 11 * sign.
            const Square pawn = static_cast<Square>(king - (random() % 2 ? 9 : 11) * sign);
            const Square over = static_cast<Square>(pawn - 10 * sign), from = static_cast<Square>(pawn - 20 * sign);
            if (!IsPlayingSquare(from) || RankOf(pawn) != (sign < 0 ? 5 : 4)) return;
            if (Pos.GameBoard[pawn] == -King * sign || Pos.GameBoard[pawn] == King * sign) return;
            if (Pos.GameBoard[over] == King || Pos.GameBoard[over] == -King) return;
            if (Pos.GameBoard[from] == King || Pos.GameBoard[from] == -King) return;
            Pos.GameBoard[pawn] = static_cast<int8_t>(Pawn * sign);
            Pos.GameBoard[over] = Pos.GameBoard[from] = Empty;
            for (Square beside : {static_cast<Square>(pawn - 1), static_cast<Square>(pawn + 1)}) {
                if (IsPlayingSquare(beside) && random() % 2 && Pos.GameBoard[beside] != King && Pos.GameBoard[beside] != -King) {
                    Pos.GameBoard[beside] = static_cast<int8_t>(-Pawn * sign);
                }
            }
            Pos.EnPassantTarget[ply] = over;
            return;
        }
        const int kind = 2 + static_cast<int>(random() % 5);
        Square sq = 0;
        if (kind == Knight) {
            sq = static_cast<Square>(king + KnightJumps[random() % 8]);
        } else if (kind == Pawn) {
            sq = static_cast<Square>(king + (random() % 2 ? 9 : 11) * -sign);
        } else {
            const int step = KingSteps[random() % 8];
            if (!SlidesAlong(kind * sign, sign, step)) return;
            sq = EmptyAlong(king, step, 7);
            if (sq == 0) sq = static_cast<Square>(FirstOccupied(king, step));
        }
        if (!IsPlayingSquare(sq) || Pos.GameBoard[sq] == King || Pos.GameBoard[sq] == -King) return;
        Pos.GameBoard[sq] = static_cast<int8_t>(kind * sign);
    }

    // A piece of `own` on a line from its king with a slider of the other side behind it.
    void PlacePin(Square king, int own) {
        const int step = KingSteps[random() % 8];
        const Square pinned = EmptyAlong(king, step, 4);
        if (pinned == 0) return;
        Pos.GameBoard[pinned] = static_cast<int8_t>((2 + random() % 5) * own);
        const Square pinner = EmptyAlong(pinned, step, 4);
        if (pinner == 0) return;
        Pos.GameBoard[pinner] = static_cast<int8_t>((IsDiagonalStep(step) ? (random() % 2 ? Bishop : Queen)
                                                                         : (random() % 2 ? Rook : Queen)) * -own);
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

// Games steered into checks: many positions in check, with the king's steps, captures of the
// checker, interpositions, double checks, pins and checks answered en passant.
TEST_F(RulesDifferential, RandomGamesFullOfChecks) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - -",
        "2rq1rk1/pp1bppbp/3p1np1/n7/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - -",
    };
    for (const char* fen : starts) {
        PlayRandomGames(fen, 60, 80, true);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.InCheck, 4000);
    EXPECT_GT(seen.DoubleChecks, 5);
    EXPECT_GT(seen.PinnedInCheck, 100);
    EXPECT_GT(seen.Interpositions, 1200);
    EXPECT_GT(seen.CheckerCaptures, 1500);
    EXPECT_GT(seen.Mates, 30);
}

// Set-up boards built around a check: one or two checkers with the line to the king cleared,
// pieces of both sides around it, pins, and pawns that have just stepped twice to give check
// with a pawn beside them that may take en passant.
TEST_F(RulesDifferential, SetUpBoardsInCheck) {
    const int8_t pieces[] = {Queen, Rook, Bishop, Knight, Pawn, Pawn};
    for (int trial = 0; trial < 10000; ++trial) {
        ASSERT_TRUE(testing::LoadUncheckedFen("8/8/8/8/8/8/8/8 w - -"));
        const int16_t ply = static_cast<int16_t>(1 + trial % MaxPly);
        Pos.EnPassantTarget[ply] = 0;
        const bool white = random() % 2 == 0;
        const int own = white ? 1 : -1;
        for (int i = 2 + random() % 14; i > 0; --i) {
            const int8_t piece = pieces[random() % 6];
            Pos.GameBoard[RandomSquare()] = static_cast<int8_t>(random() % 3 ? piece * own : -piece * own);
        }
        Square& king = white ? Pos.WhiteKingSquare : Pos.BlackKingSquare;
        Square& other = white ? Pos.BlackKingSquare : Pos.WhiteKingSquare;
        king = RandomSquare();
        Pos.GameBoard[king] = static_cast<int8_t>(King * own);
        do {
            other = RandomSquare();
        } while (other == king);
        Pos.GameBoard[other] = static_cast<int8_t>(-King * own);
        if (random() % 4 != 0) PlacePin(king, own);
        if (random() % 5 == 0) PlaceChecker(king, -own, false, ply);
        // Last, so that nothing covers the pawn that may be taken en passant.
        PlaceChecker(king, -own, random() % 3 == 0, ply);
        Pos.WhiteKingMoved = Pos.BlackKingMoved = random() % 2 == 0;
        Compare(white, ply);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.InCheck, 4000);
    EXPECT_GT(seen.DoubleChecks, 1000);
    EXPECT_GT(seen.PinnedInCheck, 400);
    EXPECT_GT(seen.EnPassantEvasions, 100);
    EXPECT_GT(seen.Interpositions, 700);
    EXPECT_GT(seen.CheckerCaptures, 1200);
}

// Boards no game reaches: pawns on their first and last ranks, kings side by side, kings
// already in check, crowds of queens, en-passant targets with a pawn beside.
TEST_F(RulesDifferential, RandomSetUpBoards) {
    const int8_t pieces[] = {Queen, Rook, Bishop, Knight, Pawn, Pawn};
    for (int trial = 0; trial < 6000; ++trial) {
        ASSERT_TRUE(testing::LoadUncheckedFen("8/8/8/8/8/8/8/8 w - -"));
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

// Set-up boards may hold two kings of a colour.  The plain rules then move the recorded king
// square to whichever king moved last, so every generation must follow them.
TEST_F(RulesDifferential, SetUpBoardsWithTwoKingsOfAColour) {
    const int8_t pieces[] = {Queen, Rook, Bishop, Knight, Pawn, Pawn};
    int twoOwnKings = 0, twoEnemyKings = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        ASSERT_TRUE(testing::LoadUncheckedFen("8/8/8/8/8/8/8/8 w - -"));
        const bool white = random() % 2 == 0;
        for (int i = 2 + random() % 16; i > 0; --i) {
            const int8_t piece = pieces[random() % 6];
            Pos.GameBoard[RandomSquare()] = static_cast<int8_t>(random() % 2 ? piece : -piece);
        }
        const bool home = random() % 2 == 0;   // the recorded kings on their castling squares
        Pos.WhiteKingSquare = home ? 26 : RandomSquare();
        Pos.GameBoard[Pos.WhiteKingSquare] = King;
        do {
            Pos.BlackKingSquare = home ? 96 : RandomSquare();
        } while (Pos.BlackKingSquare == Pos.WhiteKingSquare);
        Pos.GameBoard[Pos.BlackKingSquare] = -King;
        if (home) {
            for (Square sq : {22, 29}) if (random() % 2) Pos.GameBoard[sq] = Rook;
            for (Square sq : {92, 99}) if (random() % 2) Pos.GameBoard[sq] = -Rook;
        }
        // One or two more kings, of either colour, anywhere but on the recorded ones.
        for (int extra = 1 + random() % 2; extra > 0; --extra) {
            const Square sq = random() % 4 == 0 ? (random() % 2 ? 26 : 96) : RandomSquare();
            if (sq == Pos.WhiteKingSquare || sq == Pos.BlackKingSquare) continue;
            const bool own = random() % 2 == 0;
            Pos.GameBoard[sq] = static_cast<int8_t>((own == white) ? King : -King);
            (own ? twoOwnKings : twoEnemyKings) += 1;
        }
        const int16_t ply = static_cast<int16_t>(1 + trial % MaxPly);
        Pos.EnPassantTarget[ply] = 0;
        Compare(white, ply);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(twoOwnKings, 1000);
    EXPECT_GT(twoEnemyKings, 1000);
}

// Lists at the 250 cap: a board of 34 queens with 263 legal moves, thinned out, with an enemy
// piece dropped in now and then, for both colours.
TEST_F(RulesDifferential, CrowdedBoardsAtTheCap) {
    for (int trial = 0; trial < 400; ++trial) {
        ASSERT_TRUE(testing::LoadFen("QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q5QQ/Q4Qpp/KQQQQQnk w - -"));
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
