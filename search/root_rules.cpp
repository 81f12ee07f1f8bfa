// The opening and positional rules of the root moves, computed once per root move per Think
// (in the first iteration) and kept in RootBonus.  Every rule whose condition holds applies;
// the changes are on White's scale.  Square numbers are compared as indices: above 60 is
// rank 5 or higher, below 40 ranks 1 and 2.
#include "search/root_rules.h"

#include <cstdlib>

#include "search/search.h"

namespace zamu::line {

namespace {

using RuleTest = bool (*)(Square from, Square to);

struct FixedRule {
    int Row;          // the rule's number in the list of root rules
    int8_t Piece;     // the code of the moving piece
    int BeforeMove;   // the rule applies only while MoveNumber is below this
    RuleTest Applies;
    int Change;
};

constexpr int Opening = 26;     // rows 1 to 18 belong to the opening
constexpr int EarlyQueen = 10;
constexpr int Middlegame = 37;
constexpr int Always = 1 << 30;

int8_t Cell(Square square) { return Pos.GameBoard[square]; }

constexpr FixedRule FixedRules[] = {
    // 1, 2: a bishop going back to its first rank.
    {1, WhiteBishop, Opening, [](Square, Square to) { return to == 27 || to == 24; }, -40},
    {2, BlackBishop, Opening, [](Square, Square to) { return to == 97 || to == 94; }, +40},
    // 3, 4: an early bishop pin on b5/g5 (b4/g4).
    {3, WhiteBishop, Opening, [](Square, Square to) { return to == 63 || to == 68; }, -5},
    {4, BlackBishop, Opening, [](Square, Square to) { return to == 53 || to == 58; }, +5},
    // 5, 6: a knight raid into the other half.
    {5, WhiteKnight, Opening, [](Square, Square to) { return to > 60; }, -12},
    {6, BlackKnight, Opening, [](Square, Square to) { return to < 60; }, +12},
    // 7, 8: d3 (d6) while a black knight (white rook) stands on f1 (f8).
    {7, WhitePawn, Opening, [](Square f, Square to) { return f == 35 && to == 45 && Cell(27) == BlackKnight; }, +27},
    {8, BlackPawn, Opening, [](Square f, Square to) { return f == 85 && to == 75 && Cell(97) == WhiteRook; }, -27},
    // 9 to 12: a corner rook moving sideways or out before castling.
    {9, WhiteRook, Opening, [](Square f, Square to) { return f == 22 && to < 25; }, -25},
    {10, BlackRook, Opening, [](Square f, Square to) { return f == 92 && to < 95; }, +25},
    {11, WhiteRook, Opening, [](Square f, Square to) { return f == 29 && to > 26; }, -25},
    {12, BlackRook, Opening, [](Square f, Square to) { return f == 99 && to > 96; }, +25},
    // 13, 14: flank pawn pushes.
    {13, WhitePawn, Opening, [](Square f, Square to) {
         return (f == 32 && to == 52) || (f == 33 && to == 53) || (f == 37 && to == 47) ||
                (f == 38 && to == 58) || (f == 39 && to == 59); }, -15},
    {14, BlackPawn, Opening, [](Square f, Square to) {
         return (f == 82 && to == 62) || (f == 83 && to == 63) || (f == 87 && to == 77) ||
                (f == 88 && to == 68) || (f == 89 && to == 69); }, +15},
    // 15, 16: the king leaving its square (castling included).
    {15, WhiteKing, Opening, [](Square f, Square) { return f == 26; }, -44},
    {16, BlackKing, Opening, [](Square f, Square) { return f == 96; }, +44},
    // 17, 18: the queen out too early.
    {17, WhiteQueen, EarlyQueen, [](Square f, Square) { return f == 25; }, -19},
    {18, BlackQueen, EarlyQueen, [](Square f, Square) { return f == 95; }, +19},

    // 19, 20: a rook leaving the centre of the first (eighth) rank sideways.
    {19, WhiteRook, Middlegame, [](Square f, Square to) { return (f == 25 || f == 26) && to < 30; }, -20},
    {20, BlackRook, Middlegame, [](Square f, Square to) { return (f == 95 || f == 96) && to > 90; }, +20},

    // 21 to 24: a bishop blocking its own centre pawn.
    {21, WhiteBishop, Always, [](Square, Square to) { return to == 46 && Cell(36) == WhitePawn; }, -30},
    {22, WhiteBishop, Always, [](Square, Square to) { return to == 45 && Cell(35) == WhitePawn; }, -30},
    {23, BlackBishop, Always, [](Square, Square to) { return to == 76 && Cell(86) == BlackPawn; }, +30},
    {24, BlackBishop, Always, [](Square, Square to) { return to == 75 && Cell(85) == BlackPawn; }, +30},
    // 27 to 30: white rook moves along the first rank and away from it.
    {27, WhiteRook, Always, [](Square f, Square to) { return f < 25 && to == 25; }, +4},
    {28, WhiteRook, Always, [](Square f, Square to) { return f < 25 && to > 26; }, -5},
    {29, WhiteRook, Always, [](Square f, Square to) { return f > 26 && to == 26; }, +5},
    {30, WhiteRook, Always, [](Square f, Square to) { return f > 26 && to < 25; }, -5},
    // 31 to 34: the same for the black rooks.
    {31, BlackRook, Always, [](Square f, Square to) { return f < 95 && to == 95; }, -4},
    {32, BlackRook, Always, [](Square f, Square to) { return f < 95 && to > 96; }, +5},
    {33, BlackRook, Always, [](Square f, Square to) { return f > 96 && to == 96; }, -5},
    {34, BlackRook, Always, [](Square f, Square to) { return f > 96 && to < 95; }, +5},
    // 35 to 39: white development, with the favourite squares a little more.
    {35, WhiteBishop, Always, [](Square f, Square) { return f == 27; }, +11},
    {35, WhiteBishop, Always, [](Square f, Square to) { return f == 27 && to == 54; }, +7},
    {36, WhiteBishop, Always, [](Square f, Square) { return f == 24; }, +10},
    {36, WhiteBishop, Always, [](Square f, Square to) { return f == 24 && to == 57; }, +7},
    {37, WhiteKnight, Always, [](Square f, Square) { return f == 28; }, +8},
    {37, WhiteKnight, Always, [](Square f, Square) { return f == 23; }, +6},
    {38, WhitePawn, Always, [](Square f, Square) { return f == 36; }, +11},
    {38, WhitePawn, Always, [](Square f, Square to) { return f == 36 && to == 56; }, +6},
    {39, WhitePawn, Always, [](Square f, Square) { return f == 35; }, +7},
    // 40 to 44: black development.
    {40, BlackPawn, Always, [](Square f, Square) { return f == 86; }, -11},
    {40, BlackPawn, Always, [](Square f, Square to) { return f == 86 && to == 66; }, -6},
    {41, BlackPawn, Always, [](Square f, Square) { return f == 85; }, -7},
    {42, BlackBishop, Always, [](Square f, Square) { return f == 97; }, -11},
    {42, BlackBishop, Always, [](Square f, Square to) { return f == 97 && to == 64; }, -7},
    {43, BlackBishop, Always, [](Square f, Square) { return f == 94; }, -10},
    {43, BlackBishop, Always, [](Square f, Square to) { return f == 94 && to == 67; }, -7},
    {44, BlackKnight, Always, [](Square f, Square) { return f == 98; }, -8},
    {44, BlackKnight, Always, [](Square f, Square) { return f == 93; }, -6},
    // 47, 48: a knight on the rim.
    {47, WhiteKnight, Always, [](Square, Square to) { return to % 10 == 2 || to % 10 == 9; }, -10},
    {48, BlackKnight, Always, [](Square, Square to) { return to % 10 == 2 || to % 10 == 9; }, +10},
    // 49, 50: a knight on its own back ranks or the far edge.
    {49, WhiteKnight, Always, [](Square, Square to) { return to < 40 || to > 90; }, -15},
    {50, BlackKnight, Always, [](Square, Square to) { return to < 30 || to > 80; }, +15},
    // 51, 52: a rook on the seventh (second) rank.
    {51, WhiteRook, Always, [](Square, Square to) { return to > 80; }, +4},
    {52, BlackRook, Always, [](Square, Square to) { return to < 40; }, -4},
};

int FixedRulesChange(const LineMove& m) {
    int change = 0;
    for (const FixedRule& rule : FixedRules) {
        if (rule.Piece == m.Piece && Srch.MoveNumber < rule.BeforeMove && rule.Applies(m.From, m.To))
            change += rule.Change;
    }
    return change;
}

int Distance(Square a, Square b) {
    return std::abs(a / 10 - b / 10) + std::abs(a % 10 - b % 10);
}

// 25, 26: a queen, rook, bishop or knight moving toward the enemy king gains half the
// distance it started from, one moving away loses as much.
int KingDistanceChange(const LineMove& m) {
    const bool white = m.Piece >= WhiteQueen && m.Piece <= WhiteKnight;
    const bool black = m.Piece <= BlackQueen && m.Piece >= BlackKnight;
    if (!white && !black) return 0;
    const Square king = white ? Pos.BlackKingSquare : Pos.WhiteKingSquare;
    const int dFrom = Distance(king, m.From);
    const int dTo = Distance(king, m.To);
    int change = 0;
    if (dTo > dFrom) change = -(dFrom / 2);
    if (dTo < dFrom) change = dFrom / 2;
    return white ? change : -change;
}

// 46: pawn moves grow more welcome as the game goes on.
int PawnAdvanceChange(const LineMove& m) {
    if (m.Piece == WhitePawn) return Srch.PawnAdvanceBonus;
    if (m.Piece == BlackPawn) return -Srch.PawnAdvanceBonus;
    return 0;
}

// 53: trading when ahead.
int TradeChange(const LineMove& m) {
    if (m.Captured == Empty) return 0;
    if (Srch.MaterialBalance > 250) return 10;
    if (Srch.MaterialBalance < -250) return -10;
    return 0;
}

}  // namespace

int RootRulesChange(const LineMove& m) {
    return FixedRulesChange(m) + KingDistanceChange(m)
           + DoubledPawnTerm(m)   // 45: pawn captures and doubled pawns
           + PawnAdvanceChange(m) + TradeChange(m);
}

}  // namespace zamu::line
