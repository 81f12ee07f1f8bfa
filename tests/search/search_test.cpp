// The recursive search below the root: values of mates and stalemates, the selective zone,
// the incremental terms and the mate hunt's reply limits.
#include <gtest/gtest.h>

#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

using testing::LoadPlacement;

constexpr const char* StartPlacement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

class SearchNode : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InstallFakeBackend();
        Engine.Level = 0;   // no time limits; the fake clock stands still anyway
    }

    // Searches the node at `ply` for `white` with nothing to cut against above it.
    int16_t SearchAt(bool white, int ply, int maxDepth, int runningEval, bool checked = false) {
        Srch.MaxDepth = static_cast<int16_t>(maxDepth);
        Srch.RunningEval = static_cast<int16_t>(runningEval);
        // The ply above belongs to the other side and has searched nothing yet.
        for (int p = 1; p < ply; ++p) Srch.PlyBest[p] = white ? 31000 : -31000;
        GenerateMoves(white, static_cast<int16_t>(ply));
        EXPECT_GE(Pos.MoveList[ply].Count, 1);
        return Search(white, static_cast<int16_t>(ply), checked);
    }

    long Generations() const { return Srch.NodeCount + Srch.NodeBatch; }
};

struct MateCase {
    const char* placement;
    bool white;
    int ply;
    int maxDepth;
    int expected;
};

class MateValue : public SearchNode, public ::testing::WithParamInterface<MateCase> {};

TEST_P(MateValue, ShorterMatesScoreHigher) {
    const MateCase& c = GetParam();
    LoadPlacement(c.placement);
    EXPECT_EQ(SearchAt(c.white, c.ply, c.maxDepth, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Plies, MateValue,
    ::testing::Values(
        // White mates with Ra8 at ply 2 and at ply 4; in the selective zone and outside it.
        MateCase{"6k1/5ppp/8/8/8/8/8/R5K1", true, 2, 2, 30001 - 2},
        MateCase{"6k1/5ppp/8/8/8/8/8/R5K1", true, 2, 5, 30001 - 2},
        MateCase{"6k1/5ppp/8/8/8/8/8/R5K1", true, 4, 4, 30001 - 4},
        // Black mates with Ra1 at ply 3.
        MateCase{"r5k1/8/8/8/8/8/5PPP/6K1", false, 3, 3, 3 - 30001}));

TEST_F(SearchNode, StalematingReplyIsWorthZeroWhateverTheMaterial) {
    // Kd2-c2 or Kd2-c1 leaves the white king on a1 without a move.  Black is 500 behind and
    // takes the stalemate.
    LoadPlacement("8/8/8/8/8/p7/P2k4/K7");
    EXPECT_EQ(SearchAt(false, 2, 4, 500), 0);
}

TEST_F(SearchNode, StandPatWhenOnlyQuietMovesTriesNothing) {
    LoadPlacement("k7/8/8/8/8/8/8/6K1");
    const long before = Generations();
    EXPECT_EQ(SearchAt(true, 2, 2, 123), 123);
    EXPECT_EQ(Generations() - before, 1);   // only the node's own list was generated
}

TEST_F(SearchNode, NoStandPatWhenEveryMoveIsForcing) {
    // White's only legal move is h2xg3, and the knight on e2 takes back: the capture is worth
    // 98 - 95 minus Black's replies, below the 0 a stand-pat would give.
    LoadPlacement("k7/8/8/8/5p2/6pp/r3n2P/7K");
    const int16_t value = SearchAt(true, 2, 2, 0);
    ASSERT_EQ(Pos.MoveList[2].Count, 1);
    EXPECT_EQ(value, 98 - 95 - Pos.MoveList[3].Count);
    EXPECT_LT(value, 0);
}

TEST_F(SearchNode, QuietEvasionsAreTriedWhenInCheck) {
    // The quiet king moves that stalemate White are Black's best; they are tried in the
    // selective zone only when the node is in check (class 6), otherwise the stand-pat holds.
    LoadPlacement("8/8/8/8/8/p7/P2k4/K7");
    EXPECT_EQ(SearchAt(false, 2, 2, 500, /*checked=*/true), 0);
    EXPECT_EQ(SearchAt(false, 2, 2, 500, /*checked=*/false), 500);
}

TEST_F(SearchNode, MobilityCountsOnlyInShallowIterations) {
    // The same single capture h2xg3 as the last ply of depth 2 and of depth 3: at depth 2 the
    // leaf is lowered by Black's number of replies.
    LoadPlacement("k7/8/8/8/5p2/6pp/r3n2P/7K");
    const int16_t shallow = SearchAt(true, 2, 2, 0);
    const int replies = Pos.MoveList[3].Count;
    const int16_t deeper = SearchAt(true, 3, 3, 0);
    EXPECT_EQ(deeper, 98 - 95);
    EXPECT_EQ(shallow, deeper - replies);
}

TEST_F(SearchNode, QueenLeftEnPriseCostsOnlyAtTheLastPly) {
    // The pinned queen's only move is Qxf3, and the e4 pawn can take it back.
    LoadPlacement("k7/8/8/8/4p3/5b1p/4n1QP/7K");
    const int16_t lastPly = SearchAt(true, 2, 2, 0);
    ASSERT_EQ(Pos.MoveList[2].Count, 1);
    EXPECT_EQ(lastPly, 298 - 895 - Pos.MoveList[3].Count);
    // One ply earlier the reply is searched instead: e4xf3 stalemates White.
    EXPECT_EQ(SearchAt(true, 2, 3, 0), 0);
}

TEST_F(SearchNode, DoubledPawnsCountBelowPlyFive) {
    // d3xe4 lands two squares in front of the e2 pawn.
    LoadPlacement("k7/8/8/8/4p3/3P4/4P3/6K1");
    EXPECT_EQ(SearchAt(true, 4, 4, 0), 98 - 30);
    EXPECT_EQ(SearchAt(true, 5, 5, 0), 98);
    // Leaving a pawn behind on the d-file undoubles it.
    LoadPlacement("k7/8/8/8/4p3/3P4/3P4/6K1");
    EXPECT_EQ(SearchAt(true, 4, 4, 0), 98 + 30);
}

TEST_F(SearchNode, LoneKingIsDrivenToTheEdgeAtTheLastPly) {
    // The same single capture h2xg3 at the last ply; the flags say which side has a lone
    // king.  Black's king on a8 is 15 + 20 from d4, White's on h1 20 + 15.
    LoadPlacement("k7/8/8/8/5p2/6pp/r3n2P/7K");
    Srch.LoneBlackKing = true;
    EXPECT_EQ(SearchAt(true, 3, 3, 0), 98 - 95 + 35);
    Srch.LoneBlackKing = false;
    Srch.LoneWhiteKing = true;
    EXPECT_EQ(SearchAt(true, 3, 3, 0), 98 - 95 - 35);
}

TEST_F(SearchNode, FullWidthInMateProblems) {
    // With a mate depth set there is no selective zone: the stalemating quiet king moves are
    // found at the last plies too.
    LoadPlacement("8/8/8/8/8/p7/P2k4/K7");
    Engine.MateDepth = 2;
    EXPECT_EQ(SearchAt(false, 2, 2, 500), 0);
}

struct BoundCase {
    const char* placement;
    bool white;
    int ply;
    int maxDepth;
    int bound;          // the best of the ply above
    long generations;   // 2 when the first move cuts, 21 when all twenty are tried
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << (c.white ? "White" : "Black") << " at ply " << c.ply << ", bound " << c.bound;
}

class CutOff : public SearchNode, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(CutOff, AgainstTheBestOfThePlyAbove) {
    // From the start every move is worth 0: quiet, answered by a stand-pat one ply down.
    const BoundCase& c = GetParam();
    LoadPlacement(c.placement);
    Srch.MaxDepth = static_cast<int16_t>(c.maxDepth);
    Srch.RunningEval = 0;
    Srch.PlyBest[1] = Srch.PlyBest[2] = static_cast<int16_t>(c.bound);
    const long before = Generations();
    GenerateMoves(c.white, static_cast<int16_t>(c.ply));
    EXPECT_EQ(Search(c.white, static_cast<int16_t>(c.ply), false), 0);
    EXPECT_EQ(Generations() - before, c.generations);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CutOff,
    ::testing::Values(
        // At ply 2 a reply must beat the root's best by more than 40 points.
        BoundCase{StartPlacement, true, 2, 4, -40, 21}, BoundCase{StartPlacement, true, 2, 4, -41, 2},
        BoundCase{StartPlacement, false, 2, 4, 40, 21}, BoundCase{StartPlacement, false, 2, 4, 41, 2},
        // Deeper, reaching the bound is enough.
        BoundCase{StartPlacement, true, 3, 5, 1, 21}, BoundCase{StartPlacement, true, 3, 5, 0, 2},
        BoundCase{StartPlacement, false, 3, 5, -1, 21}, BoundCase{StartPlacement, false, 3, 5, 0, 2}));

struct ReplyLimitCase {
    const char* placement;
    bool narrow;
    int expected;
};

class MateHuntLimit : public SearchNode, public ::testing::WithParamInterface<ReplyLimitCase> {};

TEST_P(MateHuntLimit, AttackerMovesWithTooManyRepliesAreNotFollowed) {
    // Rh8+ is the only white move that leaves Black few replies: the blocks on c8 and e8 by
    // the knight, and Bg8 too when the bishop is there.  After a knight block Rxc8 or Rxe8
    // mates at ply 5.
    const ReplyLimitCase& c = GetParam();
    LoadPlacement(c.placement);
    Srch.MatePhase = true;
    Srch.NarrowMateSearch = c.narrow;
    EXPECT_EQ(SearchAt(true, 3, 5, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, MateHuntLimit,
    ::testing::Values(ReplyLimitCase{"k7/pp6/3n4/8/8/8/8/6KR", false, 30001 - 5},
                      ReplyLimitCase{"k7/pp6/3n4/8/8/8/8/6KR", true, -28400},
                      ReplyLimitCase{"k7/pp6/3n4/8/2b5/8/8/6KR", false, -28400}));

TEST_F(SearchNode, StopUnwindsAtOnceAndRestoresTheLine) {
    LoadPlacement("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R");
    const Board before = Pos.GameBoard;
    Srch.ExternalStop = true;   // seen by the first complete batch of the poll
    const long start = Generations();
    SearchAt(true, 2, 12, 77);
    EXPECT_TRUE(Srch.StopSearch);
    // One batch of 137, then at most one move per open level on the way back.
    EXPECT_LT(Generations() - start, 137 + 12 * 12);
    EXPECT_EQ(Pos.GameBoard, before);
    EXPECT_EQ(Srch.RunningEval, 77);
    EXPECT_EQ(Pos.WhiteKingSquare, testing::Sq("e1"));
    EXPECT_EQ(Pos.BlackKingSquare, testing::Sq("e8"));
}

TEST_F(SearchNode, CastlingEnPassantAndPromotionAreTakenBackExactly) {
    // Castling both ways, en passant and promotion with capture, searched a few plies deep.
    LoadPlacement("r3k2r/1P4pp/8/3pP3/8/8/6PP/R3K2R", "KQkq", testing::Sq("d6"));
    Pos.EnPassantTarget[2] = testing::Sq("d6");
    const Board before = Pos.GameBoard;
    Srch.MaxDepth = 4;
    Srch.RunningEval = 0;
    Srch.PlyBest[1] = 31000;
    GenerateMoves(true, 2);
    ASSERT_GT(testing::IndexOf(2, "e5d6"), 0);
    ASSERT_GT(testing::IndexOf(2, "e1g1"), 0);
    ASSERT_GT(testing::IndexOf(2, "b7a8"), 0);
    Search(true, 2, false);
    EXPECT_EQ(Pos.GameBoard, before);
    EXPECT_EQ(Srch.RunningEval, 0);
    EXPECT_EQ(Pos.WhiteKingSquare, testing::Sq("e1"));
    EXPECT_EQ(Pos.BlackKingSquare, testing::Sq("e8"));
    EXPECT_EQ(Pos.EnPassantTarget[3], 0);
}

}  // namespace
}  // namespace zamu
