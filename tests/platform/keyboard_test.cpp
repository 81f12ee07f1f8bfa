// The keys and the click pixels that the window and the page share: the same key gives the same
// codes in both, and a point of the shown picture names the same picture pixel in both.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/web/page_input.h"
#include "platform/window/window_screen.h"

namespace zamu {
namespace {

struct SharedKeyCase {
    SDL_Keycode WindowKey;
    const char* PageKey;
    std::vector<int> Codes;
};

TEST(SharedKeys, EveryKeyGivesTheSameCodesInTheWindowAndOnThePage) {
    const SharedKeyCase cases[] = {
        {SDLK_RETURN, "Enter", {13}},        {SDLK_ESCAPE, "Escape", {27}},
        {SDLK_BACKSPACE, "Backspace", {8}},  {SDLK_TAB, "Tab", {9}},
        {SDLK_UP, "ArrowUp", {0, 72}},       {SDLK_DOWN, "ArrowDown", {0, 80}},
        {SDLK_LEFT, "ArrowLeft", {0, 75}},   {SDLK_RIGHT, "ArrowRight", {0, 77}},
        {SDLK_HOME, "Home", {0, 71}},        {SDLK_PAGEUP, "PageUp", {0, 73}},
        {SDLK_END, "End", {0, 79}},          {SDLK_PAGEDOWN, "PageDown", {0, 81}},
        {SDLK_INSERT, "Insert", {0, 82}},    {SDLK_DELETE, "Delete", {0, 83}},
        {SDLK_F1, "F1", {0, 59}},            {SDLK_F2, "F2", {0, 60}},
        {SDLK_F3, "F3", {0, 61}},            {SDLK_F4, "F4", {0, 62}},
        {SDLK_F5, "F5", {0, 63}},            {SDLK_F6, "F6", {0, 64}},
        {SDLK_F7, "F7", {0, 65}},            {SDLK_F8, "F8", {0, 66}},
        {SDLK_F9, "F9", {0, 67}},            {SDLK_F10, "F10", {0, 68}},
        // Keys the game does not take, in neither.
        {SDLK_F11, "F11", {}},               {SDLK_F12, "F12", {}},
        {SDLK_LSHIFT, "Shift", {}},          {SDLK_LCTRL, "Control", {}},
    };
    for (const SharedKeyCase& c : cases) {
        SCOPED_TRACE(c.PageKey);
        EXPECT_EQ(WindowKeyCodes(c.WindowKey, KMOD_NONE), c.Codes);
        EXPECT_EQ(PageKeyCodes(c.PageKey, 0), c.Codes);
    }
    // Typed characters: the window's text input and the page's one-character key names.
    for (const char* text : {"e", "E", " ", "+", "~", "\xc3\xa4", "\x7f"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(WindowTextCodes(text), PageKeyCodes(text, 0));
    }
}

struct ClickPixelCase {
    double Offset, Shown;
    int Picture;
    int Expected;   // -1: outside the picture
};

// The same point of the shown picture, in window pixels and in the page's CSS pixels.
TEST(SharedClicks, APointOfTheShownPictureNamesTheSamePixelInTheWindowAndOnThePage) {
    const ClickPixelCase cases[] = {
        {0, 640, 640, 0},        {639, 640, 640, 639},    {1, 1280, 640, 0},
        {2, 1280, 640, 1},       {1279, 1280, 640, 639},  {300, 600, 480, 240},   // shown smaller
        {-1, 640, 640, -1},      {640, 640, 640, -1},     {10, 0, 640, -1},       // beside it, not laid out
    };
    for (const ClickPixelCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Offset << " of " << c.Shown);
        EXPECT_EQ(PicturePixelAt(c.Offset, c.Shown, c.Picture), c.Expected);
        // The window: the picture shown at (40, 30) with that width and height.
        const int shown = static_cast<int>(c.Shown);
        const Viewport view{40, 30, shown, shown};
        int x = -1, y = -1;
        const bool inside = WindowToPicture(view, c.Picture, c.Picture, 40 + static_cast<int>(c.Offset),
                                            30 + static_cast<int>(c.Offset), x, y);
        EXPECT_EQ(inside, c.Expected >= 0);
        if (inside) {
            EXPECT_EQ(x, c.Expected);
        }
    }
    // The page's fractions of a CSS pixel: the pixel under the point, the last one at the edge.
    EXPECT_EQ(PicturePixelAt(1.9, 1280, 640), 0);
    EXPECT_EQ(PicturePixelAt(639.9, 640, 640), 639);
    EXPECT_EQ(PicturePixelAt(1279.5, 1280, 640), 639);
    EXPECT_EQ(PicturePixelAt(-0.5, 640, 640), -1);
}

// Both backends send a click on the board through TranslateClick at the pixel under it.
TEST(SharedClicks, TheWindowAndThePageSendTheSameCodeForTheSameSquare) {
    SetClickMeaning(ClickMeaning::MoveEntry);
    const Viewport view = FitPicture(640, 480, 1920, 1080);   // twice, centred
    for (int file = 1; file <= 8; ++file) {
        const int px = BoardCellCentreX(file), py = BoardCellCentreY(file);
        int wx = 0, wy = 0;
        ASSERT_TRUE(WindowToPicture(view, 640, 480, view.X + 2 * px + 1, view.Y + 2 * py + 1, wx, wy));
        EXPECT_EQ(TranslateClick(wx, wy), PageClickCode(2 * px + 1.5, 2 * py + 1.5, 1280, 960));
        EXPECT_EQ(TranslateClick(wx, wy), ClickCode(px, py));
    }
    ResetPlatformState();
}

}  // namespace
}  // namespace zamu
