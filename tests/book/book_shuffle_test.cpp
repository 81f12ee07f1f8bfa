// The per-game shuffle of the main table: a permutation of whole slots, repeatable from a
// seed, and fair enough that the opening the computer picks follows the table's counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "book/book.h"
#include "platform/random.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

std::vector<std::string> Lines(const BookLine* slots, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.emplace_back(slots[i].Text, slots[i].Length);
    return lines;
}

class BookShuffle : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InstallFakeBackend();
        LoadBook();
    }

    static std::vector<std::string> ShuffledWith(uint32_t seed) {
        ResetBookState();
        LoadBook();
        SeedRandom(seed);
        ShuffleBook();
        return Lines(Books.MainBook, MainBookLines);
    }
};

TEST_F(BookShuffle, ReordersWholeLinesOfTheMainTableOnly) {
    const std::vector<std::string> main = Lines(Books.MainBook, MainBookLines);
    const std::vector<std::string> white = Lines(Books.WhiteBook, WhiteBookLines);
    const std::vector<std::string> black = Lines(Books.BlackBook, BlackBookLines);
    SeedRandom(5);
    ShuffleBook();
    const std::vector<std::string> shuffled = Lines(Books.MainBook, MainBookLines);
    EXPECT_NE(shuffled, main);
    std::vector<std::string> sortedBefore = main, sortedAfter = shuffled;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    EXPECT_EQ(sortedAfter, sortedBefore) << "every line is still there exactly as often";
    EXPECT_EQ(Books.MainBook[0].Length, 0) << "slot 0 takes no part";
    for (int i = 1; i <= MainBookLines; ++i)
        ASSERT_EQ(std::string(Books.MainBook[i].Text).size(), Books.MainBook[i].Length) << "slot " << i;
    EXPECT_EQ(Lines(Books.WhiteBook, WhiteBookLines), white);
    EXPECT_EQ(Lines(Books.BlackBook, BlackBookLines), black);
}

TEST_F(BookShuffle, TheSameSeedGivesTheSameOrder) {
    const std::vector<std::string> first = ShuffledWith(99);
    EXPECT_EQ(ShuffledWith(99), first);
    EXPECT_NE(ShuffledWith(100), first);
}

TEST_F(BookShuffle, DrawsThreePassesOfSlotNumbers) {
    SeedRandom(7);
    for (int draw = 0; draw < 3 * MainBookLines; ++draw) Random(MainBookLines);
    const int afterThreePasses = Random(1000000);
    SeedRandom(7);
    ShuffleBook();
    EXPECT_EQ(Random(1000000), afterThreePasses) << "one draw from 1..321 per slot and pass";
}

double ChiSquare(const std::map<std::string, int>& expectedShare, int shareTotal,
                 const std::map<std::string, int>& seen, int samples) {
    double sum = 0;
    for (const auto& [key, share] : expectedShare) {
        const double expected = samples * share / double(shareTotal);
        const auto found = seen.find(key);
        const double observed = found == seen.end() ? 0 : found->second;
        sum += (observed - expected) * (observed - expected) / expected;
    }
    return sum;
}

// Over many games the computer's first move as White is slot 1's first move, so each first
// move should come up as often as its share of the table's lines, and so should each line.
// Every shuffle starts from the loaded order: a shuffle that leaves slot 1 to its old line
// too often, favours some slots or drags slot 0 in fails one of the two measures.
TEST_F(BookShuffle, SlotOneFollowsTheTableCounts) {
    const std::map<std::string, int> firstMoveShare = {
        {"e2e4", 169}, {"d2d4", 101}, {"c2c4", 17}, {"g1f3", 13}, {"f2f4", 7},
        {"b2b3", 3}, {"b2b4", 2}, {"e2e3", 2}, {"a2a3", 1}, {"a2a4", 1},
        {"b1c3", 1}, {"c2c3", 1}, {"d2d3", 1}, {"f2f3", 1}, {"h2h4", 1}};
    std::map<std::string, int> lineShare;
    for (const std::string& line : Lines(Books.MainBook, MainBookLines)) ++lineShare[line];

    const BookTables loaded = Books;
    constexpr int Games = 4000;
    std::map<std::string, int> firstMoves, lines;
    for (uint32_t seed = 1; seed <= Games; ++seed) {
        Books = loaded;
        SeedRandom(seed);
        ShuffleBook();
        const std::string slotOne(Books.MainBook[1].Text, Books.MainBook[1].Length);
        ++firstMoves[slotOne.substr(0, 4)];
        ++lines[slotOne];
    }
    // Limits a fair shuffle exceeds one time in a thousand: 36.1 for the 15 first moves
    // (14 degrees of freedom), 402 for the 320 distinct lines (319).
    EXPECT_LT(ChiSquare(firstMoveShare, MainBookLines, firstMoves, Games), 36.1);
    EXPECT_LT(ChiSquare(lineShare, MainBookLines, lines, Games), 402.0);
    EXPECT_NEAR(firstMoves["e2e4"], Games * 169.0 / MainBookLines, 150.0) << "about 169 games in 321";
    EXPECT_EQ(lines.count(""), 0u) << "slot 1 always holds a line";
}

}  // namespace
}  // namespace zamu
