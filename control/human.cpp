// The human's turn: one entry, typed or built with the cursor, is a command word or a move.
#include "control/human.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "control/apply.h"
#include "control/gamelog.h"
#include "control/program.h"
#include "display/board.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "rules/position.h"
#include "rules/settings.h"

namespace zamu {

namespace {

constexpr int CommandTone = 300;
constexpr double MaxLevel = 72000.0;
// "+" and "-" step by 5 above this and by 1 below; 14.8 rather than 15 so that 15 steps by 5.
constexpr double FineLevelLimit = 14.8;

constexpr int EntryX = 330, EntryY = 455;
constexpr int PromptX = 290, PromptY = 455;

// The entries that end at once, without a fourth character or Enter.
bool IsShortCommand(const std::string& entry) {
    for (const char* word : {"+", "-", "?", "sp", "an", "en", "*", "/"})
        if (entry == word) return true;
    return false;
}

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
    case 72: if (sq < 90) sq += 10; break;
    case 80: if (sq > 30) sq -= 10; break;
    case 75: if (sq % 10 > 2) sq -= 1; break;
    case 77: if (sq % 10 < 9) sq += 1; break;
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

bool IsListedMove(Square from, Square to) {
    bool found = false;
    const PlyMoveList& list = Pos.MoveList[1];
    for (int i = 1; i <= list.Count; ++i)
        if (list.Moves[i].From == from && list.Moves[i].To == to) found = true;
    return found;
}

void ChangeLevel(double delta) {
    Game.Level = std::clamp(Game.Level + delta, 0.0, MaxLevel);
    RedrawLevelLine();
}

double LevelStep() {
    return Game.Level > FineLevelLimit ? 5.0 : 1.0;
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
void DrawToggleLines() {
    OutTextXY(465, 260, Game.SoundOn ? "beep = sound off" : "beep = sound on");
    OutTextXY(465, 290, Game.RandomChess ? "rand = random off" : "rand = random chess!");
    OutTextXY(465, 320, Game.TwoPlayer ? "mode = human v. comp" : "mode = 2 players");
    OutTextXY(465, 350, Game.BookOn ? "book = book off" : "book = book on");
    OutTextXY(465, 380, Game.Varying ? "vary = varying off" : "vary = varying on");
    OutTextXY(465, 230, Game.Auto232 ? "a232 = Auto232 off" : "a232 = Auto232 on");
}

void DrawCommandPage() {
    SetColor(7);
    for (const HelpLine& line : CommandLines) Draw(line);
    DrawToggleLines();
    SetColor(15);
    OutTextXY(465, 51, "  C O M M A N D S:");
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
    if (entry == "sp") return "move";
    if (entry == "an") return "game";
    if (entry == "en") return "exit";
    if (entry == "?") return "help";
    return entry;
}

bool RunCommand(const std::string& word) {
    bool beep = true;
    // In two-player mode the turn stays with the same player after a setting or the help;
    // the words that hand the side to the computer or change the mode rely on the game
    // loop's switch of HumanSide, and so do "exit" and "game", which count as a turn made.
    bool handsOver = false;
    if (word == "move") {
        if (!Game.TwoPlayer) Game.HumanSide = !Game.HumanSide;
        Game.TwoPlayer = false;
        handsOver = true;
    } else if (word == "+") {
        ChangeLevel(LevelStep());
        beep = false;
    } else if (word == "*") {
        ChangeLevel(100.0);
        beep = false;
    } else if (word == "-") {
        ChangeLevel(-LevelStep());
        beep = false;
    } else if (word == "/") {
        ChangeLevel(-100.0);
        beep = false;
    } else if (word == "exit") {
        Game.QuitRequested = true;
        Game.TurnHandedOver = true;
        SetTextStyle(1);
        return true;   // the turn counts as made, so the loop ends
    } else if (word == "game") {
        Game.GameOver = true;
        Game.TurnHandedOver = true;
        SetTextStyle(1);
        return true;
    } else if (word == "auto") {
        if (Game.TwoPlayer) Game.HumanSide = !Game.HumanSide;
        Game.Autoplay = true;
        Game.TwoPlayer = false;
        handsOver = true;
    } else if (word == "mode") {
        Game.TwoPlayer = !Game.TwoPlayer;
        handsOver = true;
    } else if (word == "beep") {
        Game.SoundOn = !Game.SoundOn;   // Beep sounds only when it is now on
    } else if (word == "vary") {
        Game.Varying = !Game.Varying;
    } else if (word == "book") {
        Game.BookOn = !Game.BookOn;
        if (Game.BookOn) Game.InBook = true;
    } else if (word == "rand") {
        Game.RandomChess = !Game.RandomChess;
        Game.InBook = !Game.RandomChess;
    } else if (word == "a232") {
        Game.Auto232 = !Game.Auto232;
        RedrawLevelLine();
    } else if (word == "back") {
        TakeBack();   // the turn stays with the human
    } else if (word == "help") {
        HelpScreen();
        beep = false;
    } else {
        return false;
    }
    if (beep) Beep(CommandTone);
    Game.TurnHandedOver = handsOver;
    Game.MoveDone = false;
    SetTextStyle(1);
    return true;
}

void HelpScreen() {
    SetTextStyle(1);
    ClearStrip(450);
    DrawHowToMovePage(14, 15);
    WaitOnHelpPage();
    DrawHowToMovePage(0, 0);
    SetColor(0);
    Draw(HitAnyKey);
    DrawCommandPage();
    WaitOnHelpPage();
    ClearStrip(455);
    SetColor(7);
    OutTextXY(462, 425, " Press ESC for HELP");
    RedrawLevelLine();
}

}  // namespace zamu
