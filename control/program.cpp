// The program's spine: the welcome, graphics and title at start-up, one game after another,
// and the report of the run at the end.
#include "control/program.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "book/book.h"
#include "control/computer.h"
#include "control/game_state.h"
#include "control/gamelog.h"
#include "control/human.h"
#include "control/record.h"
#include "control/resume.h"
#include "control/setup.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program_name.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "platform/wait_kind.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "rules/position.h"
#include "search/search.h"

namespace zamu {

namespace {

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

void WriteWelcome() {
    ConsoleClear();
    ConsoleWriteLine();
    ConsoleWriteLine();
    ConsoleColor(9);
    ConsoleWriteLine("                           WELCOME TO PLAY ZAMU CHESS!");
    ConsoleColor(3);
    ConsoleWriteLine();
    ConsoleWriteLine();
    ConsoleWriteLine();
}

void AskForRecordFile() {
    Game.RecordFileName.clear();
    Game.RecordOpen = false;
    ConsoleColor(14);
    ConsoleWriteLine();
    ConsoleWriteLine("          Give filename for saving the played games.");
    ConsoleWriteLine();
    ConsoleColor(2);
    ConsoleWriteLine("          (None, if you don't want to save them.)");
    ConsoleWriteLine();
    ConsoleWriteLine();
    ConsoleColor(7);
    ConsoleWrite("          Name is >");
    {
        WaitKindScope waiting(WaitKind::RecordName);
        Game.RecordFileName = ConsoleReadLine();
    }
    // A cut name could be another file of the user's, which would then be renamed to NAME~.
    if (ConsoleLineWasCut()) {
        ReportProblem("zamu: record file " + Game.RecordFileName +
                      "...: the name is longer than 255 characters; the games are not saved");
        Game.RecordFileName.clear();
    }
    if (!Game.RecordFileName.empty()) {
        Game.RecordOpen = true;
        OpenRecord(ExpandHomeFolder(Game.RecordFileName));
    }
}

void SetDefaults() {
    Game.Auto232 = false;
    Engine.ExtendedTime = false;
    Game.Autoplay = false;
    Game.TwoPlayer = false;
    Engine.BookOn = true;
    Engine.Varying = false;
    Game.SoundOn = true;
    Engine.RandomChess = false;
    Game.QuitRequested = false;
    Engine.Level = 60.0;
    Game.Stalemates = 0;
    Game.WhiteMates = 0;
    Game.BlackMates = 0;
    Game.GamesPlayed = 0;
}

// ---------------------------------------------------------------------------------------------
// Title screen
// ---------------------------------------------------------------------------------------------

struct TitleText {
    int X, Y, Size;
    const char* Text;
};

// The five letters sit one in each circle; the lines below them fill the foot of the king.
constexpr TitleText TitleTexts[] = {
    {183, 323, 5, "Z"},
    {243, 323, 5, "A"},
    {303, 323, 5, "M"},
    {363, 323, 5, "U"},
    {423, 323, 5, "4"},
    {220, 260, 2, "Chess Program"},
    {178, 385, 2, "by the ZAMU team"},
    {184, 422, 1, "Thanks to all who play and test it"},
    {232, 446, 1, "press any key to start"},
};
constexpr int TitleTextCount = sizeof(TitleTexts) / sizeof(TitleTexts[0]);

struct Step {
    int Dx, Dy;
};

constexpr Step KingOutline[18] = {
    {0, 280}, {300, 0},  {0, -280}, {-70, 90}, {-60, -80}, {0, -20},
    {30, 0},  {0, -40},  {-30, 0},  {0, -30},  {-40, 0},   {0, 30},
    {-30, 0}, {0, 40},   {30, 0},   {0, 20},   {-60, 80},  {-70, -90},
};

// The title counts as a wait for the end of a headless key script, so every key test first
// lets the platform end the run when no key is left for it.
bool TitleKeyWaiting() {
    EndIfKeysExhausted();
    return KeyPressed();
}

void TitlePause() {
    if (!TitleKeyWaiting()) WaitHundredths(15);
}

// From the fourth pass on, every element gets a colour of its own (0 makes it vanish).
void TitleColour(int pass) {
    if (pass >= 3) SetColor(Random(8));
}

void DrawKingAndCircles() {
    MoveTo(170, 130);
    for (const Step& step : KingOutline) LineRel(step.Dx, step.Dy);
    for (int x = 200; x <= 440; x += 60) Circle(x, 340, 30);
}

void DrawTitlePass(int pass) {
    TitleColour(pass);
    DrawKingAndCircles();
    TitlePause();
    for (int i = 0; i < TitleTextCount; ++i) {
        TitleColour(pass);
        const TitleText& text = TitleTexts[i];
        SetTextStyle(text.Size);
        OutTextXY(text.X, text.Y, text.Text);
        TitlePause();
    }
}

// ---------------------------------------------------------------------------------------------
// The game
// ---------------------------------------------------------------------------------------------

void PlayTurn() {
    do {
        Game.MoveDone = true;
        if (Game.Autoplay) {
            Game.HumanSide = !Game.HumanSide;
            ComputerMove();
        } else if (Game.TwoPlayer) {
            HumanMove();
            if (Game.TurnHandedOver) Game.HumanSide = !Game.HumanSide;
        } else if (Pos.SideToMove == Game.HumanSide) {
            HumanMove();
        } else {
            ComputerMove();
        }
    } while (!Game.MoveDone);
}

// A set-up position can start with the side to move already mated or stalemated. When the
// computer is handed it, its turn counts the result itself; when the human ends it with
// "game", there is no result to count. Either way the side is not switched and the other
// side is not tested, which could count a second result for the same game.
bool GameEndedWithoutMove() {
    return Game.GameOver && Pos.MoveList[1].Count < 1;
}

void StopAutoplayOnKey() {
    if (Game.Autoplay && KeyPressed()) {
        ReadKey();
        Game.Autoplay = false;
    }
}

void PlayTurns() {
    while (!Game.QuitRequested && !Game.GameOver) {
        if (Pos.SideToMove) ++Game.MoveNumber;
        PlayTurn();
        if (GameEndedWithoutMove()) break;
        Pos.SideToMove = !Pos.SideToMove;
        GenerateMoves(Pos.SideToMove, 1);
        EndOfGameTest();
        if (Game.Autoplay && Game.MoveNumber > 349) Game.GameOver = true;
        StopAutoplayOnKey();
    }
}

// A game counts once White has begun its second turn (or its first after Black began), and
// always when it ended in mate or stalemate, so that every result counted is a game played.
void CountGame() {
    if (Game.MoveNumber > 1 || Game.ResultCounted) ++Game.GamesPlayed;
}

// ---------------------------------------------------------------------------------------------
// Closing report
// ---------------------------------------------------------------------------------------------

void FlushKeys() {
    try {
        while (KeyPressed()) ReadKey();
    } catch (const UserQuit&) {
        // The program is ending already.
    }
}

// A report line around one number, written in decimal with no leading spaces.
std::string CountLine(const char* before, int count, const char* after) {
    std::string line = before;
    line += std::to_string(count);
    line += after;
    return line;
}

void WriteResults() {
    ConsoleColor(11);
    ConsoleWriteLine(CountLine(" ", Game.GamesPlayed, " games were played."));
    ConsoleWriteLine();
    ConsoleColor(2);
    ConsoleWriteLine(CountLine("   White made ", Game.WhiteMates, " checkmates."));
    ConsoleWriteLine(CountLine("   Black made ", Game.BlackMates, " checkmates."));
    ConsoleWriteLine(CountLine("   There were ", Game.Stalemates, " stalemates."));
    int interrupted = Game.GamesPlayed - Game.WhiteMates - Game.BlackMates - Game.Stalemates;
    ConsoleWriteLine(CountLine("   There were ", interrupted, " interrupted games."));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int RunProgram() {
    InstallTimePoll();
    try {
        StartUp();
        GameLoop();
    } catch (const UserQuit&) {
        // Quit from outside: the run ends as "exit" ends it, the current game counted.
        Game.QuitRequested = true;
        CountGame();
    } catch (const ScriptEnded&) {
        if (Game.RecordOpen) CloseRecord();
        return 3;
    }
    ClosingReport();
    return 0;
}

void StartUp() {
    WriteWelcome();
    AskForRecordFile();
    if (RegisterDisplayDriver() < 0) GraphicsError("EGA/VGA");
    OpenGraphics();
    Engine.MateDepth = 0;
    TitleScreen();
    LoadBook();
    SetDefaults();
}

void TitleScreen() {
    ClickMeaningScope clicks(ClickMeaning::AnyKey);
    int pass = 0;
    SetColor(9);
    do {
        DrawTitlePass(pass);
        ++pass;
        if (pass > 1000) pass = 100;
    } while (!TitleKeyWaiting());
    ReadKey();
    SetTextStyle(1);
}

void GameLoop() {
    while (!Game.QuitRequested) PlayOneGame();
}

void PlayOneGame() {
    Game.GameOver = false;
    ClearDevice();
    NewGame();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    if (!SetupGivenPosition()) SetupPosition();
    BeginGameLog();
    Game.CursorSquare = 26;
    DrawStatusStrip();
    RedrawLevelLine();
    ReplayResumedGame();
    GenerateMoves(Pos.SideToMove, 1);
    PlayTurns();
    CountGame();
    SetColor(7);
    Engine.ExtendedTime = false;
}

void ClosingReport() {
    CloseGraph();
    FlushKeys();
    ConsoleClear();
    ConsoleColor(9);
    ConsoleWriteLine(std::string("                  ") + ProgramName + " version 031198 THANKS YOU FOR PLAYING!");
    ConsoleWriteLine();
    ConsoleWriteLine("                  ZAMU is a chess program in the old style.");
    ConsoleColor(3);
    ConsoleWriteLine();
    ConsoleWriteLine("  Questions and reports: see the README");
    ConsoleWriteLine();
    ConsoleWriteLine("  The ZAMU authors");
    ConsoleWriteLine();
    ConsoleColor(14);
    ConsoleWrite("  Get the latest version from ");
    ConsoleColor(10);
    if (Game.RecordOpen) CloseRecord();
    ConsoleWriteLine("the project's home (see the README)");
    ConsoleWriteLine();
    ConsoleWriteLine();
    WriteResults();
    try {
        ConsoleReadKey();
    } catch (const UserQuit&) {
        // A quit at the last key is the key.
    }
    ConsoleColor(7);
    ConsoleWriteLine();
}

void NewGame() {
    // The initial position also invalidates the history, so no earlier position of the run
    // counts as a repetition, and clears the castling flags.
    SetInitialPosition();
    Srch.StatusText.assign(1, ' ');   // one space: the think driver draws and erases it
    Game.HumanSide = true;
    ShuffleBook();
    Engine.InBook = !Engine.RandomChess;
    Game.MoveText.clear();
    Srch.MaterialBalance = 0;
    Game.MoveNumber = 0;
    Game.ResultCounted = false;
}

void OpenGraphics() {
    InitGraph();
    if (GraphResult() != 0) std::exit(1);
    SetLineStyleSolid();
    SetTextStyle(2);
}

void GraphicsError(const std::string& prefix) {
    ConsoleWriteLine(prefix + ": " + GraphErrorMsg(GraphResult()));
    std::exit(1);
}

void DrawStatusStrip() {
    SetColor(0);
    for (int y = 35; y <= 454; ++y) Line(455, y, 630, y);
    SetTextStyle(1);
    SetColor(7);
    OutTextXY(462, 425, " Press ESC for HELP");
    for (int y : {35, 4, 38, 444, 475, 441}) Line(449, y, 639, y);
}

void RedrawLevelLine() {
    SetTextStyle(1);
    SetColor(0);
    OutTextXY(451, 15, Game.LevelText);
    Game.LevelText = "level: ";
    Game.LevelText += std::to_string(std::lround(Engine.Level));
    Game.LevelText += " sec / move";
    SetColor(2);
    OutTextXY(451, 15, Game.LevelText);
}

void EndOfGameTest() {
    int16_t result = Pos.MoveList[1].Count;
    if (result >= 1) return;
    Game.GameOver = true;
    Game.ResultCounted = true;
    SetColor(14);
    SetTextStyle(2);
    if (result == Stalemate) {
        OutTextXY(286, 455, "Stalemate");
        ++Game.Stalemates;
    } else if (result == Checkmate) {
        OutTextXY(290, 455, "  Mate");
        if (!Pos.SideToMove)
            ++Game.WhiteMates;
        else
            ++Game.BlackMates;
    }
    Beep(700);
    if (!Game.Autoplay) {
        ClickMeaningScope clicks(ClickMeaning::AnyKey);
        ReadKey();
    }
}

void Beep(int hertz) {
    if (!Game.SoundOn) return;
    Sound(hertz);
    WaitHundredths(20);
    NoSound();
}

}  // namespace zamu
