// The generator's list: its fixed order, scores, castling, en passant, result codes and the cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/movegen.h"
#include "tests/support/positions.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// Turns "e7" into a cell: file 'e' - 'a' + 1 = 5 and rank '7' - '0' = 7 give SquareOf(5, 7) = 86.
// The text is not checked, so it must be a lower-case file letter and a rank digit.
Square Sq(const char* name) { return SquareOf(name[0] - 'a' + 1, name[1] - '0'); }

// The helpers read the global Pos, so a test that changes the board or the flags by hand has to
// call Generate again before it looks at the list.
class RulesGenerator : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }

    // Generates ply 1 for the side to move and checks that nothing else was left changed.
    void Generate() {
        // Copies by value, because GenerateMoves works on the same global Pos. The king squares
        // are stored apart from the board, so the board comparison alone would not notice a wrong
        // one.
        const Board board = Pos.GameBoard;
        const Square whiteKing = Pos.WhiteKingSquare, blackKing = Pos.BlackKingSquare;
        GenerateMoves(Pos.SideToMove, 1);
        EXPECT_EQ(Pos.GameBoard, board) << "generation must restore the board";
        EXPECT_EQ(Pos.WhiteKingSquare, whiteKing);
        EXPECT_EQ(Pos.BlackKingSquare, blackKing);
        // Count doubles as the result code: with no legal move it holds Stalemate or Checkmate, so
        // a plain 0 is not a valid outcome.
        EXPECT_NE(Pos.MoveList[1].Count, 0);
    }

    // `unchecked` for a set-up board that the FEN reader refuses (a pawn on its first rank).
    void Load(const char* fen, bool unchecked = false) {
        // ASSERT_TRUE returns from the function it stands in, which is why Load is void and does
        // not reach Generate when the FEN is refused.
        if (unchecked)
            ASSERT_TRUE(testing::LoadUncheckedFen(fen)) << fen;
        else
            ASSERT_TRUE(testing::LoadFen(fen)) << fen;
        Generate();
    }

    // Entries are numbered from 1 to Count, and a Count of zero or below gives an empty vector.
    // List order is kept because the tests compare it.
    std::vector<std::string> Names(int16_t ply = 1) const {
        std::vector<std::string> names;
        const PlyMoveList& list = Pos.MoveList[ply];
        for (int i = 1; i <= list.Count; ++i) names.push_back(MoveName(list.Moves[i].From, list.Moves[i].To));
        return names;
    }

    // The names of the moves that start on `from`, in list order.
    std::vector<std::string> MovesFrom(const char* from) const {
        std::vector<std::string> names;
        for (const std::string& name : Names()) {
            if (name.compare(0, 2, from) == 0) names.push_back(name);
        }
        return names;
    }

    bool Listed(const char* move) const {
        for (const std::string& name : Names()) {
            if (name == move) return true;
        }
        return false;
    }

    // The Score byte of a listed move, or -1 when it is not in the list.
    int ScoreOf(const char* move) const {
        const PlyMoveList& list = Pos.MoveList[1];
        for (int i = 1; i <= list.Count; ++i) {
            if (MoveName(list.Moves[i].From, list.Moves[i].To) == move) return list.Moves[i].Score;
        }
        return -1;
    }
};

TEST_F(RulesGenerator, InitialPositionListOrder) {
    SetInitialPosition();
    Generate();
    // White's origin squares run from high cells to low, so h2 (39) precedes a2 (32) and the
    // knights follow. A double step precedes the single step, and the g1 knight tries 28 + 21 = 49
    // (h3) before 28 + 19 = 47 (f3).
    const std::vector<std::string> expected = {"h2h4", "h2h3", "g2g4", "g2g3", "f2f4", "f2f3", "e2e4",
                                               "e2e3", "d2d4", "d2d3", "c2c4", "c2c3", "b2b4", "b2b3",
                                               "a2a4", "a2a3", "g1h3", "g1f3", "b1c3", "b1a3"};
    EXPECT_EQ(Names(), expected);
    for (int i = 1; i <= Pos.MoveList[1].Count; ++i) EXPECT_EQ(Pos.MoveList[1].Moves[i].Score, 0);
}

TEST_F(RulesGenerator, BlackReplyOrder) {
    Load("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    // For Black the origins run upwards, from a7 (82) to g8 (98), and the offsets are negated: b8
    // tries 93 - 21 = 72 (a6) before 93 - 19 = 74 (c6).
    const std::vector<std::string> expected = {"a7a5", "a7a6", "b7b5", "b7b6", "c7c5", "c7c6", "d7d5",
                                               "d7d6", "e7e5", "e7e6", "f7f5", "f7f6", "g7g5", "g7g6",
                                               "h7h5", "h7h6", "b8a6", "b8c6", "g8f6", "g8h6"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(RulesGenerator, ResultCodesForNoLegalMove) {
    struct Case { const char* Fen; int16_t Count; };
    // Check decides the code. The queen on b6 covers a7, b7 and b8 but not a8, so it is stalemate;
    // on b7, guarded by its king, she attacks a8 and it is checkmate. The White cases differ in
    // the same way: a pawn on f2 covers e1 and g1 but not f1.
    for (const Case& c : {Case{"k7/8/1Q6/8/8/8/8/6K1 b - -", Stalemate},
                          Case{"k7/1Q6/2K5/8/8/8/8/8 b - -", Checkmate},
                          Case{"8/8/8/8/8/5k2/5q2/5K2 w - -", Checkmate},
                          Case{"8/8/8/8/8/5k2/5p2/5K2 w - -", Stalemate}}) {
        Load(c.Fen);
        EXPECT_EQ(Pos.MoveList[1].Count, c.Count) << c.Fen;
    }
}

TEST_F(RulesGenerator, EnPassantIsThePawnsFirstMoveAndIsTakenBack) {
    struct Case { const char* Fen; const char* Pawn; std::vector<std::string> Moves; int Score; };
    // Unlike ordinary captures, this one precedes the forward step. Without check it scores 0, not
    // the pawn's code, because the target cell is empty when the pawn lands. A Score of -1 marks
    // the case with no target, where there is no capture to look up.
    const Case cases[] = {
        {"4k3/8/8/4Pp2/8/8/8/4K3 w - f6", "e5", {"e5f6", "e5e6"}, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", {"e5d6", "e5e6"}, 0},
        {"8/6k1/8/4Pp2/8/8/8/4K3 w - f6", "e5", {"e5f6", "e5e6"}, 1},   // the new f6 pawn checks
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "e4", {"e4d3", "e4e3"}, 0},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - -", "e4", {"e4e3"}, -1},
    };
    for (const Case& c : cases) {
        Load(c.Fen);
        EXPECT_EQ(MovesFrom(c.Pawn), c.Moves) << c.Fen;
        if (c.Score >= 0) {
            EXPECT_EQ(ScoreOf(c.Moves[0].c_str()), c.Score) << c.Fen;
        }
    }
}

TEST_F(RulesGenerator, EnPassantThatOpensTheKingsRankIsRefused) {
    // Two pawns leave the fifth rank at once: with c5 and d5 empty, the rook on a5 sees the king
    // on e5. Legality therefore has to be judged with the captured pawn removed. After d5d6 the
    // pawn on c5 still shields the king.
    Load("4k3/8/8/r1pPK3/8/8/8/8 w - c6");
    EXPECT_FALSE(Listed("d5c6"));
    EXPECT_TRUE(Listed("d5d6"));
    Load("4k3/8/8/2pPK3/8/8/8/8 w - c6");   // without the rook it is fine
    EXPECT_TRUE(Listed("d5c6"));
}

TEST_F(RulesGenerator, PawnStepsAndCaptures) {
    struct Case { const char* Fen; const char* Pawn; std::vector<std::string> Moves; bool Unchecked = false; };
    // The order is double step, single step, capture towards the a-file, capture towards the
    // h-file. A piece on e3 also rules out e2e4, although e4 is free. At the edges a capture
    // offset lands in the border: 39 + 11 = 50 from h2, 32 + 9 = 41 from a2.
    const Case cases[] = {
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - -", "e2", {}},                         // blocked in front
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - -", "e2", {"e2e3"}},                   // two ahead occupied
        {"4k3/8/8/8/8/8/8/P3K3 w - -", "a1", {"a1a3", "a1a2"}, true},        // a set-up pawn on rank 1
        {"4k2p/8/8/8/8/8/8/4K3 b - -", "h8", {"h8h6", "h8h7"}, true},        // and a black one on rank 8
        {"4k3/8/8/8/8/n5n1/7P/4K3 w - -", "h2", {"h2h4", "h2h3", "h2g3"}},   // nothing past the h-file
        {"4k3/8/8/8/8/1n5n/P7/4K3 w - -", "a2", {"a2a4", "a2a3", "a2b3"}},
        {"4k3/8/8/8/8/1r1b4/2P5/4K3 w - -", "c2", {"c2c4", "c2c3", "c2b3", "c2d3"}},
        {"4k3/2p5/1R1B4/8/8/8/8/4K3 b - -", "c7", {"c7c5", "c7c6", "c7b6", "c7d6"}},
    };
    for (const Case& c : cases) {
        Load(c.Fen, c.Unchecked);
        EXPECT_EQ(MovesFrom(c.Pawn), c.Moves) << c.Fen;
    }
}

TEST_F(RulesGenerator, PiecesInCornersStayOnTheBoard) {
    struct Case { const char* Fen; const char* From; std::vector<std::string> Moves; };
    // From a1 (22) a knight keeps +21 (b3) and +12 (c2), while 22 + 8 = 30 and 22 + 19 = 41 are
    // border cells. Black's king negates White's order: a1 gives +1, +10, +11 and h8 gives -1,
    // -10, -11. Sliders stop before their own king, the rook on d1 and the bishop on b2.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/N3K3 w - -", "a1", {"a1b3", "a1c2"}},
        {"4k2N/8/8/8/8/8/8/4K3 w - -", "h8", {"h8g6", "h8f7"}},
        {"4k3/8/8/8/8/8/8/n3K3 b - -", "a1", {"a1b3", "a1c2"}},
        {"4k2n/8/8/8/8/8/8/4K3 b - -", "h8", {"h8g6", "h8f7"}},
        {"7k/8/8/8/8/8/8/K7 w - -", "a1", {"a1b1", "a1a2", "a1b2"}},
        {"7k/8/8/8/8/8/8/K7 b - -", "h8", {"h8g8", "h8h7", "h8g7"}},
        {"k7/8/8/8/8/8/8/7K w - -", "h1", {"h1g2", "h1h2", "h1g1"}},
        {"k7/8/8/8/8/8/8/7K b - -", "a8", {"a8b7", "a8a7", "a8b8"}},
        {"7k/8/8/8/8/8/8/R3K3 w - -", "a1",
         {"a1b1", "a1c1", "a1d1", "a1a2", "a1a3", "a1a4", "a1a5", "a1a6", "a1a7", "a1a8"}},
        {"7B/8/8/8/8/8/8/K6k w - -", "h8", {"h8g7", "h8f6", "h8e5", "h8d4", "h8c3", "h8b2"}},
    };
    for (const Case& c : cases) {
        Load(c.Fen);
        EXPECT_EQ(MovesFrom(c.From), c.Moves) << c.Fen;
    }
}

TEST_F(RulesGenerator, SlidingPiecesGiveQuietMovesNearestFirstThenTheCapture) {
    Load("7k/8/8/1p6/8/3Q1r2/8/K7 w - -");
    // The rays from d3 (45) run in the order -1, -9, -10, -11, +1, +9, +10, +11. The +1 ray gives
    // e3 and then ends with the capture on f3.
    const std::vector<std::string> expected = {"d3c3", "d3b3", "d3a3", "d3e2", "d3f1", "d3d2", "d3d1",
                                               "d3c2", "d3b1", "d3e3", "d3f3", "d3c4", "d3b5", "d3d4",
                                               "d3d5", "d3d6", "d3d7", "d3d8", "d3e4", "d3f5", "d3g6",
                                               "d3h7"};
    EXPECT_EQ(MovesFrom("d3"), expected);
    // A capture without check scores the code of the captured piece, 3 for a rook and 6 for a
    // pawn.
    EXPECT_EQ(ScoreOf("d3f3"), 3);
    EXPECT_EQ(ScoreOf("d3b5"), 6);
}

TEST_F(RulesGenerator, KingMayNotStepNextToTheOtherKing) {
    Load("8/8/8/3k4/8/3K4/8/8 w - -");
    // The squares c4, d4 and e4 touch both kings, which leaves five of the eight.
    EXPECT_EQ(MovesFrom("d3"), (std::vector<std::string>{"d3e3", "d3c3", "d3e2", "d3d2", "d3c2"}));
}

TEST_F(RulesGenerator, CastlingNeverCrossesOrEntersAnAttackedSquare) {
    struct Case { const char* Fen; const char* Castling; bool Legal; };
    // The squares the king crosses or lands on must not be attacked, while b1 and b8 need only be
    // empty. The bishop on e4 reaches b1 but neither d1 nor c1. Against Black, the bishop on c4
    // reaches g8, where the king would land.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", true},
        {"4k3/8/8/8/2b5/8/8/4K2R w K -", "e1g1", false},   // bishop on f1
        {"4k3/8/8/2b5/8/8/8/4K2R w K -", "e1g1", false},   // bishop on g1
        {"4k3/8/8/8/4b3/8/8/R3K3 w Q -", "e1c1", true},    // b1 attacked does not matter
        {"4k3/8/8/8/b7/8/8/R3K3 w Q -", "e1c1", false},    // d1 attacked
        {"4k3/8/8/8/8/b7/8/R3K3 w Q -", "e1c1", false},    // c1 attacked
        {"4k3/8/8/8/8/8/8/RN2K3 w Q -", "e1c1", false},    // b1 occupied
        {"4k2r/8/8/8/8/8/8/4K3 b k -", "e8g8", true},
        {"4k2r/8/8/8/2B5/8/8/4K3 b k -", "e8g8", false},   // bishop on f8
        {"r3k3/8/8/4B3/8/8/8/4K3 b q -", "e8c8", true},    // b8 attacked does not matter
        {"r3k3/8/8/8/8/8/8/4K3 b - -", "e8c8", false},     // the right is gone
    };
    for (const Case& c : cases) {
        Load(c.Fen);
        EXPECT_EQ(Listed(c.Castling), c.Legal) << c.Fen;
    }
    // No rook on h1 although the flags keep the right (the FEN reader would drop it): the
    // generator looks at the rook's square itself.
    Load("4k3/8/8/8/8/8/8/4K1R1 w - -");
    // A false flag means the right is kept. The flags change after Load, so the list that Load
    // made is out of date and is generated again.
    Pos.WhiteKingMoved = Pos.WhiteRookH1Moved = false;
    Generate();
    EXPECT_FALSE(Listed("e1g1"));
}

TEST_F(RulesGenerator, NoCastlingOutOfCheck) {
    // Both rights exist and both paths are empty, so the check from e4 down the e-file is the sole
    // obstacle. Steps to d1 and f1 leave that file.
    Load("4k3/8/8/8/4r3/8/8/R3K2R w KQ -");
    EXPECT_FALSE(Listed("e1g1"));
    EXPECT_FALSE(Listed("e1c1"));
    EXPECT_TRUE(Listed("e1f1"));
    EXPECT_TRUE(Listed("e1d1"));
}

TEST_F(RulesGenerator, BothCastlingsComeLastQueenSideFirst) {
    Load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    const std::vector<std::string> kingMoves = MovesFrom("e1");
    ASSERT_GE(kingMoves.size(), 2u);
    EXPECT_EQ(kingMoves[kingMoves.size() - 2], "e1c1");
    EXPECT_EQ(kingMoves.back(), "e1g1");
    // Cell 22 comes after the king's 26, and the rook's +10 ray comes after its +1 ray, so the
    // capture on a8 closes the list.
    EXPECT_EQ(Names().back(), "a1a8") << "the a1 rook is generated after the king";
}

// Inside a search line the flags do not change: a rook that went away and came back may
// castle again, and while it is away there is no castling.
TEST_F(RulesGenerator, CastlingReturnsWithTheRookInASearchLine) {
    ASSERT_TRUE(testing::LoadFen("4k3/8/8/8/8/8/8/4K2R w K -"));
    // Cells 29 and 49 are h1 and h3. Writing the cells directly bypasses MakeGameMove, so the
    // moved flag stays false and the outcome depends on whether the rook stands on h1.
    Pos.GameBoard[29] = Empty;
    Pos.GameBoard[49] = Rook;
    Generate();
    EXPECT_FALSE(Listed("e1g1"));
    Pos.GameBoard[49] = Empty;
    Pos.GameBoard[29] = Rook;
    Generate();
    EXPECT_TRUE(Listed("e1g1"));
    EXPECT_FALSE(Pos.WhiteRookH1Moved);
}

TEST_F(RulesGenerator, ScoresCheckBeforeCapture) {
    struct Case { const char* Fen; const char* Move; int Score; bool Unchecked = false; };
    // A check scores 1 whatever was captured; otherwise the captured piece's code counts, or 0 for
    // none. So d5c7 scores 1 with the king on e8 and 2 with it on f8. Check is judged after the
    // complete move, with the new queen, the castled rook or the removed pawn taken into account.
    const Case cases[] = {
        {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8", 1},        // the new queen checks along rank 8
        {"8/4P3/8/8/8/8/8/k3K3 w - -", "e7e8", 0},        // a promotion without check
        {"3r3k/4P3/8/8/8/8/8/K7 w - -", "e7d8", 1},       // a capturing promotion that checks
        {"3r4/4P3/8/8/8/8/8/K6k w - -", "e7d8", 3},      // ... and one that does not
        {"4k3/2q5/8/3N4/8/8/8/4K3 w - -", "d5c7", 1},     // a checking queen capture
        {"5k2/2q5/8/3N4/8/8/8/4K3 w - -", "d5c7", 2},
        {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", 1},        // the castling rook checks on f1
        {"3k4/8/8/8/8/8/8/R3K3 w Q -", "e1c1", 1},
        {"4k3/8/8/8/8/8/4N3/4R1K1 w - -", "e2c3", 1},     // discovered by the knight
        {"4k3/8/8/8/8/8/4N3/4R1K1 w - -", "g1f1", 0},
        {"4k3/8/8/8/8/8/4P3/4R1K1 w - -", "e2e4", 0},     // still in the rook's way
        {"8/8/8/8/8/8/8/R3K2k w - -", "e1f1", 0},         // the king stays in the rook's way
        {"8/8/8/8/8/8/8/R3K2k w - -", "e1e2", 1},         // ... or steps out of it
        {"8/8/8/8/3k4/8/8/K1P5 w - -", "c1c3", 1, true},  // a set-up pawn's double step
        {"8/8/8/8/3k4/8/8/K1P5 w - -", "c1c2", 0, true},
        {"4k3/b7/8/8/2pP4/8/8/6K1 b - d3", "c4d3", 1},    // taking en passant opens the bishop
    };
    for (const Case& c : cases) {
        Load(c.Fen, c.Unchecked);
        EXPECT_EQ(ScoreOf(c.Move), c.Score) << c.Fen << " " << c.Move;
    }
}

TEST_F(RulesGenerator, ListStopsAtTwoHundredFifty) {
    // 263 legal moves; the a1 king comes last in the scan and so is left out.
    Load("QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q5QQ/Q4Qpp/KQQQQQnk w - -");
    const PlyMoveList& list = Pos.MoveList[1];
    ASSERT_EQ(list.Count, MaxMoves);
    EXPECT_TRUE(MovesFrom("a1").empty());
    EXPECT_EQ(MovesFrom("d1").size(), 11u);
    EXPECT_FALSE(MovesFrom("c1").empty());
    // Origins may repeat but must not rise, which shows that the cap cuts off the tail of the scan
    // and leaves the order intact.
    for (int i = 2; i <= list.Count; ++i) EXPECT_LE(list.Moves[i].From, list.Moves[i - 1].From);
}

TEST_F(RulesGenerator, FullListTakesNoFurtherMove) {
    SetInitialPosition();
    PlyMoveList& list = Pos.MoveList[3];
    list.Count = MaxMoves;
    // The filler's From 22 and Score 7 reveal an overwritten slot. The move e2e4 (36 to 56) is
    // legal here, so nothing but the full list keeps it out.
    for (int i = 1; i <= MaxMoves; ++i) list.Moves[i] = Move{22, 23, 7};
    GenState state;
    state.White = true;
    state.Ply = 3;
    AddMove(state, 36, 56);
    EXPECT_EQ(list.Count, MaxMoves);
    EXPECT_EQ(list.Moves[MaxMoves].From, 22);
    EXPECT_EQ(list.Moves[MaxMoves].Score, 7);
    // With one place free, AddMove raises Count from 249 to 250 and writes at the new Count, so
    // MaxMoves itself must be a valid index.
    list.Count = MaxMoves - 1;
    AddMove(state, 36, 56);
    EXPECT_EQ(list.Count, MaxMoves);
    EXPECT_EQ(list.Moves[MaxMoves].From, 36);
    EXPECT_EQ(list.Moves[MaxMoves].To, 56);
}

TEST_F(RulesGenerator, OtherPliesAreLeftAlone) {
    SetInitialPosition();
    Pos.MoveList[2].Count = 7;
    Pos.MoveList[2].Moves[1] = Move{1, 2, 3};
    GenerateMoves(true, 1);
    // The side comes from the argument, not from Pos.SideToMove, so Black's twenty moves are
    // listed although White is to move.
    GenerateMoves(false, 3);
    EXPECT_EQ(Pos.MoveList[1].Count, 20);
    EXPECT_EQ(Pos.MoveList[3].Count, 20);
    EXPECT_EQ(Pos.MoveList[2].Count, 7);
    EXPECT_EQ(Pos.MoveList[2].Moves[1].To, 2);
}

// MakeMove and UnmakeMove are called in pairs with the same GenState and squares, because the
// state carries what the board no longer shows after the move.
class RulesMakeMove : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
};

TEST_F(RulesMakeMove, PromotionIsAQueenWhileMadeAndAPawnAfterwards) {
    ASSERT_TRUE(testing::LoadFen("7k/4P3/8/8/8/8/8/4K3 w - -"));
    const Board before = Pos.GameBoard;
    GenState state;
    MakeMove(state, Sq("e7"), Sq("e8"));
    EXPECT_EQ(Pos.GameBoard[Sq("e8")], Queen);
    EXPECT_EQ(Pos.GameBoard[Sq("e7")], Empty);
    // The board now shows a queen, so MovedPiece has to remember the pawn. She sees h8 along the
    // empty eighth rank, hence GivesCheck.
    EXPECT_EQ(state.MovedPiece, Pawn);
    EXPECT_TRUE(state.GivesCheck);
    UnmakeMove(state, Sq("e7"), Sq("e8"));
    EXPECT_EQ(Pos.GameBoard, before);
}

TEST_F(RulesMakeMove, EnPassantTakesThePawnBesideAndPutsItBack) {
    ASSERT_TRUE(testing::LoadFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6"));
    const Board before = Pos.GameBoard;
    GenState state;
    // The caller sets this before MakeMove. CapturedPiece stays Empty because d6 held nothing, so
    // the take-back needs another way to know that a pawn belongs on d5.
    state.EnPassantTry = true;
    MakeMove(state, Sq("e5"), Sq("d6"));
    EXPECT_EQ(Pos.GameBoard[Sq("d5")], Empty);
    EXPECT_EQ(Pos.GameBoard[Sq("d6")], Pawn);
    EXPECT_EQ(state.CapturedPiece, Empty);
    UnmakeMove(state, Sq("e5"), Sq("d6"));
    EXPECT_EQ(Pos.GameBoard, before);
}

TEST_F(RulesMakeMove, CastlingMovesTheRookAndTheKingSquare) {
    ASSERT_TRUE(testing::LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
    const Board before = Pos.GameBoard;
    struct Case { const char* From; const char* To; const char* RookFrom; const char* RookTo; };
    for (const Case& c : {Case{"e1", "g1", "h1", "f1"}, Case{"e1", "c1", "a1", "d1"},
                          Case{"e8", "g8", "h8", "f8"}, Case{"e8", "c8", "a8", "d8"}}) {
        GenState state;
        MakeMove(state, Sq(c.From), Sq(c.To));
        EXPECT_EQ(Pos.GameBoard[Sq(c.RookFrom)], Empty) << c.To;
        EXPECT_EQ(std::abs(Pos.GameBoard[Sq(c.RookTo)]), Rook) << c.To;
        EXPECT_TRUE(Pos.WhiteKingSquare == Sq(c.To) || Pos.BlackKingSquare == Sq(c.To));
        UnmakeMove(state, Sq(c.From), Sq(c.To));
        EXPECT_EQ(Pos.GameBoard, before);
        // These are e1 and e8. The king squares are restored separately from the board, so equal
        // boards do not prove them right.
        EXPECT_EQ(Pos.WhiteKingSquare, 26);
        EXPECT_EQ(Pos.BlackKingSquare, 96);
    }
}

TEST_F(RulesMakeMove, CheckTestCountsTheKingButGivesCheckDoesNot) {
    ASSERT_TRUE(testing::LoadFen("8/8/8/3k4/8/3K4/8/8 w - -"));
    GenState state;
    // MakeMove carries out this illegal step without refusing it. GivesCheck leaves out contact
    // between the kings, but InCheck counts it, and that is what tells such a step apart from a
    // legal one.
    MakeMove(state, Sq("d3"), Sq("d4"));
    EXPECT_FALSE(state.GivesCheck);
    EXPECT_TRUE(InCheck(true));
    EXPECT_TRUE(InCheck(false));
    UnmakeMove(state, Sq("d3"), Sq("d4"));
    EXPECT_FALSE(InCheck(true));
}

}  // namespace
}  // namespace zamu
