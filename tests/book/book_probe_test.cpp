// The probe: which line answers the game's move text, and when the book does not answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "book/book.h"
#include "control/game_state.h"
#include "platform/random.h"
#include "rules/engine_settings.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// 26 plies of four characters each, as long as the longest line in the three tables, so a game
// with this text leaves nothing strictly longer to continue it.
constexpr const char* FullAlekhineLine =
    "e2e4g8f6e4e5f6d5d2d4d7d6c2c4d5b6e5d6c7d6g1f3g7g6f1e2f8g7e1g1e8g8h2h3b8c6b1c3c8f5c1e3d6d5c4c5b6c4e2c4d5c4";

// Sets the text and its length together, since the two have to agree in a slot. Nothing checks the
// size here: the text with its final zero must fit the slot, and its length must fit a uint8_t.
void PutLine(BookLine& slot, const char* text) {
    std::strcpy(slot.Text, text);
    slot.Length = static_cast<uint8_t>(std::strlen(text));
}

struct Probe {
    bool Found = false;
    std::string Move;   // "e2e4" when found
};

// Puts the game text and the side to move into the global state and asks the book once. Both stay
// set afterwards. Move is left empty when nothing is found, so a comparison with "" also checks
// for a declined probe.
Probe ProbeNow(const std::string& moveText, bool whiteToMove) {
    Game.MoveText = moveText;
    Pos.SideToMove = whiteToMove;
    Square from = 0, to = 0;
    Probe probe;
    probe.Found = ProbeBook(Game.MoveText, from, to);
    if (probe.Found) probe.Move = MoveName(from, to);
    return probe;
}

class BookProbe : public ::testing::Test {
protected:
    // Both switches go on because either one alone silences the book. No lines are loaded here:
    // the tests on hand-made tables need every slot they do not fill to be empty.
    void SetUp() override {
        testing::InstallFakeBackend();
        Engine.InBook = true;
        Engine.BookOn = true;
    }
};

// The built-in tables, in a shuffled order: the answers below hold for every order.
class BookProbeBuiltIn : public BookProbe {
protected:
    // The seed must come before the shuffle that draws from it; being fixed, it makes a failure
    // repeatable.
    void SetUp() override {
        BookProbe::SetUp();
        LoadBook();
        SeedRandom(2024);
        ShuffleBook();
    }
};

TEST_F(BookProbeBuiltIn, EmptyMoveTextPlaysSlotOnesFirstMove) {
    const std::string slotOne(Books.MainBook[1].Text, 4);
    EXPECT_EQ(ProbeNow("", true).Move, slotOne);
    EXPECT_EQ(ProbeNow("", false).Move, slotOne) << "with n = 0 every line matches, whoever moves";

    // After the shuffle slot 1 may hold any line, so a known one is written over it before exact
    // squares are checked.
    PutLine(Books.MainBook[1], "e2e4e7e5");
    Square from = 0, to = 0;
    Game.MoveText.clear();
    ASSERT_TRUE(ProbeBook(Game.MoveText, from, to));
    EXPECT_EQ(from, 36) << "e2 is 10 * 2 + 5 + 11";
    // e4 is 10 * 4 + 5 + 11.
    EXPECT_EQ(to, 56);
}

TEST_F(BookProbeBuiltIn, AnswersOrDeclinesTheseGames) {
    struct Case {
        const char* MoveText;
        bool WhiteToMove;
        const char* Expected;   // "" when no line answers
        const char* Why;
    };
    // The side to move is set apart from the text and need not fit its number of plies. "g2g4"
    // with White to move cannot arise in a game, but it shows that the side alone shuts out
    // BlackBook.
    const Case cases[] = {
        {"g2g4", false, "e7e5", "no main line starts with g2g4; BlackBook line 1 does"},
        {"g2g4e7e5f2f4", false, "d8h4", "BlackBook line 1 goes on"},
        {"g2g4", true, "", "BlackBook answers Black only"},
        {"d2d4a7a6", true, "e2e4", "WhiteBook line 22 after the human leaves the main table"},
        {"d2d4a7a6", false, "", "WhiteBook answers White only"},
        {"d2d4a7a6e2e4", false, "", "WhiteBook line 22 ends with White's move"},
        {FullAlekhineLine, true, "", "104 characters leave no line longer"},
        {FullAlekhineLine, false, "", "104 characters leave no line longer"},
        {"a2a3h7h6", true, "", "a game no line holds"},
    };
    for (const Case& c : cases) {
        const Probe probe = ProbeNow(c.MoveText, c.WhiteToMove);
        EXPECT_EQ(probe.Found, *c.Expected != '\0') << c.Why;
        EXPECT_EQ(probe.Move, c.Expected) << c.Why;
    }
}

TEST_F(BookProbeBuiltIn, TheSquaresOfTheAnswerFollowTheBoardNumbering) {
    Square from = 0, to = 0;
    Game.MoveText = "g2g4";
    Pos.SideToMove = false;
    // e7 is 10 * 7 + 5 + 11 = 86, and e5 lies two ranks of ten lower.
    ASSERT_TRUE(ProbeBook(Game.MoveText, from, to));
    EXPECT_EQ(from, 86) << "e7";
    EXPECT_EQ(to, 66) << "e5";
    Game.MoveText = "g2g4e7e5f2f4";
    ASSERT_TRUE(ProbeBook(Game.MoveText, from, to));
    EXPECT_EQ(from, 95) << "d8";
    EXPECT_EQ(to, 59) << "h4";
}

TEST_F(BookProbeBuiltIn, NothingWhenTheGameMayNotUseTheBook) {
    struct Case {
        bool InBook, BookOn, Found;
    };
    // All four settings of the two switches, tried on a game the main table can answer, so only
    // the switches can cause a refusal.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                         Case{false, false, false}}) {
        Engine.InBook = c.InBook;
        Engine.BookOn = c.BookOn;
        EXPECT_EQ(ProbeNow("e2e4", false).Found, c.Found) << "InBook " << c.InBook << ", BookOn " << c.BookOn;
    }
}

// Small hand-made tables show the order of the search.
TEST_F(BookProbe, OnlyStrictlyLongerLinesMatch) {
    // The game "e2e4e7e5" has 8 characters: slot 1 has 8 and is passed over, slot 2 has 16 and
    // answers with its characters 8 to 11.
    PutLine(Books.MainBook[1], "e2e4e7e5");
    PutLine(Books.MainBook[2], "e2e4e7e5g1f3b8c6");
    EXPECT_EQ(ProbeNow("e2e4e7e5", true).Move, "g1f3") << "slot 1 is exactly as long as the game";
    EXPECT_EQ(ProbeNow("e2e4", false).Move, "e7e5");
    EXPECT_FALSE(ProbeNow("e2e4e7e5g1f3b8c6", true).Found) << "no line is longer than slot 2";
}

TEST_F(BookProbe, TheFirstMatchingSlotDecides) {
    // The slots between these are empty, so the search has to step over them and not stop at the
    // first gap.
    PutLine(Books.MainBook[2], "d2d4g8f6c2c4");
    PutLine(Books.MainBook[7], "d2d4g8f6g1f3");
    PutLine(Books.MainBook[MainBookLines], "d2d4g8f6c1g5");
    EXPECT_EQ(ProbeNow("d2d4g8f6", true).Move, "c2c4");
    std::swap(Books.MainBook[2], Books.MainBook[7]);
    EXPECT_EQ(ProbeNow("d2d4g8f6", true).Move, "g1f3");
    PutLine(Books.MainBook[2], "e2e4c7c5");
    PutLine(Books.MainBook[7], "e2e4e7e6");
    EXPECT_EQ(ProbeNow("d2d4g8f6", true).Move, "c1g5") << "slot 321 is searched too";
}

TEST_F(BookProbe, MainTableComesBeforeTheSideTables) {
    PutLine(Books.MainBook[5], "e2e4c7c5g1f3d7d6");
    PutLine(Books.WhiteBook[3], "e2e4c7c5b1c3");
    PutLine(Books.WhiteBook[9], "e2e4c7c5f2f4");
    PutLine(Books.WhiteBook[WhiteBookLines], "e2e4c7c5g1f3d7d6c2c3");
    PutLine(Books.BlackBook[4], "e2e4e7e5");
    PutLine(Books.BlackBook[BlackBookLines], "e2e4c7c5g1f3d7d6d2d4e7e5");
    EXPECT_EQ(ProbeNow("e2e4c7c5", true).Move, "g1f3") << "the main line, not WhiteBook's b1c3";
    EXPECT_EQ(ProbeNow("e2e4", false).Move, "c7c5") << "the main line, not BlackBook's e7e5";
    // The main line has exactly the 16 characters of this game, so it no longer matches and the
    // 20-character side line gets its turn.
    EXPECT_EQ(ProbeNow("e2e4c7c5g1f3d7d6", true).Move, "c2c3") << "WhiteBook's last slot is searched";
    EXPECT_EQ(ProbeNow("e2e4c7c5g1f3d7d6d2d4", false).Move, "e7e5") << "BlackBook's last slot is searched";
    // With the main line out of the way, WhiteBook slots 3, 9 and the last one all continue the
    // game; slot 3 wins.
    PutLine(Books.MainBook[5], "a2a3");
    EXPECT_EQ(ProbeNow("e2e4c7c5", true).Move, "b1c3") << "the lowest-numbered side line decides";
}

// An empty game has length 0 and so has an empty slot. Since a line must be strictly longer, a
// blank slot cannot be taken for an answer.
TEST_F(BookProbe, EmptyTablesAnswerNothing) {
    EXPECT_FALSE(ProbeNow("", true).Found);
    EXPECT_FALSE(ProbeNow("", false).Found);
}

}  // namespace
}  // namespace zamu
