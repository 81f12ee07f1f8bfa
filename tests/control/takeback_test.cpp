// Take-back: after "back" the program's state is that of a fresh game played to the same
// point: position, flags, history, move number, move text, record bytes, PGN text, screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "control/apply.h"
#include "control/computer.h"
#include "control/game_state.h"
#include "control/gamelog.h"
#include "control/options.h"
#include "control/record.h"
#include "platform/surface.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "tests/display/screen_probe.h"

namespace zamu::testing {
namespace {

Square At(const std::string& name) { return SquareOf(name[0] - 'a' + 1, name[1] - '0'); }

// En passant (5. exd6), a promotion with capture (9. cxd8=Q+), castling (15. O-O), two rooks
// for one square (18... Rhd8) and White's 13th move, which clears the list on the screen.
const char* const GameMoves =
    "e2e4 g8f6 e4e5 d7d5 e5d6 b8c6 d6c7 e7e6 c7d8 e8d8 g1f3 f8d6 f1e2 c8d7 e1g1 d8e7 b1c3 h8d8 "
    "d2d4 a7a6 c1g5 b7b5 a2a3 a6a5 b2b4 a5b4 a3b4 a8a1 d1a1 d6b4 a1a7 b4c3 h2h3 c3d4 f3d4 c6d4 a7c7";
// As a standard library writes the same moves.
const char* const GameSan =
    "e4 Nf6 e5 d5 exd6 Nc6 dxc7 e6 cxd8=Q+ Kxd8 Nf3 Bd6 Be2 Bd7 O-O Ke7 Nc3 Rhd8 d4 a6 Bg5 b5 a3 "
    "a5 b4 axb4 axb4 Rxa1 Qxa1 Bxb4 Qa7 Bxc3 h3 Bxd4 Nxd4 Nxd4 Qc7";

std::vector<std::string> Words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything a move changes, as it stands when a turn begins.
struct GameSnapshot {
    Board Cells{};
    Square WhiteKing = 0, BlackKing = 0;
    bool Flags[6] = {};
    int16_t EnPassant = 0;
    std::vector<Board> ValidHistory;
    bool HistoryBeyondInvalid = true;
    bool SideToMove = true;
    int16_t MoveNumber = 0;
    std::string MoveText, Record, Pgn;
    Picture Screen;
};

class TakeBack : public ::testing::Test {
protected:
    void SetUp() override { moves = Words(GameMoves); }
    void TearDown() override {
        ProgramOptions.PgnFile.clear();
        std::filesystem::remove(record);
        std::filesystem::remove(pgn);
    }

    // A new game as the game loop starts one, with a record and a PGN file.
    void StartGame() {
        InstallFakeBackend();
        std::filesystem::remove(record);
        std::filesystem::remove(pgn);
        ProgramOptions.PgnFile = pgn.string();
        Game.RecordOpen = true;
        OpenRecord(record.string());
        SetInitialPosition();
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
        InitGraph();
        ClearDevice();
        for (int sq = 22; sq <= 99; ++sq)
            if (IsPlayingSquare(sq)) DrawPieceOnSquare(static_cast<Square>(sq));
        Game.MoveNumber = 0;
        BeginGameLog();
        plies = 0;
        if (Pos.SideToMove) ++Game.MoveNumber;
    }

    // One move entered by the human whose turn it is; then the next turn begins.
    void PlayNext() {
        const std::string& move = moves[plies++];
        Game.HumanSide = Pos.SideToMove;
        ApplyGameMove(At(move), At(move.substr(2)), Pos.SideToMove);
        Pos.SideToMove = !Pos.SideToMove;
        if (Pos.SideToMove) ++Game.MoveNumber;
    }

    GameSnapshot Snapshot(int played) const {
        GameSnapshot s;
        s.Cells = Pos.GameBoard;
        s.WhiteKing = Pos.WhiteKingSquare;
        s.BlackKing = Pos.BlackKingSquare;
        const bool flags[6] = {Pos.WhiteKingMoved, Pos.WhiteRookA1Moved, Pos.WhiteRookH1Moved,
                               Pos.BlackKingMoved, Pos.BlackRookA8Moved, Pos.BlackRookH8Moved};
        std::copy(std::begin(flags), std::end(flags), s.Flags);
        s.EnPassant = Pos.EnPassantTarget[1];
        const int valid = std::min(played, HistorySize);
        for (int k = 1; k <= valid; ++k) s.ValidHistory.push_back(Pos.PositionHistory[k]);
        for (int k = valid + 1; k <= HistorySize; ++k)
            s.HistoryBeyondInvalid &= Pos.PositionHistory[k][35] == -9;
        s.SideToMove = Pos.SideToMove;
        s.MoveNumber = Game.MoveNumber;
        s.MoveText = Game.MoveText;
        s.Record = ReadFile(record);
        s.Pgn = ReadFile(pgn);
        s.Screen = TakePicture();
        return s;
    }

    void ExpectSame(const GameSnapshot& a, const GameSnapshot& b, const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(a.Cells, b.Cells);
        EXPECT_EQ(a.WhiteKing, b.WhiteKing);
        EXPECT_EQ(a.BlackKing, b.BlackKing);
        EXPECT_TRUE(std::equal(std::begin(a.Flags), std::end(a.Flags), std::begin(b.Flags)));
        EXPECT_EQ(a.EnPassant, b.EnPassant);
        EXPECT_EQ(a.ValidHistory, b.ValidHistory);
        EXPECT_TRUE(b.HistoryBeyondInvalid);
        EXPECT_EQ(a.SideToMove, b.SideToMove);
        EXPECT_EQ(a.MoveNumber, b.MoveNumber);
        EXPECT_EQ(a.MoveText, b.MoveText);
        EXPECT_EQ(a.Record, b.Record);
        EXPECT_EQ(a.Pgn, b.Pgn);
        EXPECT_TRUE(a.Screen == b.Screen) << "the screen differs";
    }

    std::vector<GameSnapshot> PlayWholeGame() {
        StartGame();
        std::vector<GameSnapshot> snapshots{Snapshot(0)};
        while (plies < static_cast<int>(moves.size())) {
            PlayNext();
            snapshots.push_back(Snapshot(plies));
        }
        return snapshots;
    }

    std::vector<std::string> moves;
    int plies = 0;
    // Named after the test: the tests may run side by side.
    static std::filesystem::path TempFile(const char* suffix) {
        return std::filesystem::path(::testing::TempDir()) /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix);
    }
    const std::filesystem::path record = TempFile(".rec");
    const std::filesystem::path pgn = TempFile(".pgn");
};

TEST_F(TakeBack, TheGameIsWrittenInStandardNotation) {
    PlayWholeGame();
    std::string san;
    for (const LoggedMove& move : Log.Moves) san += (san.empty() ? "" : " ") + move.San;
    EXPECT_EQ(san, GameSan);
}

struct Case {
    int played, kept;
    const char* what;
};

TEST_F(TakeBack, StateEqualsAFreshGamePlayedToTheSamePoint) {
    const std::vector<GameSnapshot> fresh = PlayWholeGame();
    const int all = static_cast<int>(moves.size());
    for (const Case& c : {Case{1, 0, "the first move"}, Case{2, 0, "both first moves"},
                          Case{5, 4, "en passant"}, Case{9, 8, "promotion with capture"},
                          Case{10, 8, "promotion and the king's capture"},
                          Case{15, 14, "castling"}, Case{16, 14, "castling and the king's step"},
                          Case{25, 24, "the move that cleared the list"},
                          Case{all, 24, "back over the cleared list"}, Case{all, 25, "to the cleared list"},
                          Case{all, 0, "the whole game"}, Case{30, 3, "a long way"}}) {
        StartGame();
        while (plies < c.played) PlayNext();
        TakeBackPlies(c.played - c.kept);
        ExpectSame(fresh[static_cast<size_t>(c.kept)], Snapshot(c.kept), c.what);
        // The game goes on from there as it went before.
        while (plies > c.kept) --plies;
        PlayNext();
        ExpectSame(fresh[static_cast<size_t>(c.kept + 1)], Snapshot(c.kept + 1), std::string(c.what) + ", replayed");
    }
}

TEST_F(TakeBack, BackTakesTwoMovesAgainstTheComputerOneBetweenTwoPlayers) {
    const std::vector<GameSnapshot> fresh = PlayWholeGame();
    StartGame();
    for (int i = 0; i < 6; ++i) PlayNext();
    zamu::TakeBack();
    ExpectSame(fresh[4], Snapshot(4), "against the computer");
    zamu::TakeBack();
    zamu::TakeBack();   // down to the start, and no further
    zamu::TakeBack();
    ExpectSame(fresh[0], Snapshot(0), "at the start");

    StartGame();
    Game.TwoPlayer = true;
    for (int i = 0; i < 3; ++i) PlayNext();
    zamu::TakeBack();
    ExpectSame(fresh[2], Snapshot(2), "two players");
    EXPECT_EQ(Game.HumanSide, Pos.SideToMove);   // the side to enter is the side to move
}

// The book and the think driver's state between moves are as they were at that turn: the
// book sees the shorter game again.
TEST_F(TakeBack, BookAndThinkStateOfThatTurn) {
    StartGame();
    PlayNext();
    PlayNext();
    Engine.InBook = false;   // as when the computer's next move is searched
    Srch.MaterialBalance = 40;
    Engine.ExtendedTime = true;
    PlayNext();
    PlayNext();
    TakeBackPlies(2);
    EXPECT_TRUE(Engine.InBook);
    EXPECT_EQ(Srch.MaterialBalance, 0);
    EXPECT_FALSE(Engine.ExtendedTime);
    EXPECT_EQ(Game.MoveText, "e2e4g8f6");
}

TEST_F(TakeBack, AtTheStartNothingHappens) {
    StartGame();
    const GameSnapshot before = Snapshot(0);
    zamu::TakeBack();
    ExpectSame(before, Snapshot(0), "nothing to take back");
    EXPECT_FALSE(std::filesystem::exists(pgn) && !ReadFile(pgn).empty());
}

// After "move" the computer made the game's only move: "back" returns to the start with the
// human to move (the computer does not play it again), and the think display under the board
// goes with the move it showed.
TEST_F(TakeBack, TheComputersOnlyMoveTakenBackLeavesTheHumanToMove) {
    const std::vector<GameSnapshot> fresh = PlayWholeGame();
    StartGame();
    Engine.Level = 0;
    Engine.BookOn = false;
    Game.HumanSide = false;   // "move": the computer plays White
    GenerateMoves(Pos.SideToMove, 1);
    ComputerMove();
    Pos.SideToMove = false;
    ASSERT_EQ(Log.Moves.size(), 1u);
    ASSERT_TRUE(Log.Moves[0].ByComputer);
    ASSERT_NE(Srch.StatusText, " ");   // its think is shown under the board
    zamu::TakeBack();
    EXPECT_TRUE(Log.Moves.empty());
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_EQ(Game.HumanSide, Pos.SideToMove);   // so the game loop asks the human
    ExpectSame(fresh[0], Snapshot(0), "back at the start, the think display cleared");
}

}  // namespace
}  // namespace zamu::testing
