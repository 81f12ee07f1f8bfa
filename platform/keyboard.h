// The keyboard and the mouse as the program reads them: keys in the PC keyboard's two-read form
// (a character as its code, a key without a character as 0 and then its scan code), and left
// clicks delivered through the same key stream.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace zamu {

// Key codes of the keyboard.
constexpr int EnterKey = 13;
constexpr int EscKey = 27;
// The scan codes of the four arrow keys, as the keyboard gives them after the extended-key 0.
constexpr int UpArrowKey = 72;
constexpr int DownArrowKey = 80;
constexpr int LeftArrowKey = 75;
constexpr int RightArrowKey = 77;

// After a UserQuit has been thrown once, these no longer wait: KeyPressed is false, ReadKey
// gives Enter at once, so the closing report can run.
bool KeyPressed();
void WaitForKey();
int ReadKey();
void EndIfKeysExhausted();

// The keys without a printable character that the game takes, by names of no backend: every
// backend turns its own key into one of these and takes the codes from GameKeyCodes.
enum class GameKey : uint8_t {
    None, Enter, Escape, Backspace, Tab,
    Up, Down, Left, Right, Home, PageUp, End, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};
// The codes the keyboard delivers for the key: one ({13}) or two ({0, 72}); none for None.
std::vector<int> GameKeyCodes(GameKey key);
// The key of that name as the web names keys (KeyboardEvent.key: "ArrowUp", "Enter", "F1");
// None for any other name.
GameKey GameKeyOfWebName(const std::string& name);
// The codes of typed text (UTF-8): the printable ASCII characters; others are dropped.
std::vector<int> PrintableCodes(const std::string& utf8);

// Mouse.  A left click reaches the program through the key stream of its backend, translated
// when the backend receives it by what the program says its waits are: at a "press any key"
// wait a click is a key press (ClickAnyKeyCode); at the move entry it is a click code that
// carries the picture pixel, so the entry can find the square; elsewhere it is dropped.
enum class ClickMeaning : uint8_t { Nothing, AnyKey, MoveEntry };
void SetClickMeaning(ClickMeaning meaning);
ClickMeaning CurrentClickMeaning();

constexpr int ClickAnyKeyCode = 32;      // the key a click stands for at a "press any key" wait
constexpr int ClickCodeBase = 0x10000;   // above every key code
constexpr int ClickCode(int x, int y) { return ClickCodeBase + y * ScreenWidth + x; }
constexpr bool IsClickCode(int code) { return code >= ClickCodeBase; }
constexpr int ClickCodeX(int code) { return (code - ClickCodeBase) % ScreenWidth; }
constexpr int ClickCodeY(int code) { return (code - ClickCodeBase) / ScreenWidth; }

// What a backend queues for a left click at picture pixel (x, y): -1 for nothing, else the
// code to deliver as the next key.
int TranslateClick(int x, int y);

// The picture pixel under a point of the picture as it is shown: offset from the shown
// picture's left (top) edge, over its shown width (height) and the picture's own, in the same
// units (window pixels, or the page's CSS pixels).  -1 outside the picture.  The window and the
// page both find clicked pixels with it, so a square is hit alike at every scale.
int PicturePixelAt(double offset, double shownExtent, int pictureExtent);

// A board click left over from a move entry that has ended (clicked once too often) means
// nothing to whoever reads keys next: a backend drops such clicks at the front of its queue
// before a key test or a wait.
void DropStaleClicks(std::deque<int>& keys);

// Sets what a click means for as long as it lives (a wait of the program), then puts back the
// meaning it found.
class ClickMeaningScope {
public:
    explicit ClickMeaningScope(ClickMeaning meaning) : Previous(CurrentClickMeaning()) { SetClickMeaning(meaning); }
    ~ClickMeaningScope() { SetClickMeaning(Previous); }
    ClickMeaningScope(const ClickMeaningScope&) = delete;
    ClickMeaningScope& operator=(const ClickMeaningScope&) = delete;

private:
    ClickMeaning Previous;
};

// The board's cells on the picture: 55 pixels square, file 1 (a) at the left, rank 8 at the top.
// The board display draws them here, and the key script's {click e2} aims at their centres.
constexpr int BoardCellSize = 55;
constexpr int BoardCellLeft(int file) { return 55 * file - 52; }
constexpr int BoardCellTop(int rank) { return 443 - 55 * rank; }
constexpr int BoardCellCentreX(int file) { return BoardCellLeft(file) + BoardCellSize / 2; }
constexpr int BoardCellCentreY(int rank) { return BoardCellTop(rank) + BoardCellSize / 2; }

}  // namespace zamu
