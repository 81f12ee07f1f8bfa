// The root search: the positional rules cached in RootBonus, castling, repetition, mates and
// stalemates at the root, the mate hunt's root limits and the progress text.
#include <gtest/gtest.h>

#include <cstdio>

#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

using testing::IndexOf;
using testing::LoadPlacement;
using testing::PrepareRoot;
using testing::RepliesAfter;

// The tests that use this board count on its 20 legal root moves: they expect "20/20" in the
// progress text, loop to 20 and plant scores at fixed indices. Another placement here would mean
// changing those numbers too.
constexpr const char* StartPlacement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// Fixture over the shared tables Pos, Srch and Engine. Because these are globals, a test must set
// each switch it depends on (depth, phase, move number) and cannot count on a default.
class Root : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InstallFakeBackend();
        Engine.Level = 0;
    }

    // The first iteration of a normal search, as Think starts it.
    void FirstIteration(bool white, int moveNumber = 1) {
        // The move number decides which rules apply: Be2-f1 is worth -43 at move 1 but -3 at move
        // 30, where only the distance term is left.
        Srch.MoveNumber = static_cast<int16_t>(moveNumber);
        // This fills MoveList[1], which RootSearch walks and Index reads, so the placement has to
        // be loaded before FirstIteration is called.
        PrepareRoot(white);
        Srch.MaxDepth = 1;
        // Tests of the mate hunt leave this flag set, and in that phase the cached bonuses are all
        // 0.
        Srch.MatePhase = false;
        RootSearch(white);
    }

    // Turns a move's name into its index in MoveList[1], which is also its index in RootScore and
    // RootBonus; these start at 1. The check is an EXPECT because GoogleTest's ASSERT macros only
    // compile in functions that return void.
    int Index(const std::string& move) {
        const int index = IndexOf(1, move);
        EXPECT_GT(index, 0) << move << " is not a legal root move";
        return index;
    }
};

struct RuleCase {
    // Used for printing only: nothing compares this text with the rules, so it has to be kept in
    // step with expectedBonus by hand.
    const char* rows;        // the rules that apply, for the reader
    const char* placement;
    bool white;
    const char* move;
    // The cases sit on both sides of the limits: row 17 applies at move 5 and not at 12, row 15 at
    // 1 and not at 26, row 19 at 1 and not at 40.
    int moveNumber;
    // The sum of the rows on White's scale, so a good move for Black is negative. For e2f1, with
    // e2 = 36, f1 = 27 and the king on e8 = 96, the distance is 6 before and 8 after. The move
    // leads away, so row 25 gives -(6 div 2) = -3, and with row 1 the sum is -43. Equal distances
    // give 0, as for d3b5.
    int expectedBonus;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.move << " (" << c.rows << ")"; }

class PositionalRules : public Root, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PositionalRules, BonusOfTheFirstIteration) {
    const RuleCase& c = GetParam();
    LoadPlacement(c.placement);
    FirstIteration(c.white, c.moveNumber);
    const int index = Index(c.move);
    // Only the cached bonus is compared. Material, mobility and hanging pieces go into RootScore,
    // so changes to those terms do not disturb this table.
    EXPECT_EQ(Srch.RootBonus[index], c.expectedBonus) << c.rows << ": " << c.move;
}

// The distance term (rows 25 and 26) is worked out in each case: d(a, b) = |a div 10 - b div
// 10| + |a mod 10 - b mod 10| on square numbers, from the square left and the square reached
// to the enemy king, half the distance left as the change.
INSTANTIATE_TEST_SUITE_P(
    Rows, PositionalRules,
    ::testing::Values(
        RuleCase{"1 -40, 25 -3", "4k3/8/8/8/8/8/4B3/6K1", true, "e2f1", 1, -43},
        RuleCase{"25 -3 (rows 1..18 off from move 26)", "4k3/8/8/8/8/8/4B3/6K1", true, "e2f1", 30, -3},
        RuleCase{"2 +40, 26 +3", "6k1/4b3/8/8/8/8/8/4K3", false, "e7f8", 1, 43},
        RuleCase{"3 -5, 25 0", "4k3/8/8/8/8/3B4/8/4K3", true, "d3b5", 1, -5},
        RuleCase{"4 +5, 26 0", "4k3/8/3b4/8/8/8/8/4K3", false, "d6b4", 1, 5},
        RuleCase{"5 -12, 25 +2", "4k3/8/8/8/3N4/8/8/6K1", true, "d4e6", 1, -10},
        RuleCase{"6 +12, 26 -2", "4k3/8/8/3n4/8/8/8/4K3", false, "d5e3", 1, 10},
        RuleCase{"7 +27, 39 +7", "4k3/8/8/8/8/8/3P4/4Kn2", true, "d2d3", 1, 34},
        RuleCase{"39 +7 without the knight on f1", "4k3/8/8/8/8/8/3P4/4KB2", true, "d2d3", 1, 7},
        RuleCase{"8 -27, 41 -7", "5R2/3p3k/8/8/8/8/8/4K3", false, "d7d6", 1, -34},
        RuleCase{"9 -25, 25 +5", "4k3/8/8/8/8/8/8/R3K3", true, "a1b1", 1, -20},
        RuleCase{"10 +25, 26 -5", "r3k3/8/8/8/8/8/8/4K3", false, "a8a5", 1, 20},
        RuleCase{"11 -25, 25 +5", "4k3/8/8/8/8/8/8/4K2R", true, "h1h3", 1, -20},
        RuleCase{"12 +25, 26 -5", "4k2r/8/8/8/8/8/8/4K3", false, "h8g8", 1, 20},
        RuleCase{"13 -15", "4k3/8/8/8/8/8/6P1/4K3", true, "g2g4", 1, -15},
        RuleCase{"13 -15", "4k3/8/8/8/8/8/5P2/4K3", true, "f2f3", 1, -15},
        RuleCase{"14 +15", "4k3/7p/8/8/8/8/8/4K3", false, "h7h5", 1, 15},
        RuleCase{"15 -44", "4k3/p7/8/8/8/8/P7/4K3", true, "e1d1", 1, -44},
        RuleCase{"15 off from move 26", "4k3/p7/8/8/8/8/P7/4K3", true, "e1d1", 26, 0},
        RuleCase{"16 +44", "4k3/p7/8/8/8/8/P7/4K3", false, "e8f8", 1, 44},
        RuleCase{"17 -19, 25 +4", "4k3/8/8/8/8/8/8/3QK3", true, "d1d3", 5, -15},
        RuleCase{"25 +4 (17 off from move 10)", "4k3/8/8/8/8/8/8/3QK3", true, "d1d3", 12, 4},
        RuleCase{"18 +19, 26 -4", "3qk3/8/8/8/8/8/8/4K3", false, "d8d6", 5, 15},
        RuleCase{"19 -20, 25 -4", "4k3/8/8/8/8/8/8/3R2K1", true, "d1a1", 1, -24},
        RuleCase{"25 -4 (19 off from move 37)", "4k3/8/8/8/8/8/8/3R2K1", true, "d1a1", 40, -4},
        RuleCase{"20 +20, 26 +5", "3r2k1/8/8/8/8/8/8/6K1", false, "d8a8", 1, 25},
        RuleCase{"21 -30, 36 +10, 25 +4", "4k3/8/8/8/8/8/4P3/2B1K3", true, "c1e3", 1, -16},
        RuleCase{"22 -30, 35 +11, 25 +4", "4k3/8/8/8/8/8/3P4/4KB2", true, "f1d3", 1, -15},
        RuleCase{"23 +30, 43 -10, 26 -4", "2b1k3/4p3/8/8/8/8/8/4K3", false, "c8e6", 1, 16},
        RuleCase{"24 +30, 42 -11, 26 -4", "4kb2/3p4/8/8/8/8/8/4K3", false, "f8d6", 1, 15},
        RuleCase{"25 toward the king: +11 div 2", "4k3/8/8/8/8/8/8/Q5K1", true, "a1h8", 30, 5},
        RuleCase{"25 away from the king: -3 div 2", "4k3/8/8/4Q3/8/8/8/6K1", true, "e5a1", 30, -1},
        RuleCase{"26 toward the king: -5 div 2", "4k3/8/8/3q4/8/8/8/4K3", false, "d5h1", 30, -2},
        RuleCase{"27 +4, 25 +5", "4k3/8/8/8/8/8/8/1R4K1", true, "b1d1", 1, 9},
        RuleCase{"28 -5, 25 +4", "4k3/8/8/8/8/8/8/2R3K1", true, "c1c5", 1, -1},
        RuleCase{"29 +5, 25 +4", "4k3/8/8/8/8/8/8/5RK1", true, "f1e1", 1, 9},
        RuleCase{"30 -5, 25 -3", "4k3/8/8/8/2R5/8/8/6K1", true, "c4c1", 1, -8},
        RuleCase{"31 -4, 26 -6", "1r4k1/8/8/8/8/8/8/6K1", false, "b8d8", 1, -10},
        RuleCase{"32 +5, 26 +2", "k7/8/8/5r2/8/8/8/6K1", false, "f5f8", 1, 7},
        RuleCase{"33 -5, 26 +4", "5rk1/8/8/8/8/8/8/6K1", false, "f8e8", 1, -1},
        RuleCase{"34 +5, 52 -4, 26 -4", "5r1k/8/8/8/8/8/8/6K1", false, "f8f2", 1, -3},
        RuleCase{"35 +11 +7, 25 +4", "4k3/8/8/8/8/8/8/4KB2", true, "f1c4", 1, 22},
        RuleCase{"35 +11, 25 +4", "4k3/8/8/8/8/8/8/4KB2", true, "f1e2", 1, 15},
        RuleCase{"36 +10 +7, 25 +4", "4k3/8/8/8/8/8/8/2B1K3", true, "c1f4", 1, 21},
        RuleCase{"37 +8, 25 +4", "4k3/8/8/8/8/8/8/4K1N1", true, "g1f3", 1, 12},
        RuleCase{"37 +8, 47 -10, 25 +4", "4k3/8/8/8/8/8/8/4K1N1", true, "g1h3", 1, 2},
        RuleCase{"37 +6, 25 +5", "4k3/8/8/8/8/8/8/1N2K3", true, "b1c3", 1, 11},
        RuleCase{"38 +11 +6", "4k3/8/8/8/8/8/4P3/4K3", true, "e2e4", 1, 17},
        RuleCase{"38 +11", "4k3/8/8/8/8/8/4P3/4K3", true, "e2e3", 1, 11},
        RuleCase{"39 +7", "4k3/8/8/8/8/8/3P4/4K3", true, "d2d4", 1, 7},
        RuleCase{"40 -11 -6", "4k3/4p3/8/8/8/8/8/4K3", false, "e7e5", 1, -17},
        RuleCase{"41 -7", "4k3/3p4/8/8/8/8/8/4K3", false, "d7d5", 1, -7},
        RuleCase{"42 -11 -7, 26 -4", "4kb2/8/8/8/8/8/8/4K3", false, "f8c5", 1, -22},
        RuleCase{"43 -10 -7, 26 -4", "2b1k3/8/8/8/8/8/8/4K3", false, "c8f5", 1, -21},
        RuleCase{"44 -8, 26 -4", "4k1n1/8/8/8/8/8/8/4K3", false, "g8f6", 1, -12},
        RuleCase{"44 -6, 26 -5", "1n2k3/8/8/8/8/8/8/4K3", false, "b8c6", 1, -11},
        RuleCase{"45 -30: doubled on the e-file", "4k3/8/8/8/4p3/3P4/4P3/4K3", true, "d3e4", 1, -30},
        RuleCase{"45 +30: undoubled on the d-file", "4k3/8/8/8/4p3/3P4/3P4/4K3", true, "d3e4", 1, 30},
        RuleCase{"45 +30: black doubled on the d-file", "4k3/8/3p4/4p3/3P4/8/8/4K3", false, "e5d4", 1, 30},
        RuleCase{"46 +30 div 11", "4k3/8/8/8/8/P7/8/4K3", true, "a3a4", 30, 2},
        RuleCase{"46 -30 div 11", "4k3/8/7p/8/8/8/8/4K3", false, "h6h5", 30, -2},
        RuleCase{"47 -10, 25 -4", "4k3/8/8/8/8/8/2N5/6K1", true, "c2a3", 1, -14},
        RuleCase{"48 +10, 26 +3", "4k3/8/2n5/8/8/8/8/4K3", false, "c6a5", 1, 13},
        RuleCase{"49 -15, 25 -3", "4k3/8/8/8/8/5N2/8/6K1", true, "f3d2", 1, -18},
        RuleCase{"49 -15, 25 +3", "k7/8/4N3/8/8/8/8/6K1", true, "e6f8", 30, -12},
        RuleCase{"50 +15, 26 -3", "4k3/8/2n5/8/8/8/8/4K3", false, "c6e7", 1, 12},
        RuleCase{"51 +4, 25 +2", "4k3/8/8/8/3R4/8/8/6K1", true, "d4d7", 1, 6},
        RuleCase{"51 +4, 28 -5, 25 +5", "4k3/8/8/8/8/8/8/R5K1", true, "a1a7", 1, 4},
        RuleCase{"52 -4, 26 -3", "6k1/8/8/3r4/8/8/8/6K1", false, "d5d2", 1, -7},
        RuleCase{"53 +10: White ahead", "4k3/8/8/3p4/4P3/8/8/R5K1", true, "e4d5", 1, 10},
        RuleCase{"53 -10: Black ahead", "r3k3/8/8/3p4/4P3/8/8/6K1", false, "d5e4", 1, -10},
        RuleCase{"53 off: level material", "4k3/8/8/3p4/4P3/8/8/6K1", true, "e4d5", 1, 0}));

// Calls PrepareRoot and RootSearch directly because FirstIteration would switch MatePhase off
// again.
TEST_F(Root, NoRulesInTheMateHunt) {
    LoadPlacement(StartPlacement);
    PrepareRoot(true);
    Srch.MaxDepth = 1;
    Srch.MatePhase = true;
    RootSearch(true);
    for (int i = 1; i <= Pos.MoveList[1].Count; ++i) EXPECT_EQ(Srch.RootBonus[i], 0);
}

struct CastlingCase {
    // The side that does not castle keeps a pawn on a7 or a2 in each case; otherwise it would have
    // a lone king and the king distance term would enter the score.
    const char* placement;
    const char* rights;
    bool white;
    const char* move;
    // The castling part alone, on White's scale: positive for White's castling, negative for
    // Black's, before any deduction for missing pawns. The king's ±44 is not in it, as that comes
    // through RootBonus.
    int castlingTerm;
};

class Castling : public Root, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(Castling, BonusDependsOnThePawnsInFront) {
    const CastlingCase& c = GetParam();
    LoadPlacement(c.placement, c.rights);
    FirstIteration(c.white);
    const int index = Index(c.move);
    // The number of moves the opponent has after the move. Each counts one point against the side
    // that moved, so it is subtracted for White and added for Black.
    const int replies = RepliesAfter(c.white, c.move);
    // Score = material + cached rules (the king leaving its square) + castling - mobility.
    const int mobility = c.white ? -replies : replies;
    // Castling counts as the king leaving its home square, so rows 15 and 16 apply at move 1. With
    // pawns on g2 and h2, e1g1 gets -44 + 95 = 51 before material and mobility.
    EXPECT_EQ(Srch.RootBonus[index], c.white ? -44 : 44);
    EXPECT_EQ(Srch.RootScore[index], Srch.MaterialBalance + Srch.RootBonus[index] + c.castlingTerm + mobility);
}

// On the short side a missing g-pawn costs 120 and a missing h-pawn 60, so 180 when both are gone;
// a pawn on g3 still counts as present. The long side gets its full 85 even with no pawns in
// front.
INSTANTIATE_TEST_SUITE_P(
    Sides, Castling,
    ::testing::Values(CastlingCase{"4k3/p7/8/8/8/8/6PP/4K2R", "K", true, "e1g1", 95},
                      CastlingCase{"4k3/p7/8/8/8/6P1/7P/4K2R", "K", true, "e1g1", 95},
                      CastlingCase{"4k3/p7/8/8/8/8/7P/4K2R", "K", true, "e1g1", 95 - 120},
                      CastlingCase{"4k3/p7/8/8/8/8/6P1/4K2R", "K", true, "e1g1", 95 - 60},
                      CastlingCase{"4k3/p7/8/8/8/8/8/4K2R", "K", true, "e1g1", 95 - 180},
                      CastlingCase{"4k3/p7/8/8/8/8/8/R3K3", "Q", true, "e1c1", 85},
                      CastlingCase{"4k2r/6pp/8/8/8/8/P7/4K3", "k", false, "e8g8", -95},
                      CastlingCase{"4k2r/8/8/8/8/8/P7/4K3", "k", false, "e8g8", -95 + 180},
                      CastlingCase{"r3k3/8/8/8/8/8/P7/4K3", "q", false, "e8c8", -85}));

TEST_F(Root, CastlingMovesTheRookAndPutsItBack) {
    LoadPlacement("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R", "KQkq");
    const Board before = Pos.GameBoard;
    FirstIteration(true);
    // The deeper iteration follows a first one because the bonuses are cached there. With all four
    // rights set, castling comes up in the replies as well as at the root.
    Srch.MaxDepth = 3;
    RootSearch(true);
    EXPECT_EQ(Pos.GameBoard, before);
    EXPECT_EQ(Pos.WhiteKingSquare, testing::Sq("e1"));
    // RunningEval is changed and changed back as moves are made and unmade; a difference here
    // means some move, such as a castling or a capture, was not fully undone.
    EXPECT_EQ(Srch.RunningEval, Srch.MaterialBalance);
    // Entry 2 belongs to the replies at ply 2. A target left behind by a double pawn step would
    // offer the replies to another root move an en-passant capture that does not exist.
    EXPECT_EQ(Pos.EnPassantTarget[2], 0);
}

TEST_F(Root, PawnAdvanceAndPromotion) {
    struct Push {
        const char* placement;
        const char* move;
        // Depends on the rank reached: 0 for the fifth, 5 for the sixth, 10 for the seventh and
        // 765 for promotion. It comes on top of the cached bonus, which holds the other pawn
        // rules.
        int term;
    };
    // The black king stays far from the pawn; the h7 pawn keeps it from being a lone king.
    const Push pushes[] = {{"7k/7p/8/8/P7/8/8/4K3", "a4a5", 0},
                           {"7k/7p/8/P7/8/8/8/4K3", "a5a6", 5},
                           {"7k/7p/P7/8/8/8/8/4K3", "a6a7", 10},
                           {"7k/P6p/8/8/8/8/8/4K3", "a7a8", 765}};
    for (const Push& push : pushes) {
        LoadPlacement(push.placement);
        FirstIteration(true, 30);
        const int index = Index(push.move);
        const int mobility = -RepliesAfter(true, push.move);
        EXPECT_EQ(Srch.RootScore[index], Srch.MaterialBalance + Srch.RootBonus[index] + push.term + mobility)
            << push.move;
    }
}

TEST_F(Root, CapturesAndHangingPiecesInTheFirstIteration) {
    // Qxd5 wins a pawn at root value 100 but the e6 pawn takes back: 898 for the queen.
    LoadPlacement("4k3/8/4p3/3p4/8/8/8/3QK3");
    FirstIteration(true, 30);
    const int index = Index("d1d5");
    // MaterialBalance is that of the root position, so the captured pawn is added separately: 100
    // - 898 = -798 before the bonus and the replies.
    EXPECT_EQ(Srch.RootScore[index],
              Srch.MaterialBalance + Srch.RootBonus[index] + 100 - 898 - RepliesAfter(true, "d1d5"));
}

TEST_F(Root, SideAgainstALoneKingKeepsItsKingClose) {
    // After Ke2 the kings stand four files and six ranks apart: 20 * 4 + 20 * 6 against White.
    LoadPlacement("k7/8/8/8/8/8/8/4K2R");
    FirstIteration(true);
    // Without this flag the distance term is not in play and the score below would prove nothing,
    // hence an ASSERT.
    ASSERT_TRUE(Srch.LoneBlackKing);
    int index = Index("e1e2");
    EXPECT_EQ(Srch.RootScore[index],
              Srch.MaterialBalance + Srch.RootBonus[index] - 200 - RepliesAfter(true, "e1e2"));
    // The same for Black against a lone white king, on Black's side of the scale.
    LoadPlacement("4k2r/8/8/8/8/8/8/K7");
    FirstIteration(false);
    ASSERT_TRUE(Srch.LoneWhiteKing);
    index = Index("e8e7");
    EXPECT_EQ(Srch.RootScore[index],
              Srch.MaterialBalance + Srch.RootBonus[index] + 200 + RepliesAfter(false, "e8e7"));
}

TEST_F(Root, MatingMoveScoresThirtyThousandAndEndsTheIteration) {
    // The rook on h1 is generated before the king: h1h8 mates as the seventh root move.
    LoadPlacement("k7/pp6/8/8/8/8/8/6KR");
    FirstIteration(true);
    const int mate = Index("h1h8");
    // At least one root move must come after the mate, or the loop below would have nothing to
    // check.
    ASSERT_LT(mate, Pos.MoveList[1].Count);
    EXPECT_EQ(Srch.RootScore[mate], 30000);
    for (int i = mate + 1; i <= Pos.MoveList[1].Count; ++i) EXPECT_EQ(Srch.RootScore[i], -100);
    // Later iterations leave the mate alone, lowering it by the shift only.
    Srch.MaxDepth = 2;
    RootSearch(true);
    // The shift depends on the depth: the tests in this file see white root scores lowered by 100,
    // 50 and 20 at depths 1, 2 and 5, which fits 100 div MaxDepth.
    EXPECT_EQ(Srch.RootScore[mate], 30000 - 50);
}

TEST_F(Root, BlackMateScoresMinusThirtyThousand) {
    LoadPlacement("r5k1/8/8/8/8/8/5PPP/6K1");
    FirstIteration(false);
    // Scores stay on White's scale, so Black's best result is the lowest number. The pawns on f2,
    // g2 and h2 shut in their own king and make a8a1 mate.
    EXPECT_EQ(Srch.RootScore[Index("a8a1")], -30000);
}

TEST_F(Root, StalematingMoveScoresZeroWhateverTheMaterial) {
    // The pawns on h4 and h3 block each other, so Qc7 leaves Black without a move.
    LoadPlacement("k7/8/8/8/7p/7P/2Q5/6K1");
    FirstIteration(true);
    EXPECT_EQ(Srch.RootScore[Index("c2c7")], 0);
    // The contrast shows that the 0 comes from the stalemate: another queen move in the same
    // position keeps the full material score.
    EXPECT_GT(Srch.RootScore[Index("c2c6")], 800);
}

struct RepetitionCase {
    const char* placement;
    bool white;
    const char* move;
    const char* repeated;    // the position after the move, as it stands in the history
    // On White's scale, and the whole expected RootBonus: no positional rule may touch these king
    // moves between g1 and h1 or g8 and h8, or the exact comparison fails.
    int bonusChange;         // -90 White ahead, +90 Black ahead, 0 level
    bool scoresZero;
};

class Repetition : public Root, public ::testing::WithParamInterface<RepetitionCase> {};

TEST_P(Repetition, CostsTheSideThatIsAhead) {
    const RepetitionCase& c = GetParam();
    // Loaded first only to copy its board, since the second load replaces it. The history entry is
    // written after both loads, so that neither can overwrite it. A single equal board is enough
    // to count as a repetition.
    LoadPlacement(c.repeated);
    const Board repeated = Pos.GameBoard;
    LoadPlacement(c.placement);
    Pos.PositionHistory[7] = repeated;
    FirstIteration(c.white);
    const int index = Index(c.move);
    EXPECT_EQ(Srch.RootBonus[index], c.bonusChange);
    const int replies = RepliesAfter(c.white, c.move);
    if (c.scoresZero) {
        // With level material the score is exactly 0; even the mobility term is left out.
        EXPECT_EQ(Srch.RootScore[index], 0);
    } else {
        // In the first case Black has seven replies, five by the king and two by the a-pawn, so
        // the score is the material - 90 - 7.
        EXPECT_EQ(Srch.RootScore[index],
                  Srch.MaterialBalance + c.bonusChange + (c.white ? -replies : replies));
    }
    // The cached bonus carries the cost into the next iteration.
    Srch.MaxDepth = 2;
    // The cost must not be added again: after two iterations it is still 90, not 180. The index
    // stays valid because RootSearch leaves the move order alone.
    RootSearch(c.white);
    EXPECT_EQ(Srch.RootBonus[index], c.bonusChange);
}

INSTANTIATE_TEST_SUITE_P(
    Balance, Repetition,
    ::testing::Values(
        RepetitionCase{"6k1/p7/8/8/8/8/8/R5K1", true, "g1h1", "6k1/p7/8/8/8/8/8/R6K", -90, false},
        RepetitionCase{"r5k1/8/8/8/8/8/P7/6K1", false, "g8h8", "r6k/8/8/8/8/8/P7/6K1", 90, false},
        RepetitionCase{"6k1/p7/8/8/8/8/P7/6K1", true, "g1h1", "6k1/p7/8/8/8/8/P7/7K", 0, true}));

// The position of the level case above without the history entry: the seven replies now count, so
// the score is 0 - 7. It relies on LoadPlacement leaving no equal board in the history.
TEST_F(Root, NoRepetitionWithoutAnEqualHistoryBoard) {
    LoadPlacement("6k1/p7/8/8/8/8/P7/6K1");
    FirstIteration(true);
    EXPECT_NE(Srch.RootScore[Index("g1h1")], 0);
}

TEST_F(Root, ProgressTextOnlyInDeeperNormalIterations) {
    LoadPlacement(StartPlacement);
    FirstIteration(true);
    EXPECT_EQ(Srch.RootText, "");
    Srch.MaxDepth = 2;
    RootSearch(true);
    // The text holds the move being searched, its number and the number of root moves. After a
    // finished iteration that is the last move in the list.
    EXPECT_EQ(Srch.RootText, "b1a3 (20/20)");
    // Cleared so that the last check sees only what the mate hunt writes. Depth 3 is deep enough
    // for the text, so MatePhase alone keeps it empty.
    Srch.RootText.clear();
    Srch.MatePhase = true;
    Srch.MaxDepth = 3;
    RootSearch(true);
    EXPECT_EQ(Srch.RootText, "");
}

TEST_F(Root, ScoresOfForcedMatesAreNotSearchedAgain) {
    LoadPlacement(StartPlacement);
    FirstIteration(true);
    // Planted scores, one for each sign. A real search from the start position would replace them
    // with small numbers, so finding them changed only by the shift of 50 proves that both moves
    // were passed over.
    Srch.RootScore[3] = 28500;
    Srch.RootScore[4] = -28400;
    const Board before = Pos.GameBoard;
    Srch.MaxDepth = 2;
    RootSearch(true);
    EXPECT_EQ(Srch.RootScore[3], 28450);
    EXPECT_EQ(Srch.RootScore[4], -28450);
    EXPECT_EQ(Pos.GameBoard, before);
}

TEST_F(Root, InterruptedMoveKeepsItsOldScore) {
    LoadPlacement(StartPlacement);
    FirstIteration(true);
    // The same odd value everywhere makes an untouched score easy to tell from a searched one.
    for (int i = 1; i <= 20; ++i) Srch.RootScore[i] = 11;
    // The stop is noticed only at a poll, so several root moves may be finished first. Depth 5
    // gives the search enough positions to reach one.
    Srch.ExternalStop = true;   // the poll stops at the end of its current batch
    Srch.MaxDepth = 5;
    RootSearch(true);
    ASSERT_TRUE(Srch.StopSearch);
    // The progress text names the move in progress; the loop ended after it.
    int interrupted = 0;
    // The starred field skips the four letters of the move and is not counted, so a successful
    // read returns 1.
    ASSERT_EQ(std::sscanf(Srch.RootText.c_str(), "%*4s (%d/20)", &interrupted), 1) << Srch.RootText;
    // All scores are shifted before the loop over the moves starts, so the interrupted move and
    // those after it hold 11 - 20 = -9; the partial result is thrown away.
    for (int i = interrupted; i <= 20; ++i) EXPECT_EQ(Srch.RootScore[i], 11 - 20) << i;
}

class MateHuntAtRoot : public Root, public ::testing::WithParamInterface<bool> {};

TEST_P(MateHuntAtRoot, FollowsRootMovesWithFewReplies) {
    // Rh8+ leaves three replies (Nc8, Ne8, Bg8); every other root move leaves many.
    const bool narrow = GetParam();
    LoadPlacement("k7/pp6/3n4/8/2b5/8/8/6KR");
    PrepareRoot(true);
    Srch.MatePhase = true;
    Srch.NarrowMateSearch = narrow;
    Srch.MaxDepth = 1;
    RootSearch(true);
    const int check = Index("h1h8");
    const int count = Pos.MoveList[1].Count;
    EXPECT_EQ(Srch.PrunedRootMoves, 0);   // nothing is counted in the first iteration
    // Three replies are too many for the narrow hunt and few enough for the wide one. A followed
    // move gets the bare material, with no bonus or mobility, and a pruned one gets -28400.
    EXPECT_EQ(Srch.RootScore[check], narrow ? -28400 : Srch.MaterialBalance);

    // Scores near ±28400 are taken as settled and not searched again, as the forced mate test
    // shows, so the marks left by the first iteration have to go before the deeper one.
    for (int i = 1; i <= count; ++i) Srch.RootScore[i] = 0;
    // The counter adds up over root moves and is reset by the caller before an iteration.
    Srch.PrunedRootMoves = 0;
    Srch.MaxDepth = 3;
    RootSearch(true);
    if (narrow) {
        EXPECT_EQ(Srch.RootScore[check], -28400);
        // The narrow hunt drops every root move, the check included; the wide one below drops all
        // but the check.
        EXPECT_EQ(Srch.PrunedRootMoves, count);
    } else {
        // Followed: Bg8 holds, and after Rxg8+ the mate hunt's leaf is the material.
        EXPECT_EQ(Srch.RootScore[check], Srch.MaterialBalance);
        EXPECT_EQ(Srch.PrunedRootMoves, count - 1);
    }
    for (int i = 1; i <= count; ++i) {
        if (i == check) continue;
        // Dropped moves hold exactly -28400 in both modes, with no shift left in the score.
        EXPECT_EQ(Srch.RootScore[i], -28400) << i;
    }
}

// Bool() supplies false and true, so the same position is run through the wide and the narrow
// hunt.
INSTANTIATE_TEST_SUITE_P(Narrow, MateHuntAtRoot, ::testing::Bool());

}  // namespace
}  // namespace zamu
