// The console's text screen in the window: writing, the console's colour and clearing codes,
// wrapping and scrolling, the picture it draws, and the line editor of the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace zamu {
namespace {

std::string RowText(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 0; column < TextColumns; ++column) text += screen.Cell(row, column).Character;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(TextScreen, WritesLinesInTheConsoleColours) {
    TextScreen screen;
    // As the welcome writes it: clear, two empty lines, light blue, cyan.
    screen.Write("\x1b[2J\x1b[H\n\n\x1b[94m  WELCOME\n\x1b[36mnext");
    EXPECT_EQ(RowText(screen, 2), "  WELCOME");
    EXPECT_EQ(screen.Cell(2, 2).Colour, LightBlue);
    EXPECT_EQ(RowText(screen, 3), "next");
    EXPECT_EQ(screen.Cell(3, 0).Colour, Cyan);
    EXPECT_EQ(screen.CursorRow(), 3);
    EXPECT_EQ(screen.CursorColumn(), 4);

    // Every colour the console can write comes back as itself.
    const int ansi[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    for (int colour = 0; colour < 16; ++colour) {
        screen.Write("\x1b[" + std::to_string(ansi[colour]) + "m");
        EXPECT_EQ(screen.Colour(), colour);
    }
    screen.Write("\x1b[0m");
    EXPECT_EQ(screen.Colour(), LightGrey);

    // An escape split across two writes still counts; clearing empties the screen and homes.
    screen.Write("\x1b[");
    screen.Write("2J\x1b[H");
    EXPECT_EQ(RowText(screen, 2), "");
    EXPECT_EQ(screen.CursorRow(), 0);
    EXPECT_EQ(screen.CursorColumn(), 0);
}

TEST(TextScreen, LongLinesWrapAndTheBottomScrolls) {
    TextScreen screen;
    screen.Write(std::string(80, 'a'));
    EXPECT_EQ(screen.CursorRow(), 0);   // the wrap waits for the next character
    screen.Write("b");
    EXPECT_EQ(RowText(screen, 1), "b");
    for (int i = 2; i < 30; ++i) screen.Write("\nline " + std::to_string(i));
    EXPECT_EQ(screen.CursorRow(), TextRows - 1);
    EXPECT_EQ(RowText(screen, TextRows - 1), "line 29");
    EXPECT_EQ(RowText(screen, 0), "line 5");
}

TEST(TextScreen, DrawsEachCharacterAsItsFontRowsDoubled) {
    TextScreen screen;
    screen.Write("\x1b[93mA");
    std::vector<uint8_t> picture(TextPictureWidth * TextPictureHeight, 99);
    screen.Render(picture.data());
    const uint8_t* glyph = FontGlyph('A');
    for (int y = 0; y < TextCellHeight; ++y)
        for (int x = 0; x < TextCellWidth; ++x)
            EXPECT_EQ(picture[y * TextPictureWidth + x], (glyph[y / 2] & (0x80 >> x)) ? Yellow : Black) << x << "," << y;
    for (uint8_t pixel : std::vector<uint8_t>(picture.begin() + TextCellWidth, picture.begin() + TextPictureWidth))
        EXPECT_EQ(pixel, Black);

    // The prompt's cursor is an underline at the foot of the next cell.
    const uint32_t before = screen.Changes();
    screen.SetCursorShown(true);
    EXPECT_NE(screen.Changes(), before);
    screen.Render(picture.data());
    EXPECT_EQ(picture[(TextCellHeight - 1) * TextPictureWidth + TextCellWidth], Yellow);
}

struct EditCase {
    std::vector<int> Keys;
    std::string Line;
    bool Ended;
    std::string Shown;   // the row as the screen shows it
};

TEST(LineEditor, TakesTypedKeysAndBackspaceUntilEnter) {
    const EditCase cases[] = {
        {{'r', 'e', 'c', 13}, "rec", true, ">rec"},
        {{'r', 'x', 8, 'e', 13}, "re", true, ">re"},
        {{8, 8, 'a'}, "a", false, ">a"},                     // Backspace on nothing takes nothing
        {{0, 72, 'a', 0, 75, 13}, "a", true, ">a"},          // arrow keys give nothing
        {{'a', 13, 'b'}, "a", true, ">a"},                   // after Enter nothing more
        {{ClickCode(10, 10), 'z', 13}, "z", true, ">z"},     // nor does a click
    };
    for (const EditCase& c : cases) {
        TextScreen screen;
        screen.Write(">");
        LineEditor editor(screen);
        bool ended = false;
        for (int key : c.Keys) ended = editor.Key(key);
        EXPECT_EQ(editor.Line(), c.Line);
        EXPECT_EQ(ended, c.Ended);
        EXPECT_EQ(RowText(screen, 0), c.Shown);
    }
}

TEST(LineEditor, KeepsAtMost255CharactersAndErasesBackOverAWrap) {
    TextScreen screen;
    screen.Write(std::string(70, '-'));
    LineEditor editor(screen);
    for (int i = 0; i < 300; ++i) editor.Key('a' + i % 26);
    EXPECT_EQ(editor.Line().size(), 255u);
    for (int i = 0; i < 250; ++i) editor.Key(8);
    EXPECT_EQ(editor.Line(), "abcde");
    EXPECT_EQ(RowText(screen, 0), std::string(70, '-') + "abcde");
    EXPECT_EQ(RowText(screen, 1), "");
    EXPECT_EQ(screen.CursorRow(), 0);
    EXPECT_EQ(screen.CursorColumn(), 75);
}

}  // namespace
}  // namespace zamu
