// What the program waits for at a key read, for a backend that offers keys of its own: the
// page's key bar shows the set-up's piece letters and answers only while the set-up asks for
// them, and takes the record file's name as a line.  The game sets it around its questions.
#pragma once

#include <cstdint>

namespace zamu {

enum class WaitKind : uint8_t {
    Play,            // the game's own keys (moves, command words), and everything not listed here
    RecordName,      // the console line with the record file's name
    GameOrSetup,     // "Game or Setup (G/s)"
    SetupPiece,      // the piece (or none) on the marked square
    SetupSide,       // who begins, B or W
    SetupProblem,    // a mate-in-X problem or not, Y or N
    MateDepth,       // the problem's depth: up, down, Enter
};

void SetWaitKind(WaitKind kind);
WaitKind CurrentWaitKind();

// Sets the wait kind for as long as it lives, then puts back the kind it found.
class WaitKindScope {
public:
    explicit WaitKindScope(WaitKind kind) : Previous(CurrentWaitKind()) { SetWaitKind(kind); }
    ~WaitKindScope() { SetWaitKind(Previous); }
    WaitKindScope(const WaitKindScope&) = delete;
    WaitKindScope& operator=(const WaitKindScope&) = delete;

private:
    WaitKind Previous;
};

}  // namespace zamu
