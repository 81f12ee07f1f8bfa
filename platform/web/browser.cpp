// The web page's backend (the browser build's window): the framebuffer drawn into the page's
// canvas, keys and clicks from the page, tones through Web Audio, the page's console, the clock
// from the browser, and the record file kept in the browser's storage.
//
// The program runs on the page's only thread, so every wait gives the browser its turn: the
// browser suspends the program at zamu_page_wait and zamu_page_yield and resumes it there
// (JavaScript Promise Integration), or, in the Asyncify build for browsers without it, Asyncify
// unwinds the program there and winds it up again.
// A wait sleeps until an event or its time is up; a key test that does not wait, the search's
// poll above all, yields for one turn of the event loop once YieldIntervalMs have passed.
#include <emscripten.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/platform_state.h"
#include "platform/surface.h"
#include "platform/wait_kind.h"
#include "platform/web/page_input.h"

// The page's side, in browser_library.js.
extern "C" {
void zamu_page_display(int open);
void zamu_page_present(const uint8_t* pixels);
void zamu_page_console_write(const char* text, int length);
void zamu_page_console_prompt(int active);
void zamu_page_sound(int hertz);
double zamu_page_day_offset_ms();
void zamu_page_wait(int milliseconds);   // until the page has news for the program, or the time is up
void zamu_page_yield();                  // one turn of the browser's event loop
void zamu_page_file_written(const char* name);
void zamu_page_wait_kind(int kind);     // what the program waits for now (WaitKind)
}

namespace zamu {

namespace {

constexpr double YieldIntervalMs = 40;       // the page never waits longer for the program
constexpr double BusyPresentMs = 200;        // while the program is busy the picture follows 5 times a second
constexpr int IdleWaitMs = 1000;             // a wait with nothing to do sleeps this long at most
constexpr double DayMs = 86400000.0;
constexpr size_t KeyBufferLimit = 64;        // codes; further keys are dropped as a full PC buffer drops them

class PageBackend : public Backend {
public:
    PageBackend() : DayOffsetMs(zamu_page_day_offset_ms()), LastYield(emscripten_get_now()) { Page = this; }
    ~PageBackend() override {
        if (Page == this) Page = nullptr;
    }

    // The page's event handlers reach the program here (between two of its waits).
    static PageBackend* Page;

    bool OpenDisplay(std::string&) override {
        DisplayOpen = true;
        zamu_page_display(1);
        Present();
        return true;
    }

    void CloseDisplay() override {
        Present();
        DisplayOpen = false;
        zamu_page_display(0);
    }

    // Each key test and read tells the page what the program waits for, as it changes (the
    // key bar shows the set-up's keys only while the set-up asks).
    bool KeyPressed() override {
        TellWaitKind();
        const double now = emscripten_get_now();
        if (now - LastYield >= YieldIntervalMs) {
            if (now - LastPresent >= BusyPresentMs) Present();
            zamu_page_yield();
            LastYield = emscripten_get_now();
        }
        DropStaleClicks(Keys);
        return !Keys.empty();
    }

    void WaitForKey() override {
        TellWaitKind();
        for (DropStaleClicks(Keys); Keys.empty(); DropStaleClicks(Keys)) Wait(IdleWaitMs);
    }

    int ReadKey() override {
        WaitForKey();
        const int key = Keys.front();
        Keys.pop_front();
        return key;
    }

    // Typed into #console-input and sent with Enter; echoed as a terminal echoes it.
    std::string ConsoleReadLine() override {
        TellWaitKind();
        LineWanted = true;
        zamu_page_console_prompt(1);
        while (Lines.empty()) Wait(IdleWaitMs);
        LineWanted = false;
        zamu_page_console_prompt(0);
        std::string line = std::move(Lines.front());
        Lines.pop_front();
        if (line.size() > 255) {
            Plat.ConsoleLineTooLong = true;
            line.resize(255);
        }
        ConsoleWrite(line + "\n");
        return line;
    }

    // A new key on the page, or a line sent from the console's input.
    void ConsoleReadKey() override {
        Keys.clear();
        Lines.clear();
        while (Keys.empty() && Lines.empty()) Wait(IdleWaitMs);
        Keys.clear();
        Lines.clear();
    }

    // The page's console understands the terminal's colour and clearing codes.
    bool ConsoleIsTerminal() override { return true; }
    void ConsoleWrite(const std::string& text) override {
        zamu_page_console_write(text.data(), static_cast<int>(text.size()));
    }

    void Sound(int hertz) override { zamu_page_sound(hertz < 0 ? 0 : hertz); }
    void NoSound() override { zamu_page_sound(0); }

    // The time of day read once and then carried on by the browser's monotonic clock, so the
    // program's clock never steps when the computer's clock is set.
    TimeOfDay Now() override {
        double ms = std::fmod(DayOffsetMs + emscripten_get_now(), DayMs);
        if (ms < 0) ms += DayMs;
        return TimeOfDayFromHundredths(static_cast<int64_t>(ms / 10));
    }

    void IdleStep() override { Wait(1); }
    // A timed wait (the title's pauses, the redraw pauses) sleeps through in one go; a key or a
    // click on the page wakes it early, and the caller looks at the clock again.
    void IdleFor(int milliseconds) override { Wait(milliseconds); }

    void FileWritten(const std::string& name) override { zamu_page_file_written(name.c_str()); }

    // From the page's handlers: true when the game takes the key (the page then keeps it from the browser).
    bool TakeKey(const std::string& key, int modifiers) {
        const std::vector<int> codes = PageKeyCodes(key, modifiers);
        if (codes.empty()) return false;
        Queue(codes);
        return true;
    }

    // A left click, translated now by what the program's current wait says it means.
    bool TakeClick(double cssX, double cssY, double cssWidth, double cssHeight) {
        const int code = PageClickCode(cssX, cssY, cssWidth, cssHeight);
        if (code < 0) return false;
        if (Keys.size() < KeyBufferLimit) Keys.push_back(code);
        return true;
    }

    // A key bar button's key script.
    void TakeKeyScript(const std::string& script) { Queue(PageScriptCodes(script)); }

    // A line of #console-input: the console's answer when it asks for one, else keys for the
    // game (a phone's own keyboard types moves and command words there).
    void TakeLine(const std::string& line) {
        if (LineWanted) Lines.push_back(line);
        else Queue(PageLineCodes(line));
    }

private:
    // Keys beyond the buffer's room are dropped, a press's codes all or none.
    void Queue(const std::vector<int>& codes) {
        if (Keys.size() + codes.size() <= KeyBufferLimit) Keys.insert(Keys.end(), codes.begin(), codes.end());
    }

    void TellWaitKind() {
        const WaitKind kind = CurrentWaitKind();
        if (kind == ToldWaitKind) return;
        ToldWaitKind = kind;
        zamu_page_wait_kind(static_cast<int>(kind));
    }

    void Wait(int milliseconds) {
        TellWaitKind();
        Present();
        zamu_page_wait(milliseconds);
        LastYield = emscripten_get_now();
    }

    // The canvas is drawn only when the picture has changed since it was last drawn.
    void Present() {
        if (!DisplayOpen || (Presented && Surface.Changes == PresentedChanges)) return;
        zamu_page_present(&Surface.Pixels[0][0]);
        LastPresent = emscripten_get_now();
        PresentedChanges = Surface.Changes;
        Presented = true;
    }

    const double DayOffsetMs;
    double LastYield;
    double LastPresent = 0;
    bool DisplayOpen = false;
    bool Presented = false;
    uint32_t PresentedChanges = 0;
    std::deque<int> Keys;
    std::deque<std::string> Lines;
    bool LineWanted = false;
    WaitKind ToldWaitKind = WaitKind::Play;
};

PageBackend* PageBackend::Page = nullptr;

}  // namespace

// In the browser build the page is the window.
std::unique_ptr<Backend> MakeWindowBackend(const BackendSettings&) { return std::make_unique<PageBackend>(); }

// The page shows the picture itself; there is no PNG writer in the browser build.
bool WriteScreenPng(const std::string&) { return false; }

}  // namespace zamu

// The page's event handlers, called while the program waits or yields.
extern "C" {

EMSCRIPTEN_KEEPALIVE int zamu_page_key(const char* key, int modifiers) {
    auto* page = zamu::PageBackend::Page;
    return page && key && page->TakeKey(key, modifiers) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int zamu_page_click(double x, double y, double width, double height) {
    auto* page = zamu::PageBackend::Page;
    return page && page->TakeClick(x, y, width, height) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zamu_page_keys(const char* script) {
    if (auto* page = zamu::PageBackend::Page; page && script) page->TakeKeyScript(script);
}

EMSCRIPTEN_KEEPALIVE void zamu_page_line(const char* line) {
    if (auto* page = zamu::PageBackend::Page; page && line) page->TakeLine(line);
}

}
