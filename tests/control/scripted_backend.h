// A fake backend whose keys follow the headless timing: a key becomes waiting only when the
// program waits for one, except a "busy" key, which the next key test of any kind releases.
// So the flush before a prompt discards only busy keys, and the title screen ends at a busy key.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "control/state.h"
#include "platform/backend.h"
#include "tests/support/fake_backend.h"

namespace zamu::testing {

class ScriptedBackend : public FakeBackend {
public:
    struct Press {
        std::vector<int> Codes;
        bool Busy = false;
    };

    // What happens when the program waits for a key and none is left.
    enum class AtEnd { ScriptEnds, UserQuits };
    AtEnd WhenKeysRunOut = AtEnd::ScriptEnds;

    std::deque<Press> Presses;
    std::deque<int> Waiting;
    int KeyTests = 0;                       // KeyPressed calls
    int EndChecks = 0;                      // EndIfKeysExhausted calls

    // One press per character.
    ScriptedBackend& Typed(const std::string& text) {
        for (unsigned char c : text) Presses.push_back({{c}, false});
        return *this;
    }
    ScriptedBackend& Key(int code) {
        Presses.push_back({{code}, false});
        return *this;
    }
    // An extended key: 0 and its scan code, waiting together.
    ScriptedBackend& Extended(int scanCode) {
        Presses.push_back({{0, scanCode}, false});
        return *this;
    }
    ScriptedBackend& Busy(int code) {
        Presses.push_back({{code}, true});
        return *this;
    }

    bool KeyPressed() override {
        ++KeyTests;
        if (Waiting.empty() && !Presses.empty() && Presses.front().Busy) Release();
        return !Waiting.empty();
    }
    void WaitForKey() override { EnsureWaiting(); }
    int ReadKey() override {
        EnsureWaiting();
        if (Waiting.empty()) return 13;   // the quit has been requested
        int key = Waiting.front();
        Waiting.pop_front();
        return key;
    }
    void ConsoleReadKey() override {
        if (Waiting.empty() && !Presses.empty()) Release();
        if (!Waiting.empty()) Waiting.pop_front();
    }
    void EndIfKeysExhausted() override {
        ++EndChecks;
        if (!Waiting.empty() || !Presses.empty()) return;
        if (WhenKeysRunOut == AtEnd::ScriptEnds) throw ScriptEnded{};
        RequestQuit();
    }

    size_t KeysLeft() const {
        size_t n = Waiting.size();
        for (const Press& p : Presses) n += p.Codes.size();
        return n;
    }

private:
    void Release() {
        Waiting.insert(Waiting.end(), Presses.front().Codes.begin(), Presses.front().Codes.end());
        Presses.pop_front();
    }
    void EnsureWaiting() {
        if (!Waiting.empty()) return;
        if (Presses.empty()) {
            if (WhenKeysRunOut == AtEnd::ScriptEnds) throw ScriptEnded{};
            RequestQuit();   // the platform throws UserQuit as this call returns
            return;
        }
        Release();
    }
};

// Installs a new ScriptedBackend and resets all shared state.
inline ScriptedBackend& InstallScriptedBackend() {
    auto backend = std::make_unique<ScriptedBackend>();
    ScriptedBackend& ref = *backend;
    SetBackend(std::move(backend));
    ResetAllState();
    return ref;
}

}  // namespace zamu::testing
