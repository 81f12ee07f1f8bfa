// The window's keys in the two-read form, and the window backend on SDL's dummy video driver.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/surface.h"
#include "platform/window/window_screen.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// One press and the exact codes it must give. An empty Codes means the game gets nothing from that
// press.
struct KeyCase {
    SDL_Keycode Key;
    uint16_t Modifiers;
    std::vector<int> Codes;
};

TEST(WindowKeys, KeysWithoutACharacterGiveZeroAndTheirScanCode) {
    // Keypad 8 shows why modifiers matter: without Num Lock it is the up arrow and gives 0 then
    // 72, with Num Lock it gives nothing here, because the digit arrives as a text event. Letters
    // give nothing for the same reason; a code here as well would enter them twice.
    const KeyCase cases[] = {
        {SDLK_RETURN, 0, {13}},        {SDLK_KP_ENTER, 0, {13}},     {SDLK_ESCAPE, 0, {27}},
        {SDLK_BACKSPACE, 0, {8}},      {SDLK_TAB, 0, {9}},           {SDLK_UP, 0, {0, 72}},
        {SDLK_DOWN, 0, {0, 80}},       {SDLK_LEFT, 0, {0, 75}},      {SDLK_RIGHT, KMOD_SHIFT, {0, 77}},
        {SDLK_F1, 0, {0, 59}},         {SDLK_F10, 0, {0, 68}},       {SDLK_HOME, 0, {0, 71}},
        {SDLK_PAGEUP, 0, {0, 73}},     {SDLK_END, 0, {0, 79}},       {SDLK_PAGEDOWN, 0, {0, 81}},
        {SDLK_INSERT, 0, {0, 82}},     {SDLK_DELETE, 0, {0, 83}},    {SDLK_KP_8, 0, {0, 72}},
        {SDLK_KP_8, KMOD_NUM, {}},     {SDLK_a, 0, {}},              {SDLK_a, KMOD_SHIFT, {}},
        {SDLK_LSHIFT, KMOD_SHIFT, {}}, {SDLK_F11, 0, {}},         {SDLK_F11, KMOD_SHIFT, {}},
        {SDLK_RETURN, KMOD_LALT, {}},  {SDLK_KP_ENTER, KMOD_RALT, {}}, {SDLK_RETURN, KMOD_CTRL, {13}},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(WindowKeyCodes(c.Key, c.Modifiers), c.Codes) << SDL_GetKeyName(c.Key);
}

// The full-screen keys are the window's: they give the game nothing (above) and toggle.
TEST(WindowKeys, F11AndAltEnterSwitchFullScreen) {
    EXPECT_TRUE(IsFullScreenToggle(SDLK_F11, 0));
    EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    // Num Lock sets a bit in the modifiers too, so the Alt test has to look at the Alt bits alone
    // and not compare the whole value.
    EXPECT_TRUE(IsFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
    EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, 0));
    EXPECT_FALSE(IsFullScreenToggle(SDLK_F10, 0));
}

TEST(WindowKeys, TypedTextGivesItsPrintableCharacters) {
    EXPECT_EQ(WindowTextCodes("e"), std::vector<int>{'e'});
    EXPECT_EQ(WindowTextCodes("E+?"), (std::vector<int>{'E', '+', '?'}));
    // The letter is two bytes in UTF-8, both above 127, and neither may slip through as a code of
    // its own.
    EXPECT_EQ(WindowTextCodes("\xc3\xa4"), std::vector<int>{});   // a letter outside ASCII
    EXPECT_EQ(WindowTextCodes(""), std::vector<int>{});
}

// SDL's dummy video driver opens windows that nobody sees, so the backend's own event handling
// can be driven by pushed events.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver names when it starts video and audio, so both must be set before
        // the display is opened below.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        testing::InstallFakeBackend();
        BackendSettings settings;
        settings.Scale = 1;
        Window = MakeWindowBackend(settings);
        std::string reason;
        // A failed open skips the test body, but TearDown still runs and puts the environment
        // back.
        ASSERT_TRUE(Window->OpenDisplay(reason)) << reason;
    }
    void TearDown() override {
        if (Window) Window->CloseDisplay();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        ResetPlatformState();
    }

    static void PushKey(SDL_Keycode key, uint16_t modifiers = 0) {
        // Zeroed, so the repeat field is 0 and the press counts as a new one, not a held key. SDL
        // copies the event into its queue, so a local is enough.
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    static void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array; longer text is cut to fit and still ends in a
        // zero.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Backend> Window;
};

TEST_F(WindowBackendTest, KeysArriveInTheOrderTyped) {
    PushText("e");
    PushKey(SDLK_UP);
    PushKey(SDLK_RETURN);
    // Waiting takes no key away: 'e' is still there for the first read. The three events then give
    // four reads, as the arrow takes two.
    Window->WaitForKey();
    EXPECT_TRUE(Window->KeyPressed());
    EXPECT_EQ(Window->ReadKey(), 'e');
    EXPECT_EQ(Window->ReadKey(), 0);
    EXPECT_EQ(Window->ReadKey(), 72);
    EXPECT_EQ(Window->ReadKey(), 13);
    EXPECT_FALSE(Window->KeyPressed());
}

TEST_F(WindowBackendTest, ClosingTheWindowRequestsTheQuit) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // No key was pushed; the quit itself makes the read return Enter's code, so a caller blocked
    // on a key gets out.
    EXPECT_EQ(Window->ReadKey(), 13);   // the wait ends
    EXPECT_TRUE(QuitPending());
}

TEST_F(WindowBackendTest, WaitStepsAndTonesWorkWithoutARealDevice) {
    // Drawing first gives the wait step a changed picture to show. The calls pass by returning,
    // and none of them may leave a key behind.
    SetColor(14);
    Circle(320, 240, 30);
    Window->IdleStep();
    Window->Sound(700);
    Window->IdleStep();
    Window->NoSound();
    EXPECT_FALSE(Window->KeyPressed());
}

}  // namespace
}  // namespace zamu
