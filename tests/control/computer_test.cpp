// The computer's turn: book moves while in the book, searched moves after, the mended case of
// an illegal book move, and a set-up position with no legal move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book.h"
#include "control/computer.h"
#include "control/game_state.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "rules/position.h"
#include "search/search.h"
#include "tests/control/scripted_backend.h"

namespace zamu {
namespace {

using testing::ScriptedBackend;

class ComputerMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = &testing::InstallScriptedBackend();
        LoadBook();
        ShuffleBook();
        Engine.Level = 0;   // the fake clock stands still: the search stops by depth alone
        Game.MoveNumber = 1;
        Game.HumanSide = false;   // the computer plays White
        SetInitialPosition();
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    }

    // Only the two kings and a white rook: no book line has a legal move here.
    void SetUpBareKings() {
        for (int sq = 22; sq <= 99; ++sq)
            if (IsPlayingSquare(sq)) Pos.GameBoard[sq] = Empty;
        Pos.GameBoard[26] = King;
        Pos.GameBoard[22] = Rook;
        Pos.GameBoard[96] = -King;
        Pos.WhiteKingSquare = 26;
        Pos.BlackKingSquare = 96;
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    }

    // The legal moves before the turn, as the game loop generates them.
    std::vector<std::string> LegalMoves() {
        GenerateMoves(Pos.SideToMove, 1);
        std::vector<std::string> moves;
        for (int i = 1; i <= Pos.MoveList[1].Count; ++i)
            moves.push_back(MoveName(Pos.MoveList[1].Moves[i].From, Pos.MoveList[1].Moves[i].To));
        return moves;
    }

    static bool Contains(const std::vector<std::string>& moves, const std::string& move) {
        for (const std::string& m : moves)
            if (m == move) return true;
        return false;
    }

    ScriptedBackend* keys = nullptr;
};

TEST_F(ComputerMoveTest, BookMoveComesWithoutSearchingAndKeepsTheGameInTheBook) {
    std::vector<std::string> legal = LegalMoves();
    ComputerMove();
    ASSERT_EQ(Game.MoveText.size(), 4u);
    EXPECT_TRUE(Contains(legal, Game.MoveText));
    EXPECT_TRUE(Engine.InBook);
    EXPECT_EQ(Srch.NodeCount, 0) << "a book move needs no search";
    EXPECT_EQ(keys->Tones, std::vector<int>{220});
}

TEST_F(ComputerMoveTest, WithTheBookOffTheMoveIsSearchedAndTheBookLeft) {
    Engine.BookOn = false;
    Game.SoundOn = false;
    std::vector<std::string> legal = LegalMoves();
    ComputerMove();
    ASSERT_EQ(Game.MoveText.size(), 4u);
    EXPECT_TRUE(Contains(legal, Game.MoveText));
    EXPECT_FALSE(Engine.InBook);
    EXPECT_GT(Srch.NodeCount, 0);
    EXPECT_TRUE(keys->Tones.empty());
}

TEST_F(ComputerMoveTest, IllegalBookMoveInASetUpGameIsReplacedByASearchedOne) {
    // "book" re-armed the book in a set-up game: the lines start from the initial position.
    SetUpBareKings();
    Engine.InBook = true;
    std::vector<std::string> legal = LegalMoves();
    Square from = 0, to = 0;
    ASSERT_TRUE(ProbeBook(Game.MoveText, from, to)) << "the book offers a line's first move";
    ASSERT_FALSE(Contains(legal, MoveName(from, to)));
    ComputerMove();
    ASSERT_EQ(Game.MoveText.size(), 4u);
    EXPECT_TRUE(Contains(legal, Game.MoveText)) << Game.MoveText;
    EXPECT_FALSE(Engine.InBook);
}

TEST_F(ComputerMoveTest, NoLegalMoveEndsTheGameWithItsResult) {
    struct Case {
        int16_t result;
        bool sideToMove, autoplay;
        int white, black, stale;
        size_t keysLeft;
    };
    const Case cases[] = {
        {Checkmate, true, false, 0, 1, 0, 0},    // White, the computer's side, is mated
        {Checkmate, false, false, 1, 0, 0, 0},
        {Stalemate, true, true, 0, 0, 1, 1},     // autoplay does not wait for a key
    };
    for (const Case& c : cases) {
        SetUp();
        keys->Typed("k");
        Pos.SideToMove = c.sideToMove;
        Game.HumanSide = !c.sideToMove;
        Game.Autoplay = c.autoplay;
        Pos.MoveList[1].Count = c.result;
        ComputerMove();
        EXPECT_TRUE(Game.GameOver);
        EXPECT_EQ(Game.WhiteMates, c.white);
        EXPECT_EQ(Game.BlackMates, c.black);
        EXPECT_EQ(Game.Stalemates, c.stale);
        EXPECT_TRUE(Game.MoveText.empty());
        EXPECT_EQ(keys->Tones, std::vector<int>{700});
        EXPECT_EQ(keys->KeysLeft(), c.keysLeft);
    }
}

}  // namespace
}  // namespace zamu
