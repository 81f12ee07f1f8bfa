// The window's keys in the PC keyboard's two-read form: each SDL key the game takes is one of
// the game's keys, whose codes the table every backend shares gives.
#include <SDL.h>

#include "platform/keyboard.h"
#include "platform/window/window_screen.h"

namespace zamu {

namespace {

struct WindowKey {
    SDL_Keycode Key;
    GameKey Game;
};

constexpr WindowKey WindowKeys[] = {
    {SDLK_RETURN, GameKey::Enter},   {SDLK_KP_ENTER, GameKey::Enter}, {SDLK_ESCAPE, GameKey::Escape},
    {SDLK_BACKSPACE, GameKey::Backspace}, {SDLK_TAB, GameKey::Tab},
    {SDLK_UP, GameKey::Up},          {SDLK_DOWN, GameKey::Down},      {SDLK_LEFT, GameKey::Left},
    {SDLK_RIGHT, GameKey::Right},    {SDLK_HOME, GameKey::Home},      {SDLK_PAGEUP, GameKey::PageUp},
    {SDLK_END, GameKey::End},        {SDLK_PAGEDOWN, GameKey::PageDown}, {SDLK_INSERT, GameKey::Insert},
    {SDLK_DELETE, GameKey::Delete},  {SDLK_F1, GameKey::F1},          {SDLK_F2, GameKey::F2},
    {SDLK_F3, GameKey::F3},          {SDLK_F4, GameKey::F4},          {SDLK_F5, GameKey::F5},
    {SDLK_F6, GameKey::F6},          {SDLK_F7, GameKey::F7},          {SDLK_F8, GameKey::F8},
    {SDLK_F9, GameKey::F9},          {SDLK_F10, GameKey::F10},
};

// The keypad without Num Lock is the cursor block, as on the PC.
constexpr WindowKey KeypadCursorKeys[] = {
    {SDLK_KP_8, GameKey::Up},   {SDLK_KP_2, GameKey::Down},     {SDLK_KP_4, GameKey::Left},
    {SDLK_KP_6, GameKey::Right}, {SDLK_KP_7, GameKey::Home},    {SDLK_KP_9, GameKey::PageUp},
    {SDLK_KP_1, GameKey::End},  {SDLK_KP_3, GameKey::PageDown}, {SDLK_KP_0, GameKey::Insert},
    {SDLK_KP_PERIOD, GameKey::Delete},
};

GameKey GameKeyOf(int32_t sdlKeycode, uint16_t sdlModifiers) {
    for (const WindowKey& key : WindowKeys)
        if (key.Key == sdlKeycode) return key.Game;
    if (!(sdlModifiers & KMOD_NUM)) {
        for (const WindowKey& key : KeypadCursorKeys)
            if (key.Key == sdlKeycode) return key.Game;
    }
    return GameKey::None;
}

}  // namespace

bool IsFullScreenToggle(int32_t sdlKeycode, uint16_t sdlModifiers) {
    if (sdlKeycode == SDLK_F11) return true;
    const bool enter = sdlKeycode == SDLK_RETURN || sdlKeycode == SDLK_KP_ENTER;
    return enter && (sdlModifiers & KMOD_ALT) != 0;
}

// Enter, Esc, Backspace and Tab have codes but come without text input; printable characters
// arrive through text input (with Shift and the keyboard layout applied), so they give nothing
// here.  The full-screen keys belong to the window and give no codes.
std::vector<int> WindowKeyCodes(int32_t sdlKeycode, uint16_t sdlModifiers) {
    if (IsFullScreenToggle(sdlKeycode, sdlModifiers)) return {};
    return GameKeyCodes(GameKeyOf(sdlKeycode, sdlModifiers));
}

std::vector<int> WindowTextCodes(const char* utf8) { return PrintableCodes(utf8); }

}  // namespace zamu
