// The window's keys in the PC keyboard's two-read form: a character as its code, a key without
// a character as 0 and then its scan code.
#include <SDL.h>

#include "platform/platform_internal.h"
#include "platform/window_screen.h"

namespace zamu {

namespace {

struct ExtendedKey {
    SDL_Keycode Key;
    int ScanCode;
};

constexpr ExtendedKey ExtendedKeys[] = {
    {SDLK_UP, 72},     {SDLK_DOWN, 80},   {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},
    {SDLK_HOME, 71},   {SDLK_PAGEUP, 73}, {SDLK_END, 79},    {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82}, {SDLK_DELETE, 83}, {SDLK_F1, 59},     {SDLK_F2, 60},
    {SDLK_F3, 61},     {SDLK_F4, 62},     {SDLK_F5, 63},     {SDLK_F6, 64},
    {SDLK_F7, 65},     {SDLK_F8, 66},     {SDLK_F9, 67},     {SDLK_F10, 68},
};

// The keypad without Num Lock is the cursor block, as on the PC.
constexpr ExtendedKey KeypadCursorKeys[] = {
    {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_7, 71},
    {SDLK_KP_9, 73}, {SDLK_KP_1, 79}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

}  // namespace

// Enter, Esc, Backspace and Tab have codes but come without text input; printable characters
// arrive through text input (with Shift and the keyboard layout applied), so they give nothing here.
bool IsFullScreenToggle(int32_t sdlKeycode, uint16_t sdlModifiers) {
    if (sdlKeycode == SDLK_F11) return true;
    const bool enter = sdlKeycode == SDLK_RETURN || sdlKeycode == SDLK_KP_ENTER;
    return enter && (sdlModifiers & KMOD_ALT) != 0;
}

// The full-screen keys belong to the window and give no codes.
std::vector<int> WindowKeyCodes(int32_t sdlKeycode, uint16_t sdlModifiers) {
    if (IsFullScreenToggle(sdlKeycode, sdlModifiers)) return {};
    switch (sdlKeycode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {13};
        case SDLK_ESCAPE: return {27};
        case SDLK_BACKSPACE: return {8};
        case SDLK_TAB: return {9};
        default: break;
    }
    for (const ExtendedKey& key : ExtendedKeys)
        if (key.Key == sdlKeycode) return {0, key.ScanCode};
    if (!(sdlModifiers & KMOD_NUM)) {
        for (const ExtendedKey& key : KeypadCursorKeys)
            if (key.Key == sdlKeycode) return {0, key.ScanCode};
    }
    return {};
}

std::vector<int> WindowTextCodes(const char* utf8) {
    std::vector<int> codes;
    for (const char* at = utf8; *at; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte >= 32 && byte < 127) codes.push_back(byte);
    }
    return codes;
}

}  // namespace zamu
