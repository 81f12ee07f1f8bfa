// The command words of the protocol and the engine's output.
#include <algorithm>
#include <cctype>
#include <exception>
#include <thread>

#include "book/book.h"
#include "control/game_state.h"
#include "platform/program_name.h"
#include "platform/random.h"
#include "rules/engine_settings.h"
#include "search/search.h"
#include "uci/uci.h"

namespace zamu {

// Shared by the main thread and the input reader. QueueMutex guards the pending lines and the work
// state, OutputMutex the output.
UciState Uci;

namespace {

constexpr size_t ShownLength = 40;
constexpr int MaxMoveOverheadMs = 5000;

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 can be where char is signed.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The words between `from` and the first of `stop` (or the end), joined by single spaces.
std::string JoinUntil(const std::vector<std::string>& tokens, size_t& from, const std::string& stop) {
    std::string text;
    // `from` is left on the stop word itself, or at the end of the tokens; stepping over it is the
    // caller's task.
    for (; from < tokens.size() && Lower(tokens[from]) != stop; ++from) {
        if (!text.empty()) text += ' ';
        text += tokens[from];
    }
    return text;
}

// `value` is written only on success, so a bad setoption leaves the option as it was.
bool ParseBool(const std::string& text, bool& value) {
    std::string word = Lower(text);
    if (word != "true" && word != "false") return false;
    value = word == "true";
    return true;
}

bool ParseSpin(const std::string& text, int low, int high, int& value) {
    // Nine digits at most, so n cannot pass 999999999 and overflow an int. A sign is no digit, so
    // "-5" is refused, while "007" gives 7.
    if (text.empty() || text.size() > 9) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    value = n;
    return true;
}

}  // namespace

int ThreadsLimit() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that one
    // thread.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp<unsigned>(cores, 1, MaxThreads));
}

void ResetUciState() {
    Uci.Options = UciOptions{};
    if (SearchThreads() != 1) SetSearchThreads(1);
    Uci.Line = UciLine{};
    Uci.Caps = UciCaps{};
    Uci.Current = UciSearch{};
    // Held to the end of the function, as the fields below are the ones the reader thread also
    // uses. Capture and Out are left alone.
    std::lock_guard<std::mutex> lock(Uci.QueueMutex);
    Uci.Pending.clear();
    Uci.PendingArrival.clear();
    Uci.CommandArrival = -1.0;
    Uci.InputEnded = false;
    Uci.Busy = Work::None;
    Uci.InfiniteSearch = false;
    Uci.CountStop = false;
    Uci.Threaded = false;
}

void Send(const std::string& line) {
    // The reader thread answers isready while a search prints, and the lock keeps each line whole.
    // SubmitLine and BeginBusy call this while holding QueueMutex, so that mutex must not be taken
    // here.
    std::lock_guard<std::mutex> lock(Uci.OutputMutex);
    if (Uci.Capture) {
        *Uci.Capture += line;
        *Uci.Capture += '\n';
    } else if (Uci.Out) {
        std::fwrite(line.data(), 1, line.size(), Uci.Out);
        std::fputc('\n', Uci.Out);
        // Output to a pipe is normally buffered in blocks; without the flush a GUI could wait for
        // an answer still held here.
        std::fflush(Uci.Out);
    }
}

void SendInfoString(const std::string& text) { Send("info string " + text); }

std::string Shown(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size() && i < ShownLength; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        shown += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    }
    if (text.size() > ShownLength) shown += "...";
    return shown;
}

std::vector<std::string> SplitTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line) {
        // '\r' counts as a blank, so lines ending in CR LF give the same tokens.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (!token.empty()) tokens.push_back(std::move(token));
            // A moved-from string has an unspecified value, so it is cleared before it is filled
            // again.
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

void StartEngine() {
    InstallTimePoll();
    SeedRandom(ClockSeed());
    // Comes before NewEngineGame, which shuffles the book.
    LoadBook();
    Game.SoundOn = false;
    Game.Auto232 = false;
    Game.RecordOpen = false;
    Srch.IterationDone = ReportIteration;
    NewEngineGame();
}

// Each option named here is matched in lower case by CommandSetOption, so a new one has to be
// added in both. The defaults written out as text must agree with those of UciOptions. "uciok"
// closes the list and stays last.
void CommandUci() {
    Send(std::string("id name ") + ProgramName);
    Send("id author The ZAMU authors");
    Send("option name OwnBook type check default true");
    Send("option name Move Overhead type spin default " + std::to_string(DefaultMoveOverheadMs) +
         " min 0 max " + std::to_string(MaxMoveOverheadMs));
    Send("option name Threads type spin default 1 min 1 max " + std::to_string(ThreadsLimit()));
    Send("option name MultiPV type spin default 1 min 1 max " + std::to_string(MaxMultiPV));
    Send("option name UCI_LimitStrength type check default false");
    Send("option name UCI_Elo type spin default " + std::to_string(MaxUciElo) + " min " +
         std::to_string(MinUciElo) + " max " + std::to_string(MaxUciElo));
    Send("option name UCI_AnalyseMode type check default false");
    Send("uciok");
}

// setoption name <name> [value <value>]; option names are not case-sensitive.
void CommandSetOption(const std::vector<std::string>& tokens) {
    size_t at = 1;
    if (at >= tokens.size() || Lower(tokens[at]) != "name") {
        SendInfoString("setoption needs: name <option> value <value>");
        return;
    }
    ++at;
    // Names can have several words: in "setoption name Move Overhead value 50" the tokens 2 and 3
    // give "move overhead", `at` stops on "value" at 4, and the step after it leads to "50".
    std::string name = Lower(JoinUntil(tokens, at, "value"));
    ++at;
    std::string value = JoinUntil(tokens, at, "");
    if (name == "ownbook") {
        if (!ParseBool(value, Uci.Options.OwnBook)) {
            SendInfoString("OwnBook takes true or false, not " + Shown(value));
            return;
        }
        // Applies to the game in progress; BeginGameState copies the option again for each new
        // game.
        Engine.BookOn = Uci.Options.OwnBook;
    } else if (name == "move overhead") {
        if (!ParseSpin(value, 0, MaxMoveOverheadMs, Uci.Options.MoveOverheadMs))
            SendInfoString("Move Overhead takes 0 to " + std::to_string(MaxMoveOverheadMs) + ", not " + Shown(value));
    } else if (name == "threads") {
        if (!ParseSpin(value, 1, ThreadsLimit(), Uci.Options.Threads))
            SendInfoString("Threads takes 1 to " + std::to_string(ThreadsLimit()) + ", not " + Shown(value));
        // Also reached after a refused value, when the option still holds its former count. The
        // comparison avoids setting the threads again for no change.
        if (SearchThreads() != Uci.Options.Threads) SetSearchThreads(Uci.Options.Threads);
    } else if (name == "multipv") {
        if (!ParseSpin(value, 1, MaxMultiPV, Uci.Options.MultiPV))
            SendInfoString("MultiPV takes 1 to " + std::to_string(MaxMultiPV) + ", not " + Shown(value));
    } else if (name == "uci_limitstrength") {
        if (!ParseBool(value, Uci.Options.LimitStrength))
            SendInfoString("UCI_LimitStrength takes true or false, not " + Shown(value));
    } else if (name == "uci_analysemode") {
        if (!ParseBool(value, Uci.Options.AnalyseMode))
            SendInfoString("UCI_AnalyseMode takes true or false, not " + Shown(value));
    } else if (name == "uci_elo") {
        // A rating off the range is held at its end.
        int elo = 0;
        if (ParseSpin(value, 0, 999999999, elo)) Uci.Options.Elo = ClampUciElo(elo);
        else SendInfoString("UCI_Elo takes a rating, not " + Shown(value));
    } else {
        SendInfoString("unknown option: " + Shown(name));
    }
}

namespace {

// Needs at least one token, which Dispatch ensures. False comes only from quit and ends the loop
// in RunUci. Command words must be in lower case, unlike option names.
bool DispatchTokens(const std::vector<std::string>& tokens) {
    const std::string& command = tokens[0];
    if (command == "quit") return false;
    if (command == "uci") CommandUci();
    else if (command == "isready") Send("readyok");
    else if (command == "setoption") CommandSetOption(tokens);
    else if (command == "ucinewgame") NewEngineGame();
    else if (command == "position") CommandPosition(tokens);
    else if (command == "go") CommandGo(tokens);
    else if (command == "bench") {
        // While the work is marked as Count, the reader lets stop set CountStop at once, whereas
        // quit stays queued until the bench is over.
        BeginBusy(Work::Count);
        RunBench();
        EndBusy();
    }
    else if (command == "stop" || command == "ponderhit" || command == "debug" || command == "register") {
        // Nothing runs that they could concern; debug output and registration do not exist.
    } else {
        SendInfoString("unknown command: " + Shown(command));
    }
    return true;
}

}  // namespace

bool Dispatch(const std::string& line) {
    std::vector<std::string> tokens = SplitTokens(line);
    if (tokens.empty()) return true;
    // An exception ends the one command, not the engine: it is reported and the loop goes on.
    try {
        return DispatchTokens(tokens);
    } catch (const std::exception& error) {
        // The throw may have skipped the command's own EndBusy. With Busy still set, the reader
        // would go on treating new lines as sent during work, and take a later stop for itself
        // instead of queueing it.
        if (Uci.Busy != Work::None) EndBusy();
        SendInfoString(std::string("command failed: ") + error.what());
        return true;
    }
}

}  // namespace zamu
