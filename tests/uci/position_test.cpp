// position: FEN fields to the model, moves played as game moves, bad input leaving the
// previous position in place.
#include <string>

#include "rules/movegen.h"
#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

// A well-known test position for move generators. Both sides still have all their castling rights,
// and the pieces are far from their starting squares, so a misread rank or file shows up in the
// checks below.
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// The part of the game a position command may change.
struct GameSnapshot {
    Board GameBoard;
    bool SideToMove;
    // Only the target of ply 1, which is the one a FEN or a played move leaves for the side to
    // move.
    int16_t EnPassant;
    int16_t MoveNumber;
    std::string MoveText;
    // True means moved. The order is king, a-file rook, h-file rook, first for White and then for
    // Black.
    bool Flags[6];

    // The values are copied, so later commands cannot alter a snapshot. The list follows the order
    // of the members, so a new member has to be added here at the same place and in operator== as
    // well.
    static GameSnapshot Take() {
        return {Pos.GameBoard, Pos.SideToMove, Pos.EnPassantTarget[1], Game.MoveNumber, Game.MoveText,
                {Pos.WhiteKingMoved, Pos.WhiteRookA1Moved, Pos.WhiteRookH1Moved, Pos.BlackKingMoved,
                 Pos.BlackRookA8Moved, Pos.BlackRookH8Moved}};
    }
    // The king squares, ShownBoard and the position history take no part in the comparison.
    bool operator==(const GameSnapshot& o) const {
        return GameBoard == o.GameBoard && SideToMove == o.SideToMove && EnPassant == o.EnPassant &&
               MoveNumber == o.MoveNumber && MoveText == o.MoveText &&
               std::equal(std::begin(Flags), std::end(Flags), std::begin(o.Flags));
    }
};

// ---------------------------------------------------------------------------------------------
// Rejected input: an info string, and the game as it was.
// ---------------------------------------------------------------------------------------------

struct RejectCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters and digits.
    const char* Name;
    const char* Command;
    const char* Reason;    // part of the info string
};

// UciSession is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UciPositionRejected : public UciSession, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(UciPositionRejected, AnswersWhyAndKeepsThePreviousPosition) {
    // The game is two moves old before the bad command, so a command that fell back to the initial
    // position would be noticed too, not just one that left half of its own changes behind.
    Run("position startpos moves e2e4 c7c5");
    const GameSnapshot before = GameSnapshot::Take();
    std::vector<std::string> answer = Run(GetParam().Command);
    // Exactly one line is expected for a rejected command. The check is an ASSERT because the
    // lines below read answer[0], which does not exist in an empty answer.
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(StartsWith(answer[0], "info string ")) << answer[0];
    EXPECT_NE(answer[0].find(GetParam().Reason), std::string::npos) << answer[0];
    EXPECT_TRUE(GameSnapshot::Take() == before);
    // The game goes on from the position it had.
    EXPECT_TRUE(Run("position startpos moves e2e4 c7c5 g1f3").empty());
}

// The cases go through the command from left to right: the placement, the other FEN fields, the
// base word, then the moves. IllegalLaterMove fails at its fourth move, because the knight has
// already left g1; the three legal moves before it must leave no trace either. In OpponentInCheck
// the rook on e2 attacks the king on e8 although White is to move. EnPassantWithoutDoubleStep has
// the pawns side by side on d5 and e5, but its en-passant field is "-", so e5d6 has no target. In
// MoveAfterMate d8h4 is mate, which leaves White no legal move.
INSTANTIATE_TEST_SUITE_P(
    Uci, UciPositionRejected,
    ::testing::Values(
        RejectCase{"SevenRanks", "position fen rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "fewer than eight ranks"},
        RejectCase{"NineRanks", "position fen rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than eight ranks"},
        RejectCase{"NineSquares", "position fen rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than eight squares"},
        RejectCase{"SevenSquares", "position fen rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "does not hold eight squares"},
        RejectCase{"ShortLastRank", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1", "rank 1"},
        RejectCase{"DigitNine", "position fen 9/8/8/8/8/8/8/8 w - - 0 1", "unexpected character"},
        RejectCase{"UnknownPiece", "position fen rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "unexpected character"},
        RejectCase{"TwoWhiteKings", "position fen 4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "one king of each colour"},
        RejectCase{"NoBlackKing", "position fen 8/8/8/8/8/8/8/4K3 w - - 0 1", "one king of each colour"},
        RejectCase{"PawnOnLastRank", "position fen P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "first or last rank"},
        RejectCase{"PawnOnFirstRank", "position fen 4k3/8/8/8/8/8/8/p3K3 b - - 0 1", "first or last rank"},
        RejectCase{"BadSide", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move"},
        RejectCase{"BadCastlingLetter", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1", "castling"},
        RejectCase{"RepeatedCastling", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", "castling"},
        RejectCase{"EnPassantRank", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e5 0 1", "en passant"},
        RejectCase{"EnPassantFile", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z6 0 1", "en passant"},
        RejectCase{"HalfMoveClock", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "half-move"},
        RejectCase{"FullMoveNumber", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -1", "full-move"},
        RejectCase{"MissingFields", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "needs"},
        RejectCase{"TooManyFields", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 2", "too many"},
        RejectCase{"EmptyFen", "position fen", "needs"},
        RejectCase{"NoBase", "position", "startpos or fen"},
        RejectCase{"UnknownBase", "position middlegame", "startpos or fen"},
        RejectCase{"MovesWord", "position startpos e2e4", "expected moves"},
        RejectCase{"OpponentInCheck", "position fen 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", "not to move is in check"},
        RejectCase{"IllegalMove", "position startpos moves e2e4 e7e5 e1e3", "illegal move: e1e3"},
        RejectCase{"IllegalLaterMove", "position startpos moves e2e4 c7c5 g1f3 g1f3", "illegal move: g1f3"},
        RejectCase{"NotASquare", "position startpos moves e2e9", "not a move"},
        RejectCase{"NullMove", "position startpos moves 0000", "not a move"},
        RejectCase{"LetterOnQuietMove", "position startpos moves e2e4q", "not a promotion"},
        RejectCase{"BadPromotionLetter", "position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8k", "illegal move"},
        RejectCase{"CastlingWithoutRight", "position fen r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1 moves e1c1", "illegal move: e1c1"},
        RejectCase{"EnPassantWithoutDoubleStep",
                   "position fen rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3 moves e5d6", "illegal move"},
        RejectCase{"MoveAfterMate", "position startpos moves f2f3 e7e5 g2g4 d8h4 e2e4", "illegal move"}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return info.param.Name; });

// ---------------------------------------------------------------------------------------------
// Accepted FENs: the fields as the model holds them.
// ---------------------------------------------------------------------------------------------

using UciPositionAccepted = UciSession;

TEST_F(UciPositionAccepted, PlacementSideAndMoveNumber) {
    EXPECT_TRUE(Run(std::string("position fen ") + Kiwipete).empty());
    // The sign of a piece code is its colour: positive for White, negative for Black.
    EXPECT_EQ(Pos.GameBoard[At("e1")], King);
    EXPECT_EQ(Pos.GameBoard[At("e8")], -King);
    EXPECT_EQ(Pos.GameBoard[At("f3")], Queen);
    EXPECT_EQ(Pos.GameBoard[At("e7")], -Queen);
    EXPECT_EQ(Pos.GameBoard[At("h3")], -Pawn);
    EXPECT_EQ(Pos.GameBoard[At("a1")], Rook);
    EXPECT_EQ(Pos.GameBoard[At("c1")], Empty);
    // Both indices are border cells, which must keep their marker when a position is installed.
    EXPECT_EQ(Pos.GameBoard[21], OffBoard);
    EXPECT_EQ(Pos.GameBoard[100], OffBoard);
    EXPECT_EQ(Pos.WhiteKingSquare, At("e1"));
    EXPECT_EQ(Pos.BlackKingSquare, At("e8"));
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_EQ(Game.MoveNumber, 1);
    EXPECT_TRUE(Game.MoveText.empty());
    EXPECT_EQ(Pos.PositionHistory[1][35], -9) << "the history of another game must not count";
    // The command brings the displayed board up to date as well, so no difference is left over for
    // a redraw.
    EXPECT_EQ(Pos.ShownBoard, Pos.GameBoard);

    // The last field is taken as it stands with Black to move: 42 stays 42 and goes up only when
    // White's next turn begins.
    EXPECT_TRUE(Run("position fen 4k3/8/8/8/8/8/8/4K3 b - - 7 42").empty());
    EXPECT_FALSE(Pos.SideToMove);
    EXPECT_EQ(Game.MoveNumber, 42) << "during Black's turn the number is that of White's move before";
}

TEST_F(UciPositionAccepted, CountersMayBeMissingOrOdd) {
    EXPECT_TRUE(Run("position fen 4k3/8/8/8/8/8/8/4K3 w - -").empty());
    EXPECT_EQ(Game.MoveNumber, 1);
    // A full-move number of 0 is accepted and raised to 1, whereas the -1 among the rejected cases
    // is refused.
    EXPECT_TRUE(Run("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 0").empty());
    EXPECT_EQ(Game.MoveNumber, 1);
    // The number is too large even for 32 bits, so it has to be limited before it is narrowed.
    // Keeping only its low 16 bits would give 4095 instead of MaxMoveNumber.
    EXPECT_TRUE(Run("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 999999999999").empty());
    EXPECT_EQ(Game.MoveNumber, MaxMoveNumber) << "held within its 16 bits";
    EXPECT_TRUE(Run("position fen 4k3/8/8/8/8/8/8/4K3 w - - 3").empty());
}

TEST_F(UciPositionAccepted, MovesCountTheMoveNumberOnWhiteTurns) {
    // The count starts at 10 with Black to move. e8d8 begins White's turn 11, e1d1 changes
    // nothing, and d8c8 begins turn 12.
    Run("position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 10 moves e8d8 e1d1 d8c8");
    EXPECT_EQ(Game.MoveNumber, 12) << "White's 11th and 12th turns began";
    EXPECT_TRUE(Pos.SideToMove);
    // The move text is the moves joined without a separator, four characters each, and it is also
    // kept for a game that starts from a FEN.
    EXPECT_EQ(Game.MoveText, "e8d8e1d1d8c8");
}

struct CastlingCase {
    const char* Name;
    const char* Fen;
    // These are the opposite of the castling letters: a right that is present means false for its
    // king and its rook.
    bool WhiteKing, WhiteA1, WhiteH1, BlackKing, BlackA8, BlackH8;   // the "moved" flags
};

class UciFenCastling : public UciSession, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(UciFenCastling, MissingRightsMarkKingOrRookMoved) {
    const CastlingCase& c = GetParam();
    // Stops here if the FEN is refused, since the flags would then still describe the position
    // before it.
    ASSERT_TRUE(Run(std::string("position fen ") + c.Fen).empty());
    EXPECT_EQ(Pos.WhiteKingMoved, c.WhiteKing);
    EXPECT_EQ(Pos.WhiteRookA1Moved, c.WhiteA1);
    EXPECT_EQ(Pos.WhiteRookH1Moved, c.WhiteH1);
    EXPECT_EQ(Pos.BlackKingMoved, c.BlackKing);
    EXPECT_EQ(Pos.BlackRookA8Moved, c.BlackA8);
    EXPECT_EQ(Pos.BlackRookH8Moved, c.BlackH8);
}

// A single lost right marks only its rook, and the king counts as moved when neither right of its
// colour is left. "Kq" therefore sets just the flags of a1 and h8. In RookAway the FEN claims all
// four rights, but a1 and h8 are empty, so the flags come out the same. In KingAway the white king
// stands on d1, which costs White both rights and sets all three white flags, while Black keeps
// everything.
INSTANTIATE_TEST_SUITE_P(
    Uci, UciFenCastling,
    ::testing::Values(
        CastlingCase{"All", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", false, false, false, false, false, false},
        CastlingCase{"ShortWhiteLongBlack", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", false, true, false, false, false, true},
        CastlingCase{"None", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", true, true, true, true, true, true},
        CastlingCase{"AnyOrder", "r3k2r/8/8/8/8/8/8/R3K2R b qkQK - 0 1", false, false, false, false, false, false},
        // A right whose rook or king is not at home cannot be used: it counts as lost.
        CastlingCase{"RookAway", "r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", false, true, false, false, false, true},
        CastlingCase{"KingAway", "r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", true, true, true, false, false, false}),
    [](const ::testing::TestParamInfo<CastlingCase>& info) { return info.param.Name; });

TEST_F(UciPositionAccepted, CastlingFollowsTheRightsAndTheMoves) {
    // Castling is written as the king's move alone, and the rook has to follow by itself. White
    // uses its only right, K, and Black its only right, q.
    EXPECT_TRUE(Run("position fen r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1 moves e1g1 e8c8").empty());
    EXPECT_EQ(Pos.GameBoard[At("g1")], King);
    EXPECT_EQ(Pos.GameBoard[At("f1")], Rook);
    EXPECT_EQ(Pos.GameBoard[At("h1")], Empty);
    EXPECT_EQ(Pos.GameBoard[At("c8")], -King);
    EXPECT_EQ(Pos.GameBoard[At("d8")], -Rook);
    EXPECT_EQ(Pos.WhiteKingSquare, At("g1"));
    EXPECT_EQ(Pos.BlackKingSquare, At("c8"));
    EXPECT_TRUE(Pos.WhiteKingMoved);
    EXPECT_TRUE(Pos.BlackKingMoved);

    // A rook that went away and came back has lost its right for the rest of the game.
    Run("position startpos moves g1f3 g8f6 h1g1 h8g8 g1h1 g8h8 e2e4 e7e5 f1e2 f8e7");
    // The same ten moves with castling added. By then f1 and g1 are empty, and the king and the
    // rook stand at home, so only the rook's trip to g1 and back can make e1g1 illegal.
    std::vector<std::string> answer = Run("position startpos moves g1f3 g8f6 h1g1 h8g8 g1h1 g8h8 e2e4 e7e5 f1e2 f8e7 e1g1");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_NE(answer[0].find("illegal move: e1g1"), std::string::npos);
}

TEST_F(UciPositionAccepted, EnPassantSquareOfTheFen) {
    // The target is kept because a black pawn stands on d5 and the white pawn on e5 can take it by
    // moving to d6.
    EXPECT_TRUE(Run("position fen rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3").empty());
    EXPECT_EQ(Pos.EnPassantTarget[1], At("d6"));
    // This capture lands on an empty square, so the taken pawn has to be removed from d5
    // separately.
    EXPECT_TRUE(Run("position fen rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3 moves e5d6").empty());
    EXPECT_EQ(Pos.GameBoard[At("d6")], Pawn);
    EXPECT_EQ(Pos.GameBoard[At("d5")], Empty) << "the pawn taken en passant leaves the board";

    // A square no pawn has just passed over is not used (no pawn on d5 to take).
    EXPECT_TRUE(Run("position fen rnbqkbnr/pppppppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3").empty());
    // An unusable square on the right rank is ignored and the FEN is still accepted; the e5 among
    // the rejected cases is refused because of its rank.
    EXPECT_EQ(Pos.EnPassantTarget[1], 0);
    EXPECT_TRUE(Run("position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1").empty());
    EXPECT_EQ(Pos.EnPassantTarget[1], 0) << "a square behind the side to move's own pawn";
}

TEST_F(UciPositionAccepted, EnPassantFromTheMoves) {
    // a7a6 only passes the turn so that the white pawn can reach e5; d7d5 then lands beside it and
    // sets the target.
    EXPECT_TRUE(Run("position startpos moves e2e4 a7a6 e4e5 d7d5").empty());
    EXPECT_EQ(Pos.EnPassantTarget[1], At("d6"));
    EXPECT_TRUE(Run("position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6").empty());
    EXPECT_EQ(Pos.GameBoard[At("d5")], Empty);
    // The target is valid for the very next move only, so after e5d6 it must be cleared.
    EXPECT_EQ(Pos.EnPassantTarget[1], 0);
}

TEST_F(UciPositionAccepted, UnderpromotionPutsTheNamedPiece) {
    EXPECT_TRUE(Run("position fen 4k3/P7/8/8/8/8/7p/4K3 w - - 0 1 moves a7a8n h2h1r").empty());
    EXPECT_EQ(Pos.GameBoard[At("a8")], Knight);
    EXPECT_EQ(Pos.GameBoard[At("h1")], -Rook);
    EXPECT_EQ(Pos.ShownBoard, Pos.GameBoard);
    EXPECT_EQ(Pos.PositionHistory[1][At("a8")], Knight) << "the history holds the piece that was put";
    // The promotion letters n and r are left out, so the move text still has four characters for
    // each ply.
    EXPECT_EQ(Game.MoveText, "a7a8h2h1");

    EXPECT_TRUE(Run("position fen 4k3/P7/8/8/8/8/7p/4K3 w - - 0 1 moves a7a8B h2h1").empty());
    EXPECT_EQ(Pos.GameBoard[At("a8")], Bishop) << "the letter may be a capital";
    EXPECT_EQ(Pos.GameBoard[At("h1")], -Queen) << "no letter promotes to a queen";

    // The knight on a8 moves like a knight.
    EXPECT_TRUE(Run("position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8n e8d8 a8b6").empty());
    EXPECT_EQ(Pos.GameBoard[At("b6")], Knight);
}

TEST_F(UciPositionAccepted, PromotionIsSentWithItsLetter) {
    Run("position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    // The function is given just the two squares, with no choice of piece, so a pawn reaching the
    // last rank is always sent as a queen. The king's move shows that other moves get no letter.
    EXPECT_EQ(UciMoveText(At("a7"), At("a8")), "a7a8q");
    EXPECT_EQ(UciMoveText(At("e1"), At("e2")), "e1e2");
}

// 300 moves of knights going out and back: the move number, the book text and the history.
TEST_F(UciPositionAccepted, ThreeHundredMoveLine) {
    std::string command = "position startpos moves";
    // Each round is four plies and brings both knights home, so 150 rounds make 600 plies, or 300
    // moves by each side. The move number therefore goes from 1 to 301.
    for (int i = 0; i < 150; ++i) command += " g1f3 g8f6 f3g1 f6g8";
    EXPECT_TRUE(Run(command).empty());
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_EQ(Game.MoveNumber, 301);
    // 26 plies of four characters make 104, however long the game goes on.
    EXPECT_EQ(Game.MoveText.size(), 104u) << "the book text stops at 26 plies";
    // The same placement comes back every four plies, so entry 4 of the history has to match the
    // board.
    EXPECT_TRUE(SamePlacement(Pos.GameBoard, Pos.PositionHistory[4]));
    EXPECT_FALSE(Pos.WhiteKingMoved);

    // The game goes on to 602 plies, and the search that follows has to cope with a history of
    // that length.
    std::vector<std::string> answer = Run(command + " e2e4 e7e5");
    EXPECT_TRUE(answer.empty());
    answer = Run("go depth 2");
    // back() must not be called on an empty vector, hence the ASSERT before it.
    ASSERT_FALSE(answer.empty());
    EXPECT_TRUE(StartsWith(answer.back(), "bestmove ")) << answer.back();
}

TEST_F(UciPositionAccepted, RepeatedCommandsReplayTheWholeLine) {
    Run("position startpos moves e2e4 e7e5");
    const GameSnapshot first = GameSnapshot::Take();
    // The line holds the whole game, so the same line again must lead to the same position. If its
    // moves were added to the game instead, e2e4 would find no pawn on e2.
    Run("position startpos moves e2e4 e7e5");
    EXPECT_TRUE(GameSnapshot::Take() == first);
    EXPECT_EQ(Game.MoveText, "e2e4e7e5");
}

}  // namespace
}  // namespace zamu::uci_test
