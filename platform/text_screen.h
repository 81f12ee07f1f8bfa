// The PC's 80x25 text screen, for the console shown in the window: characters in the console's
// colours on black, written with the same ANSI codes the terminal gets, scrolled at the bottom,
// and drawn as a 640x400 picture of 8x16 cells (the 8x8 font, each row doubled).
#pragma once

#include <cstdint>
#include <string>

#include "platform/surface.h"

namespace zamu {

constexpr int TextColumns = 80;
constexpr int TextRows = 25;
constexpr int TextCellWidth = 8;
constexpr int TextCellHeight = 16;
constexpr int TextPictureWidth = TextColumns * TextCellWidth;    // 640
constexpr int TextPictureHeight = TextRows * TextCellHeight;     // 400

struct TextCell {
    char Character = ' ';
    uint8_t Colour = 7;
};

class TextScreen {
public:
    TextScreen();

    // Text with line ends and the console's escape codes: ESC[2J clears, ESC[H homes the
    // cursor, ESC[Nm sets the colour (30..37 and 90..97 as the console writes them, 0 grey).
    void Write(const std::string& text);
    void Clear();
    // Erases the character before the cursor on its line (the line editor's Backspace).
    void EraseBack();
    void SetCursorShown(bool shown);

    const TextCell& Cell(int row, int column) const { return Cells[row][column]; }
    int CursorRow() const { return Row; }
    int CursorColumn() const { return Column; }
    int Colour() const { return CurrentColour; }
    uint32_t Changes() const { return ChangeCount; }

    // The screen as TextPictureWidth x TextPictureHeight palette indices.
    void Render(uint8_t* pixels) const;

private:
    void Put(char c);
    void NewLine();
    void Escape(char final);

    TextCell Cells[TextRows][TextColumns];
    int Row = 0, Column = 0;
    uint8_t CurrentColour = 7;
    bool CursorShown = false;
    uint32_t ChangeCount = 0;
    std::string EscapeText;   // an escape sequence begun and not yet ended (it may span writes)
    bool InEscape = false;
};

// One console line typed into the text screen: printable keys are echoed, Backspace takes the
// last one back, Enter ends the line; keys without a character (0 and a scan code) are dropped.
class LineEditor {
public:
    explicit LineEditor(TextScreen& screen) : Screen(screen) {}
    // One key code; true once the line has ended.
    bool Key(int code);
    bool Done() const { return Ended; }
    const std::string& Line() const { return Text; }

private:
    TextScreen& Screen;
    std::string Text;
    bool Ended = false;
    bool ScanCodeNext = false;
};

}  // namespace zamu
