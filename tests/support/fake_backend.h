// A backend for unit tests: scripted keys, a clock that moves only when told to (or by a fixed
// step at every reading), captured console output, no display and no sound.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"

namespace zamu::testing {

class FakeBackend : public Backend {
public:
    std::deque<int> Keys;                 // keys the program may read, in order
    std::deque<std::string> ConsoleLines; // lines for ConsoleReadLine
    std::string ConsoleOutput;            // everything written to the console
    std::vector<int> Tones;               // every Sound() frequency, in order
    long TimeHundredths = 0;              // the clock, hundredths since midnight
    long StepPerReading = 0;              // hundredths the clock advances at every Now()
    bool KeysAvailableWithoutWait = true; // KeyPressed sees queued keys
    int ReadsAfterEmpty = 0;              // ReadKey calls made with no key left

    bool OpenDisplay(std::string&) override { return true; }
    void CloseDisplay() override {}
    bool KeyPressed() override { return KeysAvailableWithoutWait && !Keys.empty(); }
    void WaitForKey() override {
        if (Keys.empty()) throw ScriptEnded{};
    }
    int ReadKey() override {
        if (Keys.empty()) {
            ++ReadsAfterEmpty;
            throw ScriptEnded{};
        }
        int key = Keys.front();
        Keys.pop_front();
        return key;
    }
    std::string ConsoleReadLine() override {
        if (ConsoleLines.empty()) return "";
        std::string line = ConsoleLines.front();
        ConsoleLines.pop_front();
        return line;
    }
    void ConsoleReadKey() override {
        if (!Keys.empty()) Keys.pop_front();
    }
    bool ConsoleIsTerminal() override { return false; }
    void ConsoleWrite(const std::string& text) override { ConsoleOutput += text; }
    void Sound(int hertz) override { Tones.push_back(hertz); }
    void NoSound() override {}
    TimeOfDay Now() override {
        const long t = TimeHundredths;
        TimeHundredths += StepPerReading;
        return TimeOfDayFromHundredths(t);
    }
    // The steady clock is the same fake clock, not wrapped at midnight.
    double SteadyNow() override {
        long t = TimeHundredths;
        TimeHundredths += StepPerReading;
        return static_cast<double>(t) / 100.0;
    }
    void IdleStep() override { TimeHundredths += 1; }

    // Queues the characters of a text as keys.
    void Type(const std::string& text) {
        for (unsigned char c : text) Keys.push_back(c);
    }
};

// Installs a new FakeBackend, resets all shared state, and returns the backend.
FakeBackend& InstallFakeBackend();

}  // namespace zamu::testing
