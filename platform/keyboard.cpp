// The keys and clicks that every backend shares: the one table of the game's keys, and what a
// click means and which picture pixel it names.
#include <cmath>

#include "platform/keyboard.h"
#include "platform/platform_state.h"
#include "platform/surface.h"

namespace zamu {

namespace {

// Turns keys, typed text and left clicks into the integer codes of one key stream. A single table
// serves lookups both from a key to its codes and from a web name to a key. Clicks depend on
// shared state: the meaning held in Plat decides what TranslateClick returns, and later whether
// DropStaleClicks discards the board clicks still queued.
struct GameKeyEntry {
    GameKey Key;
    const char* WebName;   // KeyboardEvent.key
    int Code;
    bool Extended;         // delivered as 0 and then Code (the PC scan code)
};

// Both lookups take the first matching row, so a key or name entered twice would hide its later
// row. None has no row, which is why it yields no codes.
constexpr GameKeyEntry GameKeys[] = {
    {GameKey::Enter, "Enter", EnterKey, false}, {GameKey::Escape, "Escape", EscKey, false},
    {GameKey::Backspace, "Backspace", 8, false}, {GameKey::Tab, "Tab", 9, false},
    {GameKey::Up, "ArrowUp", UpArrowKey, true}, {GameKey::Down, "ArrowDown", DownArrowKey, true},
    {GameKey::Left, "ArrowLeft", LeftArrowKey, true}, {GameKey::Right, "ArrowRight", RightArrowKey, true},
    {GameKey::Home, "Home", 71, true},         {GameKey::PageUp, "PageUp", 73, true},
    {GameKey::End, "End", 79, true},           {GameKey::PageDown, "PageDown", 81, true},
    {GameKey::Insert, "Insert", 82, true},     {GameKey::Delete, "Delete", 83, true},
    {GameKey::F1, "F1", 59, true},             {GameKey::F2, "F2", 60, true},
    {GameKey::F3, "F3", 61, true},             {GameKey::F4, "F4", 62, true},
    {GameKey::F5, "F5", 63, true},             {GameKey::F6, "F6", 64, true},
    {GameKey::F7, "F7", 65, true},             {GameKey::F8, "F8", 66, true},
    {GameKey::F9, "F9", 67, true},             {GameKey::F10, "F10", 68, true},
};

}  // namespace

std::vector<int> GameKeyCodes(GameKey key) {
    for (const GameKeyEntry& entry : GameKeys) {
        if (entry.Key != key) continue;
        // The leading 0 tells a scan code from a character: Up is 0, 72, while 72 alone is the
        // letter H.
        if (entry.Extended) return {0, entry.Code};
        return {entry.Code};
    }
    return {};
}

GameKey GameKeyOfWebName(const std::string& name) {
    for (const GameKeyEntry& entry : GameKeys)
        if (name == entry.WebName) return entry.Key;
    return GameKey::None;
}

std::vector<int> PrintableCodes(const std::string& utf8) {
    std::vector<int> codes;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Every byte of a multi-byte UTF-8 character is 128 or more, so such a character vanishes
        // whole instead of leaving stray codes.
        if (byte >= 32 && byte < 127) codes.push_back(byte);
    }
    return codes;
}

void SetClickMeaning(ClickMeaning meaning) { Plat.Clicks = meaning; }
ClickMeaning CurrentClickMeaning() { return Plat.Clicks; }

int TranslateClick(int x, int y) {
    // Must precede ClickCode, which packs row and column into one number: x = 640, y = 0 would
    // otherwise decode as pixel (0, 1).
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return -1;
    switch (Plat.Clicks) {
        case ClickMeaning::AnyKey: return ClickAnyKeyCode;
        case ClickMeaning::MoveEntry: return ClickCode(x, y);
        case ClickMeaning::Nothing: break;
    }
    return -1;
}

// The last shown pixel is clamped: an offset a rounding short of the far edge still names it.
int PicturePixelAt(double offset, double shownExtent, int pictureExtent) {
    // The negated comparisons also reject NaN, which a plain offset < 0 would let through to the
    // integer cast.
    if (!(shownExtent > 0) || !(offset >= 0) || offset >= shownExtent) return -1;
    // With 640 pixels shown 1280 wide, offset 1279 gives 639.5 and so pixel 639.
    const int pixel = static_cast<int>(std::floor(offset * pictureExtent / shownExtent));
    return pixel < pictureExtent ? pixel : pictureExtent - 1;
}

void DropStaleClicks(std::deque<int>& keys) {
    // During a move entry queued clicks are still wanted. Otherwise removal stops at the first
    // real key, so clicks behind it stay until a call finds them in front. An any-key click is
    // queued as 32, below ClickCodeBase, and is kept.
    if (CurrentClickMeaning() == ClickMeaning::MoveEntry) return;
    while (!keys.empty() && IsClickCode(keys.front())) keys.pop_front();
}

}  // namespace zamu
