// The human's turn: one entry, typed or built with the cursor, is a command word or a move.
#include "control/human.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "control/apply.h"
#include "control/game_state.h"
#include "control/gamelog.h"
#include "control/program.h"
#include "display/board.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "rules/position.h"

namespace zamu {

namespace {

constexpr int CommandTone = 300;
// "+" and "-" step by 5 above this and by 1 below; 14.8 rather than 15 so that 15 steps by 5.
constexpr double FineLevelLimit = 14.8;

constexpr int EntryX = 330, EntryY = 455;
constexpr int PromptX = 290, PromptY = 455;
// The help pages cover the strip right of the board from here; afterwards the strip of the
// move list is cleared and the hint below it drawn again.
constexpr int HelpPagesLeft = 450;
constexpr int MoveListLeft = 455;
constexpr int EscHintX = 462, EscHintY = 425;
constexpr int CommandColumnX = 465, CommandTitleY = 51;

void DrawEntry(const std::string& entry, int colour) {
    SetTextStyle(2);
    SetColor(colour);
    OutTextXY(EntryX, EntryY, entry);
}

// Keys typed while the computer thought or before the prompt are not meant for this entry.
void ShowPrompt() {
    while (KeyPressed()) ReadKey();
    SetTextStyle(2);
    SetColor(9);
    OutTextXY(PromptX, PromptY, "Your move");
    WaitForKey();
    SetColor(0);
    OutTextXY(PromptX, PromptY, "Your move");
    SetColor(15);
}

// Arrow keys keep the cursor on the 64 playing squares; other scan codes leave it.
void MoveCursor(int scanCode) {
    int16_t& sq = Game.CursorSquare;
    switch (scanCode) {
    case UpArrowKey: if (sq < 90) sq += 10; break;
    case DownArrowKey: if (sq > 30) sq -= 10; break;
    case LeftArrowKey: if (sq % 10 > 2) sq -= 1; break;
    case RightArrowKey: if (sq % 10 < 9) sq += 1; break;
    default: break;
    }
}

// A click on a board square is the cursor moved there and Enter pressed; elsewhere nothing.
bool TakeClick(int code, bool& cursorMode) {
    const Square sq = SquareAtPixel(ClickCodeX(code), ClickCodeY(code));
    if (sq == 0) return false;
    DrawPieceOnSquare(Game.CursorSquare);
    Game.CursorSquare = sq;
    DrawCursor(sq);
    SetColor(15);
    cursorMode = true;
    return true;
}

void ChangeLevel(double delta) {
    Engine.Level = std::clamp(Engine.Level + delta, 0.0, MaxLevel);
    RedrawLevelLine();
}

double LevelStep() {
    return Engine.Level > FineLevelLimit ? 5.0 : 1.0;
}

// ---- The command words ----

// What a word does to the game's state; the table below says what follows it.
void HandMoveToComputer() {
    if (!Game.TwoPlayer) Game.HumanSide = !Game.HumanSide;
    Game.TwoPlayer = false;
}
void StartAutoplay() {
    if (Game.TwoPlayer) Game.HumanSide = !Game.HumanSide;
    Game.Autoplay = true;
    Game.TwoPlayer = false;
}
void ToggleBook() {
    Engine.BookOn = !Engine.BookOn;
    if (Engine.BookOn) Engine.InBook = true;
}
void ToggleRandom() {
    Engine.RandomChess = !Engine.RandomChess;
    Engine.InBook = !Engine.RandomChess;
}
void ToggleAuto232() {
    Game.Auto232 = !Game.Auto232;
    RedrawLevelLine();
}

struct CommandWordEntry {
    const char* Word;
    const char* ShortForm;   // typed instead of the word; nullptr when there is none
    void (*Run)();
    // Whether the other player moves next in two-player mode.  After a setting or the help
    // the turn stays with the same player; the words that hand the side to the computer or
    // change the mode rely on the game loop's switch of HumanSide, and so do "exit" and
    // "game", which count as a turn made.
    bool HandsOver;
    bool Beeps;
    bool EndsTurn;           // "exit" and "game": the turn counts as made, so the loop ends
};

constexpr CommandWordEntry CommandWords[] = {
    {"move", "sp", HandMoveToComputer, true, true, false},
    {"+", nullptr, [] { ChangeLevel(LevelStep()); }, false, false, false},
    {"*", nullptr, [] { ChangeLevel(100.0); }, false, false, false},
    {"-", nullptr, [] { ChangeLevel(-LevelStep()); }, false, false, false},
    {"/", nullptr, [] { ChangeLevel(-100.0); }, false, false, false},
    {"exit", "en", [] { Game.QuitRequested = true; }, true, false, true},
    {"game", "an", [] { Game.GameOver = true; }, true, false, true},
    {"auto", nullptr, StartAutoplay, true, true, false},
    {"mode", nullptr, [] { Game.TwoPlayer = !Game.TwoPlayer; }, true, true, false},
    // Beep sounds only when the sound is now on.
    {"beep", nullptr, [] { Game.SoundOn = !Game.SoundOn; }, false, true, false},
    {"vary", nullptr, [] { Engine.Varying = !Engine.Varying; }, false, true, false},
    {"book", nullptr, ToggleBook, false, true, false},
    {"rand", nullptr, ToggleRandom, false, true, false},
    {"a232", nullptr, ToggleAuto232, false, true, false},
    {"back", nullptr, TakeBack, false, true, false},   // the turn stays with the human
    {"help", "?", HelpScreen, false, false, false},
};

const CommandWordEntry* FindCommandWord(const std::string& word) {
    for (const CommandWordEntry& command : CommandWords)
        if (word == command.Word) return &command;
    return nullptr;
}

// The entries that end at once, without a fourth character or Enter: the short forms and the
// one-character words.
bool IsShortCommand(const std::string& entry) {
    for (const CommandWordEntry& command : CommandWords) {
        if (command.ShortForm != nullptr && entry == command.ShortForm) return true;
        if (command.Word[1] == '\0' && entry == command.Word) return true;
    }
    return false;
}

// Collects one entry. Cursor mode (after an extended key) lives through the whole turn.
std::string ReadEntry(bool& cursorMode) {
    std::string entry;
    for (;;) {
        int key = ReadKey();
        if (IsClickCode(key)) {
            if (!TakeClick(key, cursorMode)) continue;
            key = EnterKey;
        }
        if (key == EnterKey && cursorMode &&
            (!entry.empty() || Pos.GameBoard[Game.CursorSquare] != Empty)) {
            // Enter on a square selects it; it does not end the entry.
            entry += SquareName(Game.CursorSquare);
            key = ' ';
        } else if (key == 0) {
            cursorMode = true;
            DrawPieceOnSquare(Game.CursorSquare);
            MoveCursor(ReadKey());
            DrawCursor(Game.CursorSquare);
            SetColor(15);
        } else {
            cursorMode = false;
            DrawPieceOnSquare(Game.CursorSquare);
            SetColor(15);
            if (key != EnterKey) {
                if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
                entry += static_cast<char>(key);   // no editing: Backspace is a character too
                if (entry.size() == 1 && entry[0] == EscKey) entry = "?";
            }
        }
        DrawEntry(entry, 15);
        if (key == EnterKey || entry.size() > 3 || IsShortCommand(entry)) return entry;
    }
}

// The squares of an entry such as e2e4, computed in unsigned 8 bits as the program always has.
bool ParseSquares(const std::string& entry, Square& from, Square& to) {
    if (entry.size() < 4) return false;
    auto code = [&](int i) { return static_cast<uint8_t>(entry[static_cast<size_t>(i)]); };
    from = static_cast<uint8_t>(10 * (code(1) - '0') + (code(0) - 'a') + 12);
    to = static_cast<uint8_t>(10 * (code(3) - '0') + (code(2) - 'a') + 12);
    return true;
}

// One line of a help page, drawn in the current colour.
struct HelpLine {
    int X, Y;
    const char* Text;
};

constexpr HelpLine HowToMoveLines[] = {
    {475, 100, " Make your moves"},  {475, 140, "      using"},
    {475, 180, "   CURSOR KEYS"},    {475, 210, "       and"},
    {475, 240, "      ENTER"},       {475, 280, "or type the moves"},
    {475, 310, "like e2e4, g1f3 ..."},
};
constexpr HelpLine OrUseLine = {475, 360, "    OR use..."};
constexpr HelpLine HitAnyKey = {482, 410, "- hit any key -"};

constexpr HelpLine CommandLines[] = {
    {465, 80, " +/- = change level"}, {465, 110, "game = new game (AN)"},
    {465, 140, "exit = quit (EN)"},   {465, 170, "move = compute! (SP)"},
    {465, 200, "auto = autoplay"},
};

constexpr HelpLine CommandWordLines[] = {
    {465, 80, " + -"},  {465, 230, "a232"}, {465, 110, "game             AN"},
    {465, 140, "exit         EN"},       {465, 170, "move             SP"},
    {465, 200, "auto"}, {465, 260, "beep"}, {465, 290, "rand"},
    {465, 320, "mode"}, {465, 350, "book"}, {465, 380, "vary"},
};

void Draw(const HelpLine& line) {
    OutTextXY(line.X, line.Y, line.Text);
}

void ClearStrip(int left) {
    SetColor(0);
    for (int y = 40; y <= 436; ++y) Line(left, y, 638, y);
}

void DrawHowToMovePage(int colourOfLines, int colourOfOrUse) {
    SetColor(colourOfLines);
    for (const HelpLine& line : HowToMoveLines) Draw(line);
    SetColor(colourOfOrUse);
    Draw(OrUseLine);
}

void WaitOnHelpPage() {
    SetColor(2);
    Draw(HitAnyKey);
    ClickMeaningScope clicks(ClickMeaning::AnyKey);
    ReadKey();
}

// Each toggle's line tells what typing it would do now.
struct ToggleLine {
    int Y;
    bool (*IsOn)();
    const char* WhenOn;
    const char* WhenOff;
};

constexpr ToggleLine ToggleLines[] = {
    {260, [] { return Game.SoundOn; }, "beep = sound off", "beep = sound on"},
    {290, [] { return Engine.RandomChess; }, "rand = random off", "rand = random chess!"},
    {320, [] { return Game.TwoPlayer; }, "mode = human v. comp", "mode = 2 players"},
    {350, [] { return Engine.BookOn; }, "book = book off", "book = book on"},
    {380, [] { return Engine.Varying; }, "vary = varying off", "vary = varying on"},
    {230, [] { return Game.Auto232; }, "a232 = Auto232 off", "a232 = Auto232 on"},
};

void DrawToggleLines() {
    for (const ToggleLine& line : ToggleLines)
        OutTextXY(CommandColumnX, line.Y, line.IsOn() ? line.WhenOn : line.WhenOff);
}

void DrawCommandPage() {
    SetColor(7);
    for (const HelpLine& line : CommandLines) Draw(line);
    DrawToggleLines();
    SetColor(15);
    OutTextXY(CommandColumnX, CommandTitleY, "  C O M M A N D S:");
    SetColor(14);   // over the grey lines, so the words and short forms show in yellow
    for (const HelpLine& line : CommandWordLines) Draw(line);
}

}  // namespace

void HumanMove() {
    SetTextStyle(2);
    bool cursorMode = false;
    for (;;) {
        std::string entry;
        {
            ClickMeaningScope clicks(ClickMeaning::MoveEntry);
            ShowPrompt();
            entry = ReadEntry(cursorMode);
        }
        DrawEntry(entry, 0);
        if (RunCommand(CommandWord(entry))) {
            SetTextStyle(1);
            return;
        }
        Square from = 0, to = 0;
        if (ParseSquares(entry, from, to) && IsListedMove(from, to)) {
            ApplyGameMove(from, to, Game.HumanSide);
            Game.TurnHandedOver = true;
            SetTextStyle(1);
            return;
        }
    }
}

std::string CommandWord(const std::string& entry) {
    for (const CommandWordEntry& command : CommandWords)
        if (command.ShortForm != nullptr && entry == command.ShortForm) return command.Word;
    return entry;
}

bool RunCommand(const std::string& word) {
    const CommandWordEntry* command = FindCommandWord(word);
    if (command == nullptr) return false;
    command->Run();
    if (command->Beeps) Beep(CommandTone);
    Game.TurnHandedOver = command->HandsOver;
    if (!command->EndsTurn) Game.MoveDone = false;
    SetTextStyle(1);
    return true;
}

void HelpScreen() {
    SetTextStyle(1);
    ClearStrip(HelpPagesLeft);
    DrawHowToMovePage(14, 15);
    WaitOnHelpPage();
    DrawHowToMovePage(0, 0);
    SetColor(0);
    Draw(HitAnyKey);
    DrawCommandPage();
    WaitOnHelpPage();
    ClearStrip(MoveListLeft);
    SetColor(7);
    OutTextXY(EscHintX, EscHintY, " Press ESC for HELP");
    RedrawLevelLine();
}

}  // namespace zamu
