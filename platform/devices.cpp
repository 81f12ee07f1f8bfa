// Console, keyboard, speaker and the clock's waits as the program calls them, over the
// installed backend, with the quit rule: a pending quit is thrown once as UserQuit from the
// next key test, key read, line read or wait, and from then on nothing waits any more.
#include <algorithm>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/keyboard.h"
#include "platform/platform_state.h"

namespace zamu {

namespace {

// True when the quit has already been thrown (the caller returns at once without waiting);
// throws UserQuit when a quit is pending and has not been thrown yet.
bool QuitTaken() {
    if (Plat.QuitThrown) return true;
    if (QuitPending()) {
        Plat.QuitThrown = true;
        throw UserQuit{};
    }
    return false;
}

// The ANSI colour of a console colour: 0..7 the normal ones in the PC's order (blue and red
// swap places against ANSI's), 8..15 their bright forms.
int AnsiColorCode(int color) {
    static constexpr int NormalColors[8] = {30, 34, 32, 36, 31, 35, 33, 37};
    const int index = color & 0x0F;
    return index < 8 ? NormalColors[index] : NormalColors[index - 8] + 60;
}

}  // namespace

void ConsoleClear() {
    if (Platform().ConsoleIsTerminal()) Platform().ConsoleWrite("\x1b[2J\x1b[H");
}

void ConsoleColor(int color) {
    if (Platform().ConsoleIsTerminal())
        Platform().ConsoleWrite("\x1b[" + std::to_string(AnsiColorCode(color)) + "m");
}

void ConsoleWrite(const std::string& text) { Platform().ConsoleWrite(text); }

void ConsoleWriteLine(const std::string& text) { Platform().ConsoleWrite(text + "\n"); }

std::string ConsoleReadLine() {
    Plat.ConsoleLineTooLong = false;
    if (QuitTaken()) return "";
    std::string line = Platform().ConsoleReadLine();
    if (QuitTaken()) return "";
    if (line.size() > 255) {
        Plat.ConsoleLineTooLong = true;
        line.resize(255);
    }
    return line;
}

bool ConsoleLineWasCut() { return Plat.ConsoleLineTooLong; }

// The last key of the closing report: a quit at that point simply lets the program end.
void ConsoleReadKey() {
    if (Plat.QuitThrown || QuitPending()) return;
    Platform().ConsoleReadKey();
}

bool KeyPressed() {
    if (QuitTaken()) return false;
    const bool waiting = Platform().KeyPressed();
    if (QuitTaken()) return false;
    return waiting;
}

void WaitForKey() {
    if (QuitTaken()) return;
    Platform().WaitForKey();
    QuitTaken();
}

int ReadKey() {
    constexpr int Enter = 13;
    if (QuitTaken()) return Enter;
    const int key = Platform().ReadKey();
    if (QuitTaken()) return Enter;
    return key;
}

void EndIfKeysExhausted() {
    if (Plat.QuitThrown || QuitPending()) return;
    Platform().EndIfKeysExhausted();
}

void Sound(int hertz) { Platform().Sound(hertz); }
void NoSound() { Platform().NoSound(); }

TimeOfDay GetTime() { return Platform().Now(); }

// Compares only the hundredths field, so it measures at most 99 hundredths and is right across
// a change of second.  A whole second gone by (a machine that stalled) also ends it, so a stall
// never stretches the wait by another second.
void WaitHundredths(int n) {
    const TimeOfDay start = GetTime();
    const int h0 = start.Hundredths;
    const long startSecond = start.Hour * 3600L + start.Minute * 60L + start.Second;
    for (;;) {
        const TimeOfDay now = GetTime();
        int h = now.Hundredths;
        if (h < h0) h += 100;
        if ((h - h0) % 100 >= n) return;
        const long second = now.Hour * 3600L + now.Minute * 60L + now.Second;
        const long secondsGone = (second - startSecond + 86400L) % 86400L;
        if (secondsGone * 100 + now.Hundredths - h0 >= 100) return;
        if (QuitTaken()) return;
        // Sleep to just before the hundredth at which the wait ends, then in small steps.
        const int hundredthsLeft = n - (h - h0) % 100;
        Platform().IdleFor(std::max(1, hundredthsLeft * 10 - 10));
    }
}

}  // namespace zamu
