// The built-in lines: how they load into the three tables, that every one of them is a legal
// game for our own generator, and the counts the main table keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "book/book.h"
#include "platform/random.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

std::string TextOf(const BookLine& line) { return std::string(line.Text, line.Length); }

std::vector<std::string> TableLines(const BookLine* slots, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(TextOf(slots[i]));
    return lines;
}

Square SquareIn(const std::string& line, size_t at) {
    return SquareOf(line[at] - 'a' + 1, line[at + 1] - '0');
}

bool Listed(const PlyMoveList& list, Square from, Square to) {
    for (int i = 1; i <= list.Count; ++i)
        if (list.Moves[i].From == from && list.Moves[i].To == to) return true;
    return false;
}

// Plays the line on the game board from the initial position, each move only when our
// generator lists it.  Returns what went wrong, or nothing; counts the promotions it saw and
// whether each of them left a queen of the mover's colour.
struct Replay {
    std::string Fault;
    int Promotions = 0;
    int QueenPromotions = 0;
};

Replay PlayLine(const std::string& line) {
    Replay replay;
    SetInitialPosition();
    for (size_t at = 0; at + 4 <= line.size(); at += 4) {
        const auto ply = static_cast<int16_t>(at / 4 + 1);
        const bool white = ply % 2 == 1;
        const Square from = SquareIn(line, at), to = SquareIn(line, at + 2);
        GenerateMoves(white, ply);
        if (!Listed(Pos.MoveList[ply], from, to)) {
            replay.Fault = "ply " + std::to_string(ply) + " (" + line.substr(at, 4) + ") is not a legal move";
            return replay;
        }
        const int moved = Pos.GameBoard[from];
        GameMoveUndo undo;
        MakeGameMove(from, to, ply, undo);
        if ((moved == Pawn && to > 90) || (moved == -Pawn && to < 30)) {
            ++replay.Promotions;
            if (Pos.GameBoard[to] == (white ? Queen : -Queen)) ++replay.QueenPromotions;
        }
    }
    return replay;
}

struct TableCase {
    const char* Name;
    const BookLine* Slots;
    int Count;
    int MinPlies, MaxPlies;
    int PlyParity;   // 0 even, 1 odd, -1 either
};

class BookLines : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InstallFakeBackend();
        LoadBook();
    }

    static std::vector<TableCase> Tables() {
        return {{"MainBook", Books.MainBook, MainBookLines, 2, 26, -1},
                {"WhiteBook", Books.WhiteBook, WhiteBookLines, 3, 25, 1},
                {"BlackBook", Books.BlackBook, BlackBookLines, 4, 26, 0}};
    }
};

TEST_F(BookLines, EverySlotHoldsAWellFormedLine) {
    EXPECT_TRUE(Books.Loaded);
    for (const TableCase& table : Tables()) {
        EXPECT_EQ(table.Slots[0].Length, 0) << table.Name << ": slot 0 is not used";
        for (int i = 1; i <= table.Count; ++i) {
            const BookLine& slot = table.Slots[i];
            SCOPED_TRACE(std::string(table.Name) + " line " + std::to_string(i) + " " + TextOf(slot));
            ASSERT_EQ(std::strlen(slot.Text), slot.Length) << "the text ends where the length says";
            ASSERT_EQ(slot.Length % 4, 0);
            const int plies = slot.Length / 4;
            EXPECT_GE(plies, table.MinPlies);
            EXPECT_LE(plies, table.MaxPlies);
            if (table.PlyParity >= 0) {
                EXPECT_EQ(plies % 2, table.PlyParity);
            }
            for (int c = 0; c < slot.Length; ++c) {
                const char ch = slot.Text[c];
                if (c % 2 == 0) {
                    EXPECT_TRUE(ch >= 'a' && ch <= 'h') << "file letter at " << c;
                } else {
                    EXPECT_TRUE(ch >= '1' && ch <= '8') << "rank digit at " << c;
                }
            }
        }
    }
}

TEST_F(BookLines, EveryLineIsALegalGameForOurGenerator) {
    for (const TableCase& table : Tables()) {
        for (int i = 1; i <= table.Count; ++i) {
            const std::string line = TextOf(table.Slots[i]);
            const Replay replay = PlayLine(line);
            EXPECT_EQ(replay.Fault, "") << table.Name << " line " << i << ": " << line;
            EXPECT_EQ(replay.QueenPromotions, replay.Promotions) << table.Name << " line " << i;
        }
    }
}

TEST_F(BookLines, OnlyBlackBookLineThirtyPromotesAndItMakesAQueen) {
    for (const TableCase& table : Tables()) {
        for (int i = 1; i <= table.Count; ++i) {
            const bool promoting = table.Slots == Books.BlackBook && i == 30;
            const Replay replay = PlayLine(TextOf(table.Slots[i]));
            EXPECT_EQ(replay.Promotions, promoting ? 1 : 0) << table.Name << " line " << i;
            if (promoting) {
                EXPECT_EQ(replay.QueenPromotions, 1) << "the pawn on g1 became a black queen";
            }
        }
    }
}

TEST_F(BookLines, SideTablesKeepTheirOrder) {
    // Plies of every line in table order; a line lost, added or moved shifts the pattern.
    const std::vector<int> whitePlies = {25, 13, 25, 23, 15, 17, 25, 13, 13, 15, 25, 21,
                                         25, 25, 25, 23, 23, 15, 15, 9, 11, 3, 21};
    const std::vector<int> blackPlies = {4, 8, 8, 20, 18, 20, 24, 24, 18, 20, 10, 22, 14, 14, 20, 26,
                                         14, 18, 14, 10, 20, 20, 22, 22, 18, 16, 16, 16, 18, 16, 14};
    std::vector<int> white, black;
    for (const std::string& line : TableLines(Books.WhiteBook, WhiteBookLines)) white.push_back(static_cast<int>(line.size() / 4));
    for (const std::string& line : TableLines(Books.BlackBook, BlackBookLines)) black.push_back(static_cast<int>(line.size() / 4));
    EXPECT_EQ(white, whitePlies);
    EXPECT_EQ(black, blackPlies);
    EXPECT_EQ(TextOf(Books.WhiteBook[22]), "d2d4a7a6e2e4");
    EXPECT_EQ(TextOf(Books.BlackBook[1]), "g2g4e7e5f2f4d8h4");
}

TEST_F(BookLines, QuotedMainLinesStandInTheTable) {
    const std::vector<std::string> main = TableLines(Books.MainBook, MainBookLines);
    EXPECT_EQ(main.front(),
              "e2e4g8f6e4e5f6d5d2d4d7d6c2c4d5b6e5d6c7d6g1f3g7g6f1e2f8g7e1g1e8g8h2h3b8c6b1c3c8f5c1e3d6d5c4c5b6c4e2c4d5c4")
        << "the list starts with the full-length Alekhine line";
    for (const char* quoted : {"e2e4e7e5", "e2e3e7e6", "a2a4e7e5b2b3g8f6",
                               "h2h4h7h5a2a4a7a5e2e4e7e5b1c3b8c6g1f3f8b4", "f2f3e7e5h2h3d7d5"}) {
        EXPECT_NE(std::find(main.begin(), main.end(), quoted), main.end()) << quoted;
    }
}

// Every count the main table keeps.  Keys: "first <move>", "reply <first> <reply>",
// "plies <n>", "twice" (distinct texts that occur more than once) and "prefixes".
//
// Prefix rule: a prefix text is a distinct line text that is a proper prefix of at least one
// line of the table, that is strictly shorter than that line and equal to its beginning.
// Texts are counted once however often they occur, so the duplicated "e2e4e7e5g1f3b8c6"
// counts once, and two equal lines are not prefixes of each other.
std::map<std::string, int> MainBookCounts(const std::vector<std::string>& lines) {
    std::map<std::string, int> counts;
    std::map<std::string, int> occurrences;
    for (const std::string& line : lines) {
        ++counts["first " + line.substr(0, 4)];
        ++counts["reply " + line.substr(0, 4) + " " + line.substr(4, 4)];
        ++counts["plies " + std::to_string(line.size() / 4)];
        ++occurrences[line];
    }
    for (const auto& [text, times] : occurrences) {
        if (times > 1) ++counts["twice"];
        bool prefix = false;
        for (const std::string& line : lines)
            prefix = prefix || (line.size() > text.size() && line.compare(0, text.size(), text) == 0);
        if (prefix) ++counts["prefixes"];
    }
    return counts;
}

TEST_F(BookLines, MainBookKeepsEveryCount) {
    const std::vector<std::string> lines = TableLines(Books.MainBook, MainBookLines);
    const std::map<std::string, int> counts = MainBookCounts(lines);
    struct Expected {
        std::string Key;
        int Count;
    };
    // The listed first moves, replies and lengths each add up to their whole, so a class that
    // is not listed would show as a shortfall in one that is.
    const Expected expected[] = {
        {"first e2e4", 169}, {"first d2d4", 101}, {"first c2c4", 17}, {"first g1f3", 13},
        {"first f2f4", 7}, {"first b2b3", 3}, {"first b2b4", 2}, {"first e2e3", 2},
        {"first a2a3", 1}, {"first a2a4", 1}, {"first b1c3", 1}, {"first c2c3", 1},
        {"first d2d3", 1}, {"first f2f3", 1}, {"first h2h4", 1},
        {"reply e2e4 e7e5", 89}, {"reply e2e4 c7c5", 32}, {"reply e2e4 c7c6", 17},
        {"reply e2e4 e7e6", 11}, {"reply e2e4 g8f6", 7}, {"reply e2e4 d7d5", 4},
        {"reply e2e4 d7d6", 4}, {"reply e2e4 b8c6", 3}, {"reply e2e4 g7g6", 1},
        {"reply e2e4 b7b6", 1},
        {"reply d2d4 g8f6", 57}, {"reply d2d4 d7d5", 36}, {"reply d2d4 f7f5", 4},
        {"reply d2d4 e7e6", 1}, {"reply d2d4 c7c5", 1}, {"reply d2d4 c7c6", 1},
        {"reply d2d4 d7d6", 1},
        {"reply c2c4 c7c5", 10}, {"reply c2c4 e7e5", 5}, {"reply c2c4 g8f6", 1},
        {"reply c2c4 c7c6", 1},
        {"reply g1f3 c7c5", 5}, {"reply g1f3 d7d5", 5}, {"reply g1f3 e7e6", 2},
        {"reply g1f3 g8f6", 1},
        {"reply f2f4 d7d5", 4}, {"reply f2f4 e7e5", 2}, {"reply f2f4 f7f5", 1},
        {"plies 2", 2}, {"plies 4", 9}, {"plies 6", 11}, {"plies 7", 3}, {"plies 8", 7},
        {"plies 9", 5}, {"plies 10", 12}, {"plies 11", 4}, {"plies 12", 4}, {"plies 13", 2},
        {"plies 14", 7}, {"plies 15", 5}, {"plies 16", 13}, {"plies 17", 6}, {"plies 18", 10},
        {"plies 19", 14}, {"plies 20", 17}, {"plies 21", 8}, {"plies 22", 20}, {"plies 23", 8},
        {"plies 24", 17}, {"plies 25", 14}, {"plies 26", 123},
        {"twice", 1},
        {"prefixes", 5},
    };
    for (const Expected& e : expected) {
        const auto found = counts.find(e.Key);
        EXPECT_EQ(found == counts.end() ? 0 : found->second, e.Count) << e.Key;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "e2e4e7e5g1f3b8c6"), 2) << "the one line that occurs twice";
}

TEST_F(BookLines, LoadingAgainKeepsTheTablesAndResetEmptiesThem) {
    SeedRandom(11);
    ShuffleBook();
    const std::vector<std::string> shuffled = TableLines(Books.MainBook, MainBookLines);
    LoadBook();
    EXPECT_EQ(TableLines(Books.MainBook, MainBookLines), shuffled) << "the tables are filled once";

    ResetBookState();
    EXPECT_FALSE(Books.Loaded);
    for (int i = 0; i <= MainBookLines; ++i) ASSERT_EQ(Books.MainBook[i].Length, 0) << i;
    for (int i = 0; i <= WhiteBookLines; ++i) ASSERT_EQ(Books.WhiteBook[i].Length, 0) << i;
    for (int i = 0; i <= BlackBookLines; ++i) ASSERT_EQ(Books.BlackBook[i].Length, 0) << i;
    LoadBook();
    EXPECT_EQ(TextOf(Books.MainBook[1]).substr(0, 8), "e2e4g8f6") << "a reset book loads in list order again";
}

}  // namespace
}  // namespace zamu
