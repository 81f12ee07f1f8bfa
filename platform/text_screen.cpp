// The console's text screen in the window, and the line editor of its prompt.
#include "platform/text_screen.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/surface.h"

namespace zamu {

namespace {

constexpr size_t LineLimit = 255;
constexpr char EscapeCharacter = '\x1b';

// The console writes the PC's colours as ANSI codes (blue and red swap places); this takes
// them back.
int PcColourOfAnsi(int code) {
    static constexpr int Colours[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (code >= 30 && code <= 37) return Colours[code - 30];
    if (code >= 90 && code <= 97) return Colours[code - 90] + 8;
    return -1;
}

}  // namespace

TextScreen::TextScreen() { Clear(); }

void TextScreen::Clear() {
    for (auto& row : Cells)
        for (TextCell& cell : row) cell = TextCell{' ', CurrentColour};
    Row = 0;
    Column = 0;
    ++ChangeCount;
}

void TextScreen::SetCursorShown(bool shown) {
    if (CursorShown == shown) return;
    CursorShown = shown;
    ++ChangeCount;
}

void TextScreen::NewLine() {
    Column = 0;
    if (++Row < TextRows) return;
    std::memmove(&Cells[0][0], &Cells[1][0], sizeof(TextCell) * TextColumns * (TextRows - 1));
    for (TextCell& cell : Cells[TextRows - 1]) cell = TextCell{' ', 7};
    Row = TextRows - 1;
}

void TextScreen::Put(char c) {
    if (c == '\n') {
        NewLine();
    } else if (c == '\r') {
        Column = 0;
    } else if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) {
        if (Column == TextColumns) NewLine();   // the line wraps when the next character comes
        Cells[Row][Column++] = TextCell{c, CurrentColour};
    }
}

// ESC [ parameters final: only what the console writes means something; the rest is dropped.
void TextScreen::Escape(char final) {
    const std::string parameters = EscapeText.substr(1, EscapeText.size() - 2);   // between '[' and the final
    if (final == 'J' && parameters == "2") {
        Clear();
    } else if (final == 'H' && parameters.empty()) {
        Row = 0;
        Column = 0;
    } else if (final == 'm') {
        int code = 0;
        for (char c : parameters + ";") {
            if (c >= '0' && c <= '9') {
                code = code * 10 + (c - '0');
                continue;
            }
            if (code == 0) CurrentColour = 7;
            else if (PcColourOfAnsi(code) >= 0) CurrentColour = static_cast<uint8_t>(PcColourOfAnsi(code));
            code = 0;
        }
    }
}

void TextScreen::Write(const std::string& text) {
    for (char c : text) {
        if (InEscape) {
            EscapeText += c;
            if (EscapeText.size() == 1 && c != '[') InEscape = false;
            else if (EscapeText.size() > 1 && (c < '0' || c > '9') && c != ';') {
                Escape(c);
                InEscape = false;
            } else if (EscapeText.size() > 16) {
                InEscape = false;
            }
        } else if (c == EscapeCharacter) {
            InEscape = true;
            EscapeText.clear();
        } else {
            Put(c);
        }
    }
    ++ChangeCount;
}

// At the start of a line the character before is the last of the line above (a long line wrapped).
void TextScreen::EraseBack() {
    if (Column == 0) {
        if (Row == 0) return;
        --Row;
        Column = TextColumns;
    }
    Cells[Row][--Column] = TextCell{' ', CurrentColour};
    ++ChangeCount;
}

void TextScreen::Render(uint8_t* pixels) const {
    std::memset(pixels, 0, static_cast<size_t>(TextPictureWidth) * TextPictureHeight);
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            const TextCell& cell = Cells[row][column];
            const uint8_t* glyph = FontGlyph(static_cast<unsigned char>(cell.Character));
            for (int y = 0; y < TextCellHeight; ++y) {
                const uint8_t bits = glyph[y / 2];
                uint8_t* out = pixels + (row * TextCellHeight + y) * TextPictureWidth + column * TextCellWidth;
                for (int x = 0; x < TextCellWidth; ++x)
                    if (bits & (0x80 >> x)) out[x] = cell.Colour;
            }
        }
    }
    // The cursor: an underline in the current colour at the foot of its cell.
    if (CursorShown && Column < TextColumns) {
        for (int y = TextCellHeight - 2; y < TextCellHeight; ++y)
            std::memset(pixels + (Row * TextCellHeight + y) * TextPictureWidth + Column * TextCellWidth,
                        CurrentColour, TextCellWidth);
    }
}

bool LineEditor::Key(int code) {
    if (Ended) return true;
    if (ScanCodeNext) {
        ScanCodeNext = false;
    } else if (code == 0) {
        ScanCodeNext = true;
    } else if (code == EnterKey) {
        Ended = true;
        Screen.Write("\n");
    } else if (code == 8) {
        if (!Text.empty()) {
            Text.pop_back();
            Screen.EraseBack();
        }
    } else if (code >= 32 && code < 127 && Text.size() < LineLimit) {
        Text += static_cast<char>(code);
        Screen.Write(std::string(1, static_cast<char>(code)));
    }
    return Ended;
}

}  // namespace zamu
