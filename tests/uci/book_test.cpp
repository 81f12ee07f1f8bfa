// OwnBook: the built-in book answers in games reached from the initial position, and only
// until its first miss in that game.
#include "book/book.h"
#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

class UciBook : public UciSession {
protected:
    // The book move of a go, or "" when the engine searched.
    std::string BookAnswer(const std::string& position) {
        std::vector<std::string> answer = Run(position + "\ngo wtime 60000 btime 60000");
        EXPECT_TRUE(StartsWith(answer.back(), "bestmove ")) << answer.back();
        std::string book = LastStartingWith(answer, "info string book move ");
        if (book.empty()) {
            EXPECT_GT(CountStartingWith(answer, "info depth "), 0) << "no book move and no search";
            return "";
        }
        std::string move = book.substr(std::string("info string book move ").size());
        EXPECT_EQ(answer.back(), "bestmove " + move);
        EXPECT_EQ(CountStartingWith(answer, "info depth "), 0) << "a book move is played at once";
        return move;
    }
    void SetUp() override {
        UciSession::SetUp();
        Run("setoption name OwnBook value true");
        backend->StepPerReading = 1;   // searches end on the fake clock
    }
};

TEST_F(UciBook, AnswersFromTheStartPosition) {
    std::string move = BookAnswer("position startpos");
    ASSERT_FALSE(move.empty());
    UciMove legal;
    EXPECT_EQ(ParseLegalMove(move, legal), "");
    // The book's own example: after 1. g2g4 Black answers e7e5, after 2. f2f4 d8h4.
    EXPECT_EQ(BookAnswer("position startpos moves g2g4"), "e7e5");
    EXPECT_EQ(BookAnswer("position startpos moves g2g4 e7e5 f2f4"), "d8h4");
    // The initial position given as a FEN is the same start.
    Run("ucinewgame");
    EXPECT_FALSE(BookAnswer("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1").empty());
}

TEST_F(UciBook, NotInASetUpPositionNorWhenOff) {
    EXPECT_EQ(BookAnswer("position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"), "")
        << "the same placement as after e2e4, but not reached from the start by moves";
    Run("ucinewgame\nsetoption name OwnBook value false");
    EXPECT_EQ(BookAnswer("position startpos"), "");
}

TEST_F(UciBook, TheFirstMissLeavesTheBookForTheGame) {
    EXPECT_EQ(BookAnswer("position startpos moves g2g4 a7a6"), "") << "no line holds g2g4 a7a6";
    EXPECT_FALSE(Engine.InBook);
    EXPECT_EQ(BookAnswer("position startpos moves g2g4 a7a6 e2e4 e7e5"), "") << "the same game stays out";
    // A position line that does not continue the last one is another game.
    EXPECT_FALSE(BookAnswer("position startpos").empty());
    Run("position startpos moves g2g4 a7a6\ngo depth 1");
    Run("ucinewgame");
    EXPECT_FALSE(BookAnswer("position startpos moves e2e4").empty());
}

}  // namespace
}  // namespace zamu::uci_test
