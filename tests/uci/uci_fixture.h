// A UCI session on the fake backend: commands go straight to the dispatcher and the answers
// are collected as lines.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "control/game_state.h"
#include "rules/engine_settings.h"
#include "search/search.h"
#include "tests/support/fake_backend.h"
#include "uci/uci.h"

namespace zamu::uci_test {

class UciSession : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &testing::InstallFakeBackend();
        ResetUciState();
        Uci.Capture = &output;
        StartEngine();
        // Most tests look at searches; the book's own tests turn it on again.
        Dispatch("setoption name OwnBook value false");
        output.clear();
    }

    void TearDown() override {
        Uci.Capture = nullptr;
        ResetUciState();
        Srch.IterationDone = nullptr;
    }

    // Runs the command lines and returns the answer lines they produced.
    std::vector<std::string> Run(const std::string& commands) {
        output.clear();
        std::istringstream in(commands);
        for (std::string line; std::getline(in, line);) Dispatch(line);
        return Lines(output);
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static bool StartsWith(const std::string& text, const std::string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    }

    static int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (const std::string& line : lines) n += StartsWith(line, prefix);
        return n;
    }

    static std::string LastStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (StartsWith(*it, prefix)) return *it;
        return "";
    }

    // The engine's main loop on another thread.  The position and the search tables are each
    // thread's own, so the loop takes over this thread's and hands them back when it ends.
    static std::thread StartMainLoop() {
        PositionTables* pos = &Pos;
        SearchTables* srch = &Srch;
        return std::thread([pos, srch] {
            Pos = *pos;
            Srch = *srch;
            while (Dispatch(NextCommand())) {
            }
            *pos = Pos;
            *srch = Srch;
        });
    }

    static Square At(const char* name) { return SquareOf(name[0] - 'a' + 1, name[1] - '0'); }

    testing::FakeBackend* backend = nullptr;
    std::string output;
};

// A session whose main loop runs on its own thread while the test plays the reader; the loop is
// ended with the test, also when a failed check left it running.
template <class Session>
class WithMainLoop : public Session {
protected:
    void StartLoop() {
        Uci.Threaded = true;
        loop = Session::StartMainLoop();
    }
    int CountSent(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(Uci.OutputMutex);
        return Session::CountStartingWith(Session::Lines(this->output), prefix);
    }
    // Waits until `n` lines with this start have been sent (no time limit runs: the fake clock
    // stands still, so only a stop can end an infinite search).
    bool WaitForCount(const std::string& prefix, int n = 1) {
        for (int i = 0; i < 60000; ++i) {
            if (CountSent(prefix) >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void TearDown() override {
        if (loop.joinable()) {
            EndOfInput();
            loop.join();
        }
        Session::TearDown();
    }
    std::thread loop;
};

}  // namespace zamu::uci_test
