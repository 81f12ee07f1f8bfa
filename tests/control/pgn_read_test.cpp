// The PGN reader of --resume: files as this program and other programs write them, and SAN
// as the usual readers take it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/pgn_read.h"
#include "control/state.h"
#include "rules/fen.h"
#include "rules/movegen.h"

namespace zamu::testing {
namespace {

// The space goes in front of each move but the first, so an empty list gives "" and two moves give
// "e4 e5". One string comparison then checks the moves, their order and their number.
std::string Joined(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& move : moves) text += (text.empty() ? "" : " ") + move;
    return text;
}

struct ReadCase {
    const char* What;
    const char* Text;
    const char* Moves;         // the first game's main line
    // An empty string means the text stopped without a result token. That differs from "*", which
    // the text itself must contain.
    const char* Termination;
};

TEST(PgnRead, TheMainLineOfAGameAsOtherProgramsWriteIt) {
    // In the nested variations, the inner ")" only returns to the outer variation, so the "2. c4"
    // after it is still skipped and the main line resumes at e5. Brace comments do not nest: "{the
    // best {by test}" ends at its first "}", so the e5 behind it is a move, while the ";" comment
    // runs to the end of its line. A bracket or brace left open swallows the rest of the text but
    // keeps the moves already read.
    const ReadCase cases[] = {
        {"this program's own", "[Event \"ZAMU game\"]\n[Result \"*\"]\n\n1. e4 e5 2. Nf3 *\n\n", "e4 e5 Nf3", "*"},
        {"no move numbers", "[Result \"*\"]\n\ne4 e5 Nf3 Nc6 *", "e4 e5 Nf3 Nc6", "*"},
        {"numbers joined to the moves", "1.e4 e5 2.Nf3 2...Nc6 *", "e4 e5 Nf3 Nc6", "*"},
        {"numbers apart from their dots", "1 . e4 e5 2 ... Nf3 *", "e4 e5 Nf3", "*"},
        {"comments of both kinds", "1. e4 {the best {by test} e5 ; e6 is solid\n2. Nf3 *", "e4 e5 Nf3", "*"},
        {"NAGs and annotation marks", "1. e4! $1 e5?! $6 2. Nf3!! Nc6?? $4 *", "e4 e5 Nf3 Nc6", "*"},
        {"variations, nested", "1. e4 (1. d4 d5 (1... Nf6 2. c4) 2. c4) e5 (1... c5 2. Nf3 (2. c3)) 2. Nf3 1-0",
         "e4 e5 Nf3", "1-0"},
        {"a result inside a variation", "1. e4 (1. d4 1-0) e5 *", "e4 e5", "*"},
        {"an escape line", "[Result \"*\"]\n%this line is not PGN 1. d4\n1. e4 *", "e4", "*"},
        {"CR LF and CR line ends", "[Result \"*\"]\r\n\r\n1. e4\re5\r\n2. Nf3 1/2-1/2\r\n", "e4 e5 Nf3", "1/2-1/2"},
        {"Black begins after a FEN", "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 40\"]\n\n40... Kd7 41. e4 *", "Kd7 e4", "*"},
        {"no termination", "[Event \"cut\"]\n\n1. e4 e5 2.", "e4 e5", ""},
        {"brackets and braces that never close", "1. e4 ( e5 [ {", "e4", ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::vector<ReadPgnGame> games = ReadPgnGames(c.Text);
        // This must be an ASSERT, because the lines below index games[0], which does not exist if
        // nothing was read.
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(Joined(games[0].Moves), c.Moves);
        EXPECT_EQ(games[0].Termination, c.Termination);
    }
}

TEST(PgnRead, TagsInAnyOrderWithEscapes) {
    // Without the C++ escaping, the White value holds \" twice and the Event value holds a\\b,
    // which must be read as one backslash. Event also has two spaces before its value.
    const auto games = ReadPgnGames("[Result \"*\"]\n[White \"Ann \\\"the rook\\\" Lee\"]\n[Event  \"a\\\\b\"]\n\n*");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(TagValue(games[0], "White"), "Ann \"the rook\" Lee");
    EXPECT_EQ(TagValue(games[0], "Event"), "a\\b");
    // A tag that the game lacks reads as an empty string, not as an error.
    EXPECT_EQ(TagValue(games[0], "Site"), "");
    // Tags keep the order of the text, so Result stays in front although White and Event follow
    // it.
    EXPECT_EQ(games[0].Tags.front().Name, "Result");
}

// Where each game stands: from its first tag (or move) to the next game.
TEST(PgnRead, GamesAndTheirPlaceInTheText) {
    const std::string first = "[Event \"1\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n";
    const std::string second = "[Event \"2\"]\n\n1. d4 *\n";
    const std::string third = "1. c4 e5 0-1\n";
    const std::string fourth = "1. Nf3 *";
    // The leading comment belongs to no game, so the first game begins after it. The third and
    // fourth games have no tags and begin at their move number, and only the result token before
    // them separates them from the previous game.
    const std::string text = "; a file comment\n" + first + second + third + fourth;
    const auto games = ReadPgnGames(text);
    ASSERT_EQ(games.size(), 4u);
    // The blank line after "1-0" is part of the first game: a game reaches up to the start of the
    // next one, so the pieces join without gaps.
    EXPECT_EQ(text.substr(games[0].Begin, games[0].End - games[0].Begin), first);
    EXPECT_EQ(text.substr(games[1].Begin, games[1].End - games[1].Begin), second);
    EXPECT_EQ(text.substr(games[2].Begin, games[2].End - games[2].Begin), third);
    EXPECT_EQ(text.substr(games[3].Begin, games[3].End - games[3].Begin), fourth);
    EXPECT_EQ(GameResult(games[0]), "1-0");
    EXPECT_EQ(GameResult(games[1]), "*");
    EXPECT_EQ(Joined(games[3].Moves), "Nf3");
    // A game without its termination takes the result of its tag, else it is unfinished.
    EXPECT_EQ(GameResult(ReadPgnGames("[Result \"0-1\"]\n1. e4")[0]), "0-1");
    EXPECT_EQ(GameResult(ReadPgnGames("1. e4")[0]), "*");
    // Text without a tag or a move gives an empty list, so a caller has to test for that before it
    // takes the first game.
    EXPECT_TRUE(ReadPgnGames("").empty());
    EXPECT_TRUE(ReadPgnGames("{only a comment} ; and another").empty());
}

struct SanCase {
    const char* Fen;
    const char* San;
    const char* Move;          // from and to, or the reason it is refused
};

// Sets up the position, generates the legal moves into list 1 and lets FindSanMove choose among
// them. An empty reason means that from and to are filled in, so "e4" from the start gives "e2e4";
// otherwise the reason itself is returned and compared.
std::string Found(const SanCase& c) {
    ResetAllState();
    FenPosition fen;
    EXPECT_EQ(ParseFen(SplitFenFields(c.Fen), fen), "");
    InstallFen(fen);
    // The list has to be generated after InstallFen and for the side to move, since FindSanMove
    // matches the text against this list.
    GenerateMoves(fen.WhiteToMove, 1);
    Square from = 0, to = 0;
    const std::string why = FindSanMove(c.San, Pos.MoveList[1], from, to);
    return why.empty() ? SquareName(from) + SquareName(to) : why;
}

TEST(PgnRead, SanAsTheUsualReadersTakeIt) {
    const char* start = StartFen;
    const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const char* knights = "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1";
    const char* rooks = "4k3/8/8/R6R/8/8/8/R3K3 w - - 0 1";
    const char* passant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
    const char* promotes = "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1";
    // Marks and extra detail are tolerated: "Nf3+" is accepted though it gives no check, and
    // "Rhh1" though the king on e1 blocks the other rook on that rank. "Ra3" is refused because
    // the rooks on a5 and a1 both reach a3, and "R5a3" settles it by rank. A promotion may leave
    // out its piece, but naming a knight is refused with its own reason. Castling is reported as
    // the king's step, e1g1 or e1c1.
    const SanCase cases[] = {
        {start, "e4", "e2e4"},         {start, "Nf3+", "g1f3"},        {start, "Ng1f3", "g1f3"},
        {start, "Ng1-f3!?", "g1f3"},   {start, "e2e4", "e2e4"},        {start, "Pe4", "e2e4"},
        {castles, "O-O", "e1g1"},      {castles, "0-0-0", "e1c1"},     {castles, "O-O-O+", "e1c1"},
        {knights, "Nbd2", "b1d2"},     {knights, "Nfd2", "f1d2"},      {knights, "Nd2", "more than one move fits it"},
        {rooks, "R5a3", "a5a3"},       {rooks, "Ra3", "more than one move fits it"}, {rooks, "Rhh1", "h5h1"}, {rooks, "Ra5a3", "a5a3"},
        {passant, "exd6", "e5d6"},     {passant, "exd6e.p.", "e5d6"},
        {promotes, "axb8=Q+", "a7b8"}, {promotes, "axb8Q", "a7b8"},    {promotes, "a8=Q", "a7a8"},
        {promotes, "a8", "a7a8"},      {promotes, "a8=N", "this program promotes to a queen only"},
        {start, "e5", "not a legal move"}, {start, "O-O", "castling is not legal here"},
        {start, "Ke2", "not a legal move"}, {start, "Nf3=Q", "not a legal move"},
        {start, "--", "not a move"},   {start, "Zz9", "not a move"},   {start, "", "not a move"},
    };
    for (const SanCase& c : cases) EXPECT_EQ(Found(c), c.Move) << c.San << " in " << c.Fen;
    // Found leaves its last position in the global state, which would otherwise carry over into
    // the next test of the same process.
    ResetAllState();
}

}  // namespace
}  // namespace zamu::testing
