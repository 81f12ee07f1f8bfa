// Standard input on its own thread: the lines are queued for the main thread, except what a
// running search must see at once (isready, stop, quit).
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "search/search.h"
#include "uci/uci.h"

namespace zamu {

namespace {

std::string FirstWord(const std::string& line) {
    std::vector<std::string> tokens = SplitTokens(line);
    return tokens.empty() ? std::string() : tokens[0];
}

// What a stop, a quit or the end of input does to the running work; the queue is locked.
void StopWork(bool stopCommand) {
    if (Uci.Busy == Work::Search) Srch.ExternalStop = true;
    if (Uci.Busy == Work::Count && stopCommand) Uci.CountStop = true;
    if (Uci.Busy == Work::Perft) Uci.CountStop = true;   // quit and the end of input come after
    Uci.QueueChanged.notify_all();
}

bool StartsWork(const std::string& word) { return word == "go" || word == "bench"; }

// A queued go or bench: a stop that comes now is that one's, not the running work's.
bool WorkQueued() {
    for (const std::string& line : Uci.Pending)
        if (StartsWork(FirstWord(line))) return true;
    return false;
}

}  // namespace

void BeginBusy(Work kind, bool infinite) {
    std::lock_guard<std::mutex> lock(Uci.QueueMutex);
    Uci.Busy = kind;
    Uci.InfiniteSearch = infinite;
    Uci.CountStop = kind == Work::Perft && Uci.InputEnded;
    Srch.ExternalStop = kind == Work::Search && Uci.InputEnded;
    // Lines that arrived before the work started but belong to it.
    while (!Uci.Pending.empty()) {
        std::string word = FirstWord(Uci.Pending.front());
        if (word == "isready") {
            Send("readyok");
        } else if (word == "stop") {
            StopWork(true);
        } else if (word == "quit") {
            StopWork(false);
            break;                       // the main thread ends after this work
        } else {
            break;
        }
        Uci.Pending.pop_front();
        Uci.PendingArrival.pop_front();
    }
}

void EndBusy() {
    std::lock_guard<std::mutex> lock(Uci.QueueMutex);
    Uci.Busy = Work::None;
    Uci.InfiniteSearch = false;
}

bool CountStopped() { return Uci.CountStop.load(); }

const std::atomic<bool>& CountStopFlag() { return Uci.CountStop; }

void WaitForStop() {
    std::unique_lock<std::mutex> lock(Uci.QueueMutex);
    if (!Uci.Threaded) return;          // nobody could send the stop
    Uci.QueueChanged.wait(lock, [] { return Srch.ExternalStop.load() || Uci.InputEnded; });
}

void SubmitLine(const std::string& line) {
    std::string word = FirstWord(line);
    if (word.empty()) return;
    std::lock_guard<std::mutex> lock(Uci.QueueMutex);
    if (Uci.Busy != Work::None) {
        if (word == "isready") {
            Send("readyok");
            return;
        }
        if (word == "stop" && !WorkQueued()) {
            StopWork(true);
            return;
        }
        // An infinite search waits for its stop; a newer go means the GUI is done with it.
        if (StartsWork(word) && Uci.InfiniteSearch && !WorkQueued()) StopWork(true);
        if (word == "quit") StopWork(false);
    }
    Uci.Pending.push_back(line);
    Uci.PendingArrival.push_back(SteadySeconds());
    Uci.QueueChanged.notify_all();
}

void EndOfInput() {
    std::lock_guard<std::mutex> lock(Uci.QueueMutex);
    Uci.InputEnded = true;
    StopWork(false);
}

void ReadInput(std::FILE* in) {
    std::string line;
    bool cut = false;
    for (int c = std::fgetc(in);; c = std::fgetc(in)) {
        if (c == EOF || c == '\n') {
            bool quit = FirstWord(line) == "quit";
            SubmitLine(line);
            if (quit || c == EOF) break;
            line.clear();
            cut = false;
        } else if (!cut) {
            line += static_cast<char>(c);
            cut = line.size() >= MaxLineLength;   // the rest of an overlong line is dropped
        }
    }
    EndOfInput();
}

std::string NextCommand() {
    std::unique_lock<std::mutex> lock(Uci.QueueMutex);
    Uci.QueueChanged.wait(lock, [] { return !Uci.Pending.empty() || Uci.InputEnded; });
    if (Uci.Pending.empty()) return "quit";
    std::string line = std::move(Uci.Pending.front());
    Uci.Pending.pop_front();
    Uci.CommandArrival = Uci.PendingArrival.front();
    Uci.PendingArrival.pop_front();
    return line;
}

int RunUci(int argc, char** argv) {
    bool bench = argc == 2 && std::string(argv[1]) == "bench";
    if (argc > 1 && !bench) {
        std::fprintf(stderr, "usage: zamu-uci [bench]\n");
        return 2;
    }
    SetBackend(MakeEngineBackend());
    IgnoreBrokenPipes();   // a GUI that has gone away ends the engine through the end of input
    if (!HasBackend()) {
        std::fprintf(stderr, "zamu-uci: no engine backend\n");
        return 1;
    }
    InitGraph();
    StartEngine();
    if (bench) {
        RunBench();
        return 0;
    }
    Uci.Threaded = true;
    std::thread reader(ReadInput, stdin);
    while (Dispatch(NextCommand())) {
    }
    reader.join();      // the reader stops by itself after quit or at the end of input
    return 0;
}

}  // namespace zamu
