// The spine: start-up texts and defaults, the title screen, new games, the end-of-game test,
// the game loop's counting, quitting from outside, and the closing report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "book/book.h"
#include "control/game_state.h"
#include "control/program.h"
#include "control/record.h"
#include "control/setup.h"
#include "control/state.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "rules/position.h"
#include "search/search.h"
#include "tests/control/scripted_backend.h"

namespace zamu {
namespace {

using testing::ScriptedBackend;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const std::string WelcomeText =
    Lines({"", "", "                           WELCOME TO PLAY ZAMU CHESS!", "", "", "", "",
           "          Give filename for saving the played games.", "",
           "          (None, if you don't want to save them.)", "", ""}) +
    "          Name is >";

std::string ReportText(int games, int white, int black, int stale, int interrupted) {
    auto n = [](int v) { return std::to_string(v); };
    return Lines({"                  ZAMU 4 version 031198 THANKS YOU FOR PLAYING!", "",
                  "                  ZAMU is a chess program in the old style.", "",
                  "  Questions and reports: see the README", "", "  The ZAMU authors", ""}) +
           "  Get the latest version from " +
           Lines({"the project's home (see the README)", "", "", " " + n(games) + " games were played.",
                  "", "   White made " + n(white) + " checkmates.",
                  "   Black made " + n(black) + " checkmates.",
                  "   There were " + n(stale) + " stalemates.",
                  "   There were " + n(interrupted) + " interrupted games.", ""});
}

// The 64 answers of the setup pass, rank 8 first: pieces by square name, spaces elsewhere.
std::string SetupKeys(const std::vector<std::pair<const char*, char>>& pieces) {
    std::string keys;
    for (int rank = 8; rank >= 1; --rank) {
        for (int file = 1; file <= 8; ++file) {
            char key = ' ';
            std::string name = {static_cast<char>('a' + file - 1), static_cast<char>('0' + rank)};
            for (const auto& [square, piece] : pieces)
                if (name == square) key = piece;
            keys += key;
        }
    }
    return keys;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = &testing::InstallScriptedBackend();
        Engine.Level = 0;   // the fake clock stands still: any search stops by depth alone
    }
    ScriptedBackend* keys = nullptr;
};

// ---------------------------------------------------------------------------------------------

TEST_F(ProgramTest, StartUpWritesTheWelcomeAndSetsTheDefaults) {
    keys->ConsoleLines.push_back("");
    keys->Busy('x');
    Engine.Level = 5;
    Game.GamesPlayed = 3;
    Game.TwoPlayer = true;
    Engine.MateDepth = 2;
    StartUp();
    EXPECT_EQ(keys->ConsoleOutput, WelcomeText);
    EXPECT_FALSE(Game.RecordOpen);
    EXPECT_TRUE(Game.RecordFileName.empty());
    EXPECT_EQ(Engine.Level, 60.0);
    EXPECT_EQ(Game.GamesPlayed, 0);
    EXPECT_FALSE(Game.TwoPlayer);
    EXPECT_TRUE(Game.SoundOn);
    EXPECT_TRUE(Engine.BookOn);
    EXPECT_EQ(Engine.MateDepth, 0);
    EXPECT_TRUE(Surface.Open);
    EXPECT_TRUE(Books.Loaded);
    EXPECT_EQ(keys->KeysLeft(), 0u);   // the title's key
}

TEST_F(ProgramTest, StartUpCreatesTheNamedRecordFile) {
    std::string name = ::testing::TempDir() + "spine_startup_record.txt";
    std::remove(name.c_str());
    keys->ConsoleLines.push_back(name);
    keys->Busy('x');
    StartUp();
    EXPECT_TRUE(Game.RecordOpen);
    EXPECT_EQ(Game.RecordFileName, name);
    std::FILE* file = std::fopen(name.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (file) std::fclose(file);
    ResetAllState();
    std::remove(name.c_str());
}

// A name typed as "~/..." is in the home folder, as a menu user means it (no shell expands it).
TEST_F(ProgramTest, StartUpPutsATildeNameIntoTheHomeFolder) {
    const std::string home = ::testing::TempDir() + "spine_home";
    std::filesystem::create_directories(home);
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    keys->ConsoleLines.push_back("~/games.txt");
    keys->Busy('x');
    StartUp();
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
    EXPECT_TRUE(std::filesystem::exists(home + "/games.txt"));
    EXPECT_FALSE(std::filesystem::exists("~"));
    EXPECT_EQ(Game.RecordFileName, home + "/games.txt");
    ResetAllState();
    std::filesystem::remove_all(home);
}

TEST_F(ProgramTest, TitleEndsAtAWaitingKeyWithTextSizeOne) {
    keys->Busy('x').Typed("g");
    TitleScreen();
    EXPECT_EQ(keys->KeysLeft(), 1u);
    EXPECT_EQ(Surface.TextSize, 1);
    EXPECT_EQ(GetPixel(170, 130), 9);   // the king's outline, first passes in light blue
    EXPECT_EQ(GetPixel(470, 410), 9);
    EXPECT_GT(keys->EndChecks, 0);
}

TEST_F(ProgramTest, TitleWithNoKeyLeftEndsTheScript) {
    EXPECT_THROW(TitleScreen(), ScriptEnded);
}

TEST_F(ProgramTest, NewGameSetsTheInitialPositionAndTheGameState) {
    Pos.GameBoard[36] = Empty;
    Pos.GameBoard[56] = Pawn;
    Pos.SideToMove = false;
    Pos.WhiteKingMoved = true;
    Pos.BlackRookH8Moved = true;
    Pos.WhiteKingSquare = 27;
    Pos.EnPassantTarget[1] = 46;
    Pos.PositionHistory[3][35] = Pawn;
    Game.HumanSide = false;
    Engine.InBook = false;
    Game.MoveText = "e2e4";
    Game.MoveNumber = 12;
    Srch.MaterialBalance = 300;
    Srch.StatusText = "mate in 2";
    NewGame();

    const int8_t whiteRank[8] = {3, 5, 4, 2, 1, 4, 5, 3};
    for (int file = 1; file <= 8; ++file) {
        EXPECT_EQ(Pos.GameBoard[SquareOf(file, 1)], whiteRank[file - 1]);
        EXPECT_EQ(Pos.GameBoard[SquareOf(file, 2)], Pawn);
        for (int rank = 3; rank <= 6; ++rank) EXPECT_EQ(Pos.GameBoard[SquareOf(file, rank)], Empty);
        EXPECT_EQ(Pos.GameBoard[SquareOf(file, 7)], -Pawn);
        EXPECT_EQ(Pos.GameBoard[SquareOf(file, 8)], -whiteRank[file - 1]);
    }
    EXPECT_EQ(Pos.GameBoard[21], OffBoard);
    EXPECT_EQ(Pos.GameBoard[30], OffBoard);
    EXPECT_EQ(Pos.WhiteKingSquare, 26);
    EXPECT_EQ(Pos.BlackKingSquare, 96);
    EXPECT_EQ(Pos.EnPassantTarget[1], 0);
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_FALSE(Pos.WhiteKingMoved);
    EXPECT_FALSE(Pos.BlackRookH8Moved);
    for (int k = 1; k <= HistorySize; ++k) EXPECT_EQ(Pos.PositionHistory[k][35], -9);
    EXPECT_TRUE(Game.HumanSide);
    EXPECT_TRUE(Engine.InBook);
    EXPECT_TRUE(Game.MoveText.empty());
    EXPECT_EQ(Game.MoveNumber, 0);
    EXPECT_EQ(Srch.MaterialBalance, 0);
    EXPECT_EQ(Srch.StatusText, " ");

    Engine.RandomChess = true;
    NewGame();
    EXPECT_FALSE(Engine.InBook);   // random chess plays no book moves
}

TEST_F(ProgramTest, LevelLineShowsWholeSeconds) {
    for (double level : {60.0, 0.0, 72000.0}) {
        Engine.Level = level;
        RedrawLevelLine();
        EXPECT_EQ(Game.LevelText, "level: " + std::to_string(static_cast<int>(level)) + " sec / move");
    }
}

TEST_F(ProgramTest, EndOfGameTestCountsTheResultForTheRightSide) {
    struct Case {
        int16_t result;
        bool sideToMove, autoplay, soundOn;
        int white, black, stale;
        bool over;
        std::vector<int> tones;
        size_t keysLeft;
    };
    const Case cases[] = {
        {Checkmate, false, false, true, 1, 0, 0, true, {700}, 0},   // Black to move is mated
        {Checkmate, true, false, true, 0, 1, 0, true, {700}, 0},
        {Stalemate, true, false, false, 0, 0, 1, true, {}, 0},
        {Checkmate, true, true, true, 0, 1, 0, true, {700}, 1},     // autoplay does not wait
        {20, true, false, true, 0, 0, 0, false, {}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        keys->Typed("k");
        Pos.MoveList[1].Count = c.result;
        Pos.SideToMove = c.sideToMove;
        Game.Autoplay = c.autoplay;
        Game.SoundOn = c.soundOn;
        EndOfGameTest();
        EXPECT_EQ(Game.WhiteMates, c.white);
        EXPECT_EQ(Game.BlackMates, c.black);
        EXPECT_EQ(Game.Stalemates, c.stale);
        EXPECT_EQ(Game.GameOver, c.over);
        EXPECT_EQ(keys->Tones, c.tones);
        EXPECT_EQ(keys->KeysLeft(), c.keysLeft);
    }
}

TEST_F(ProgramTest, ClosingReportPrintsTheFiguresAsComputed) {
    struct Case {
        int16_t games, white, black, stale;
        int interrupted;
    };
    // The last figure is the difference of the four counters, whatever they hold.
    for (const Case& c : {Case{5, 1, 2, 1, 1}, Case{0, 1, 0, 0, -1}, Case{0, 0, 0, 0, 0}}) {
        SetUp();
        Game.GamesPlayed = c.games;
        Game.WhiteMates = c.white;
        Game.BlackMates = c.black;
        Game.Stalemates = c.stale;
        ClosingReport();
        EXPECT_EQ(keys->ConsoleOutput, ReportText(c.games, c.white, c.black, c.stale, c.interrupted));
        EXPECT_FALSE(Surface.Open);
    }
}

// ---------------------------------------------------------------------------------------------
// Whole games through the game loop
// ---------------------------------------------------------------------------------------------

TEST_F(ProgramTest, GameCountsFromWhitesSecondTurn) {
    struct Case {
        std::string keys;
        int games;
        int16_t moveNumber;
    };
    const std::string blackBegins =
        "s" + SetupKeys({{"e8", 'k'}, {"a7", 'p'}, {"a2", 'P'}, {"e1", 'K'}}) + "bn";
    const Case cases[] = {
        {"gmode" "e2e4" "game", 0, 1},            // ended in Black's first turn
        {"gmode" "e2e4e7e5" "game", 1, 2},        // ended in White's second turn
        {blackBegins + "mode" "game", 0, 1},      // Black's first turn is move 1
        {blackBegins + "mode" "a7a6" "game", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        keys->Typed(c.keys);
        PlayOneGame();
        EXPECT_TRUE(Game.GameOver);
        EXPECT_EQ(Game.MoveNumber, c.moveNumber);
        EXPECT_EQ(Game.GamesPlayed, c.games);
        EXPECT_EQ(keys->KeysLeft(), 0u);
    }
}

// The record file's bytes as the game loop writes them; the run's record is closed first.
std::string RecordBytes(const std::string& name) {
    if (Game.RecordOpen) CloseRecord();
    Game.RecordOpen = false;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    std::string bytes;
    if (!file) return bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes += static_cast<char>(c);
    std::fclose(file);
    return bytes;
}

// Whether any pixel of the move list's row 0 in that column is lit.
bool MoveListCellLit(bool whiteColumn) {
    const int left = whiteColumn ? 460 : 540, top = whiteColumn ? 50 : 65;
    for (int y = top; y < top + 8; ++y)
        for (int x = left; x < left + 80; ++x)
            if (GetPixel(x, y) != 0) return true;
    return false;
}

// In two-player mode a setting or the help between moves leaves the same player to move, so
// each move is listed in its own colour's column and the record has its usual layout.
TEST_F(ProgramTest, TwoPlayerCommandsBetweenMovesKeepTheColours) {
    std::string name = ::testing::TempDir() + "spine_two_player_record.txt";
    Game.RecordOpen = true;
    OpenRecord(name);
    keys->Typed("gmode" "help" "xy").Key(EscKey).Typed("xy");   // both help pages twice
    keys->Typed("+" "e2e4" "-" "*" "/" "e7e5" "beep" "vary" "g1f3");
    keys->Typed("book" "rand" "a232" "b8c6" "?" "xy" "f1c4" "exit");
    PlayOneGame();
    EXPECT_TRUE(Game.QuitRequested);
    EXPECT_EQ(Game.MoveText, "e2e4e7e5g1f3b8c6f1c4");
    EXPECT_EQ(keys->KeysLeft(), 0u);
    const std::string header =
        "  \r\n  \r\n[Event \"\"]\r\n[Site \"\"]\r\n[Date \"\"]\r\n[Round \"\"]\r\n"
        "[Result \"?\"]\r\n[White \"\"]\r\n[Black \"\"]\r\n  \r\n";
    EXPECT_EQ(RecordBytes(name), header +
                                     "  1.   e2-e4     e7-e5\r\n"
                                     "  2.  Ng1-f3    Nb8-c6\r\n"
                                     "  3.  Bf1-c4");
    std::remove(name.c_str());
}

TEST_F(ProgramTest, TwoPlayerMovesAfterCommandsAreListedInTheirColumns) {
    keys->Typed("gmode" "+" "e2e4" "beep" "e7e5" "exit");
    PlayOneGame();
    EXPECT_TRUE(MoveListCellLit(true)) << "1. e2-e4";
    EXPECT_TRUE(MoveListCellLit(false)) << "e7-e5 beside it";
    EXPECT_EQ(Game.MoveText, "e2e4e7e5");
}

// The words that hand the side to the computer still do so from two-player mode.
TEST_F(ProgramTest, TwoPlayerWordsThatHandOverGiveTheSideToMoveToTheComputer) {
    for (const char* word : {"move", "sp", "mode"}) {
        SCOPED_TRACE(word);
        SetUp();
        keys->Typed(std::string("gmode" "e2e4") + word + "exit");
        PlayOneGame();
        EXPECT_FALSE(Game.TwoPlayer);
        EXPECT_EQ(Game.MoveText.size(), 8u) << "the computer answered for Black";
        EXPECT_TRUE(Game.HumanSide) << "the human plays White on";
        EXPECT_EQ(keys->KeysLeft(), 0u);
    }
}

TEST_F(ProgramTest, FoolsMateEndsTheGameAsAWinForBlack) {
    keys->Typed("gmode" "f2f3e7e5g2g4d8h4" "k");   // the last key answers the mate
    PlayOneGame();
    EXPECT_TRUE(Game.GameOver);
    EXPECT_EQ(Game.BlackMates, 1);
    EXPECT_EQ(Game.WhiteMates, 0);
    EXPECT_EQ(Game.GamesPlayed, 1);
    EXPECT_EQ(Game.MoveText, "f2f3e7e5g2g4d8h4");
    EXPECT_EQ(keys->Tones, (std::vector<int>{300, 700}));
    EXPECT_EQ(keys->KeysLeft(), 0u);
}

// A mate or stalemate in White's first turn is a game played too: the figures add up.
TEST_F(ProgramTest, ResultsBeforeWhitesSecondTurnAreGamesPlayed) {
    struct Case {
        std::string keys;
        std::string report;
    };
    const std::string whiteMatesInOne =   // king a8, white king b6 and rook h1: h1h8 mates
        "s" + SetupKeys({{"a8", 'k'}, {"b6", 'K'}, {"h1", 'R'}}) + "wn";
    const std::string blackStalemated =   // king a8, white queen b1 and king c6: b1b6 stalemates
        "s" + SetupKeys({{"a8", 'k'}, {"c6", 'K'}, {"b1", 'Q'}}) + "wn";
    const Case cases[] = {
        {whiteMatesInOne + "h1h8" "k" "g" "exit", ReportText(1, 1, 0, 0, 0)},
        {blackStalemated + "b1b6" "k" "g" "exit", ReportText(1, 0, 0, 1, 0)},
        {whiteMatesInOne + "game" "g" "exit", ReportText(0, 0, 0, 0, 0)},   // no result: not counted
        {"g" "mode" "f2f3e7e5g2g4d8h4" "k" "g" "exit", ReportText(1, 0, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        keys->ConsoleLines.push_back("");
        keys->Busy('x').Typed(c.keys);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(keys->ConsoleOutput, WelcomeText + c.report);
        EXPECT_EQ(keys->KeysLeft(), 0u);
    }
}

TEST_F(ProgramTest, ComputerHandedAStalemateEndsTheGameOnce) {
    // Black to move is stalemated (king a8, white queen b6); White would have moves.
    keys->Typed("s" + SetupKeys({{"a8", 'k'}, {"b6", 'Q'}, {"c1", 'K'}}) + "bn");
    keys->Typed("move").Typed("k");
    PlayOneGame();
    EXPECT_TRUE(Game.GameOver);
    EXPECT_EQ(Game.Stalemates, 1);
    EXPECT_EQ(Game.WhiteMates + Game.BlackMates, 0);
    EXPECT_FALSE(Pos.SideToMove) << "the side with no move stays to move";
    EXPECT_TRUE(Game.MoveText.empty());
    EXPECT_EQ(keys->Tones, (std::vector<int>{300, 700}));
    EXPECT_EQ(keys->KeysLeft(), 0u);
}

TEST_F(ProgramTest, KeyDuringAutoplayHandsTheSideToMoveToTheHuman) {
    LoadBook();
    keys->Typed("gauto").Busy('x').Typed("exit");
    PlayOneGame();
    EXPECT_FALSE(Game.Autoplay);
    EXPECT_TRUE(Game.QuitRequested);
    EXPECT_EQ(Game.MoveText.size(), 4u) << "one book move, then the human's exit";
    EXPECT_EQ(keys->KeysLeft(), 0u);
}

TEST_F(ProgramTest, QuitFromOutsideEndsTheRunLikeExit) {
    struct Case {
        std::string keys;
        std::string report;
    };
    const Case cases[] = {
        {"gmode" "e2e4e7e5g1f3", ReportText(1, 0, 0, 0, 1)},   // quit in Black's second turn
        {"gmode" "e2e4", ReportText(0, 0, 0, 0, 0)},
        {"", ReportText(0, 0, 0, 0, 0)},                       // quit on the title screen
        // quit at the wait after a mate in White's first turn: the mate's game is counted
        {"s" + SetupKeys({{"a8", 'k'}, {"b6", 'K'}, {"h1", 'R'}}) + "wn" "h1h8", ReportText(1, 1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        std::string name = ::testing::TempDir() + "spine_quit_record.txt";
        keys->ConsoleLines.push_back(name);
        if (!c.keys.empty()) keys->Busy('x').Typed(c.keys);
        keys->WhenKeysRunOut = ScriptedBackend::AtEnd::UserQuits;
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(keys->ConsoleOutput, WelcomeText + c.report);
        EXPECT_EQ(Game.GameRecordFile.Handle, nullptr) << "the record is closed";
        std::remove(name.c_str());
    }
}

}  // namespace
}  // namespace zamu

namespace zamu {
namespace {

// A click at the title, at the end of a game and at "Game or Setup" is a key; the meaning is put
// back after.
TEST(ProgramClicks, PressAnyKeyWaitsTakeAClickAsAKey) {
    struct Probe : testing::ScriptedBackend {
        std::vector<ClickMeaning> MeaningAtReads;
        int ReadKey() override {
            MeaningAtReads.push_back(CurrentClickMeaning());
            return ScriptedBackend::ReadKey();
        }
    };
    auto backend = std::make_unique<Probe>();
    Probe& probe = *backend;
    SetBackend(std::move(backend));
    ResetAllState();
    probe.Busy(ClickAnyKeyCode).Key(ClickAnyKeyCode).Key(ClickAnyKeyCode);
    TitleScreen();
    Pos.MoveList[1].Count = Checkmate;
    EndOfGameTest();
    SetupPosition();   // "Game or Setup": the click plays from the initial position
    EXPECT_EQ(probe.MeaningAtReads,
              (std::vector<ClickMeaning>{ClickMeaning::AnyKey, ClickMeaning::AnyKey, ClickMeaning::AnyKey}));
    EXPECT_EQ(CurrentClickMeaning(), ClickMeaning::Nothing);
    EXPECT_EQ(probe.KeysLeft(), 0u);
}

}  // namespace
}  // namespace zamu
