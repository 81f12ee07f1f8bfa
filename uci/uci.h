// zamu-uci: the engine speaking the Universal Chess Interface on standard input and output.
//
// The search runs on the main thread, one command at a time.  A reader thread takes the lines
// of standard input and queues them; it answers `isready` itself while a search runs and turns
// `stop` and `quit` into Srch.ExternalStop at once, so a GUI is never kept waiting.  Commands
// keep their order: a stop that comes while a newer go waits in the queue is that go's, and is
// taken when it starts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "rules/engine_settings.h"
#include "rules/fen.h"
#include "rules/position.h"

namespace zamu {

// A move in long algebraic form (e2e4, e7e8q) checked against the legal moves of the side to
// move.  Promotion is the kind of the piece a promoting pawn becomes (Queen when none is named).
struct UciMove {
    Square From = 0, To = 0;
    PieceCode Promotion = 0;
};
// Returns an empty string when the text names a legal move, otherwise the reason.
std::string ParseLegalMove(const std::string& text, UciMove& move);
// Plays a checked move as the game does (ApplyGameMove), then puts an underpromoted piece in
// the queen's place and passes the turn.  The move number is held at MaxMoveNumber.  Always
// returns true.
bool PlayUciMove(const UciMove& move, bool& underpromoted);
// "e2e4", or "e7e8q" when the move promotes a pawn (read off GameBoard before the move).
std::string UciMoveText(Square from, Square to);

// ---------------------------------------------------------------------------------------------
// Time control.
// ---------------------------------------------------------------------------------------------

// The fields of a `go` command; -1 means not given.
struct GoLimits {
    long long WhiteTime = -1, BlackTime = -1, WhiteInc = -1, BlackInc = -1;   // milliseconds
    long long MovesToGo = -1, MoveTime = -1, Nodes = -1;
    int Depth = -1, Mate = -1, Perft = -1;
    bool Infinite = false;
    std::vector<std::string> SearchMoves;   // as the GUI sent them, checked when the search starts
};

// What one search is given: the game's Level (seconds, fractions too) and a hard deadline in
// seconds of ElapsedTime (0 = none), which counts on the steady clock from the arrival of go.
struct TimeBudget {
    double Level = 0.0;
    double Deadline = 0.0;
};

constexpr double DefaultLevel = 60.0;         // a bare `go` thinks as the game does at start-up
constexpr int DefaultMoveOverheadMs = 20;
constexpr int MinDeadlineMs = 5;             // a search gets this much, unless its budget is shorter
constexpr int LeastDeadlineMs = 1;           // ... and never less than this

TimeBudget ComputeBudget(const GoLimits& limits, bool whiteToMove, int moveOverheadMs);

// ---------------------------------------------------------------------------------------------
// The engine's state: one instance.
// ---------------------------------------------------------------------------------------------

// UCI_Elo's range: the ratings the calibration in bench/ supports.
constexpr int MinUciElo = 700;
constexpr int MaxUciElo = 1500;

struct UciOptions {
    bool OwnBook = true;
    int MoveOverheadMs = DefaultMoveOverheadMs;
    bool LimitStrength = false;
    int Elo = MaxUciElo;
    int MultiPV = 1;                      // info lines per completed depth, best first
    int Threads = 1;
    bool AnalyseMode = false;             // the GUI analyses: no book move, a search
};
constexpr int MaxThreads = 256;
// The Threads option's largest value: the cores of the machine, at most MaxThreads.
int ThreadsLimit();
constexpr int MaxMultiPV = 500;

// How a rating plays: the deepest normal iteration (0 = no limit), the share of the move's
// time it thinks, and whether it varies its choice among near-equal root moves.
struct StrengthStep {
    int Elo;
    int Depth;
    double TimeShare;
    bool Vary;
};
int ClampUciElo(int elo);
// The step a limited engine of this rating plays at; the full engine when not limited.
StrengthStep StrengthFor(bool limited, int elo);

// How the position of the last `position` command was reached.
struct UciLine {
    std::string Base = "startpos";        // "startpos" or the FEN text
    std::vector<std::string> Moves;       // as the GUI sent them
    bool FromStart = true;                // the initial position and the moves of `position`
    bool Underpromoted = false;           // a move put a piece other than a queen
};

// Caps that keep one input of the fuzzer fast; 0 = no cap.
struct UciCaps {
    int MaxSearchDepth = 0;
    int MaxPerftDepth = 0;
    bool Quick = false;                   // every search at Level 0, mate N at most 1
    double MaxSeconds = 0.0;              // a deadline for every search
};

// The search in progress, read by the iteration report.
struct UciSearch {
    bool White = true;                    // side to move at the root
    int DepthLimit = 0;                   // stop after this completed iteration, 0 = none
    long long NodeLimit = 0;              // stop after the iteration that reaches it, 0 = none
    std::string LastReported;             // the move of the last info line
};

enum class Work { None, Search, Count, Perft };

struct UciState {
    UciOptions Options;
    UciLine Line;
    UciCaps Caps;
    UciSearch Current;

    // Commands from the reader thread.  Busy tells what runs on the main thread: stop, quit and
    // the end of input end a search at once (Srch.ExternalStop) and a perft (CountStop); the
    // bench is ended by stop alone (CountStop), so that a script's quit or end of input does
    // not cut its fixed work short.
    std::mutex QueueMutex;
    std::condition_variable QueueChanged;
    std::deque<std::string> Pending;
    std::deque<double> PendingArrival;    // SteadySeconds() when each pending line was read
    double CommandArrival = -1.0;         // that of the command being dispatched, -1 = unknown
    bool InputEnded = false;
    Work Busy = Work::None;
    bool InfiniteSearch = false;          // the running search is a go infinite
    std::atomic<bool> CountStop{false};
    bool Threaded = false;                // a reader thread feeds the queue

    // Output: standard output, a text that tests read (Capture), or nowhere (Out null).
    std::mutex OutputMutex;
    std::FILE* Out = stdout;
    std::string* Capture = nullptr;
};

extern UciState Uci;

// Clears the engine's own state (not the queue's synchronisation objects).
void ResetUciState();

// One line of output, flushed, under the output mutex.
void Send(const std::string& line);
void SendInfoString(const std::string& text);
// A piece of untrusted input, cut short and with unprintable bytes replaced, for messages.
std::string Shown(const std::string& text);

// Start-up: backend and surface are in place; the book is loaded and a game begins.
void StartEngine();
// A new game as ucinewgame gives it: start position, history invalidated, book shuffled...
void NewEngineGame();

// Carries out one command line.  Returns false after `quit`.
bool Dispatch(const std::string& line);

// The commands.
void CommandUci();
void CommandSetOption(const std::vector<std::string>& tokens);
void CommandPosition(const std::vector<std::string>& tokens);
void CommandGo(const std::vector<std::string>& tokens);
void RunBench();
// Divide: one line per legal root move, then the total (only the total with report off).
// Returns the total, 0 when stopped.  The last ply's moves are counted, or with listLeaves
// listed by GenerateMoves, as the bench's measure of the generator wants.
uint64_t RunPerft(int depth, bool report = true, bool listLeaves = false);

std::vector<std::string> SplitTokens(const std::string& line);
// Parses GoLimits; unknown words and bad numbers are reported and skipped.
GoLimits ParseGo(const std::vector<std::string>& tokens);

// The search of one `go`: a book or forced move at once, else ThinkMove; then bestmove.
void SearchAndReport(const GoLimits& limits);
// Think for the side to move within the limits; the best move in long algebraic form.
std::string ThinkMove(const GoLimits& limits);
// The report after each completed iteration (Srch.IterationDone).
void ReportIteration();
std::string ScoreText(int16_t whiteScore, bool whiteToMove);

// Work that takes a while (go, perft, bench) runs between BeginBusy and EndBusy; commands
// queued right behind it that concern it (isready, stop, quit) are taken in BeginBusy.
// An infinite search (go infinite) is also ended by a go or bench queued behind it.
void BeginBusy(Work kind, bool infinite = false);
void EndBusy();
// A perft or bench has been told to stop.
bool CountStopped();
// The flag behind CountStopped, for a count to look at as it runs.
const std::atomic<bool>& CountStopFlag();
// After `go infinite` the best move is sent only once stop or quit has come.
void WaitForStop();

// The reader side: each input line goes through SubmitLine.  ReadInput runs on the reader
// thread until quit or the end of input; lines longer than MaxLineLength are cut there.
constexpr size_t MaxLineLength = 1 << 20;
void SubmitLine(const std::string& line);
void EndOfInput();
void ReadInput(std::FILE* in);
// The next command for the main thread; "quit" once input has ended.
std::string NextCommand();

// The whole engine run with standard input and output; returns the exit code.
int RunUci(int argc, char** argv);

}  // namespace zamu
