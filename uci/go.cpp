// go: a book move, a forced move, or the think driver within the time the GUI gave.
//
// How the adapter drives the think driver, through the search tables' adapter fields:
// - SmallLevelRules: the driver's small-Level rules (no mate hunt at a Level of 0.2 or less,
//   two normal iterations below 0.21, no in-search time limits at 0.5 or less) single out the
//   game's Level 0, which holds whole seconds.  The adapter gives the move's budget as the
//   Level, in fractions of a second too, and turns the rules off, so that a budget of any
//   size gets the whole think within it; the quick caps keep them.
// - SteadyStart: below 0, ElapsedTime counts on the time of day in hundredths, as the game
//   does.  Otherwise ElapsedTime is SteadySeconds() - SteadyStart, to the microsecond (the
//   adapter sets the reading at the arrival of go), so that its limits and its deadline hold
//   also for budgets of a few hundredths.  Think does not change it.
// - PollTime, after its own tests, sets StopSearch when ExternalStop is true, and when
//   Deadline > 0 and ElapsedTime() >= Deadline, whatever Level, MateDepth or ExtendedTime
//   say.  Both are seen once per batch of 137 generated positions.  Think does not clear
//   either of them: the adapter sets them before Think and resets them.
// - After every normal-phase iteration that ran to its end (StopSearch still off), Think sets
//   CompletedDepth to that depth and calls IterationDone, once the status line is built and
//   before the root moves are sorted: RootScore, BestRootIndex, ShownScore and StatusText
//   then describe the iteration, and MoveList[1] is still in the order it was searched in.
// - When the mate phase finds a mate, Think sets MateFound, sets CompletedDepth to the depth
//   of that mate-phase iteration and calls IterationDone; RootScore[1..n] then hold the
//   mate-phase scores (the normal phase is skipped, ShownScore is not updated).
// - Think zeroes CompletedDepth and MateFound at its start.
// IterationDone runs on the thread of Think, inside it.  It may read the search tables and may
// set StopSearch to end the search after this iteration; it must not change the position.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "book/book.h"
#include "control/game_state.h"
#include "platform/clock.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "uci/uci.h"

namespace zamu {

namespace {

constexpr int MateThreshold = 29900;
constexpr int RootMateScore = 30000;
constexpr int MaxMateMoves = 30;        // mate phase and normal phase stay within 60 plies
constexpr int MaxPerftDepth = 60;       // the per-ply tables hold the plies of the count

// A number of a go field; huge values are held at the type's end, negative times count as 0.
bool ParseNumber(const std::string& text, long long& value) {
    long long n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error == std::errc::result_out_of_range) {
        n = text[0] == '-' ? LLONG_MIN : LLONG_MAX;
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = n;
    return true;
}

int ToInt(long long n) { return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX)); }

bool IsGoWord(const std::string& word) {
    static constexpr const char* words[] = {"wtime", "btime", "winc", "binc", "movestogo",
        "movetime", "depth", "nodes", "mate", "perft", "infinite", "ponder", "searchmoves"};
    return std::find_if(std::begin(words), std::end(words),
                        [&](const char* w) { return word == w; }) != std::end(words);
}

bool Better(int16_t a, int16_t b, bool white) { return white ? a > b : a < b; }

// The root entry with the best score; the first of equal ones.
int BestRootEntry(bool white) {
    int count = Pos.MoveList[1].Count, best = 1;
    for (int i = 2; i <= count; ++i)
        if (Better(Srch.RootScore[i], Srch.RootScore[best], white)) best = i;
    return best;
}

// The book answers only in a game reached from the initial position by the moves of
// `position` with the squares as the book spells them (no underpromotion), and only a go
// that asks for a move to play: `go infinite` and `go searchmoves` (a GUI's analysis), and
// any go while UCI_AnalyseMode is on, ask for a search, which they get, and the book stays
// as it was for the game's next move.
bool BookMove(const GoLimits& limits, std::string& move) {
    if (limits.Infinite || !limits.SearchMoves.empty() || Uci.Options.AnalyseMode) return false;
    if (!Uci.Options.OwnBook || !Uci.Line.FromStart || Uci.Line.Underpromoted || !Engine.InBook)
        return false;
    Engine.BookOn = true;
    Square from = 0, to = 0;
    bool found = ProbeBook(Game.MoveText, from, to) && IsListedMove(from, to);
    if (!found) {
        Engine.InBook = false;      // the first miss leaves the book for the rest of the game
        return false;
    }
    move = UciMoveText(from, to);
    return true;
}

// Mate in n for the side to move.  The think driver takes one move off a White mate problem
// after its first turn (the game keeps the problem's count); a GUI asks anew every time.
int16_t MateDepthFor(int mateMoves, bool white) {
    int n = std::clamp(mateMoves, 1, Uci.Caps.Quick ? 1 : MaxMateMoves);
    if (white && Game.MoveNumber > 1) ++n;
    return static_cast<int16_t>(n);
}

int DepthLimitFor(const GoLimits& limits) {
    int depth = std::max(limits.Depth, 0);
    if (Uci.Caps.MaxSearchDepth > 0)
        depth = depth > 0 ? std::min(depth, Uci.Caps.MaxSearchDepth) : Uci.Caps.MaxSearchDepth;
    return depth;
}

}  // namespace

GoLimits ParseGo(const std::vector<std::string>& tokens) {
    GoLimits limits;
    for (size_t at = 1; at < tokens.size(); ++at) {
        const std::string& word = tokens[at];
        if (word == "infinite") { limits.Infinite = true; continue; }
        if (word == "ponder") continue;                  // no pondering: an ordinary search
        if (word == "searchmoves") {
            while (at + 1 < tokens.size() && !IsGoWord(tokens[at + 1])) limits.SearchMoves.push_back(tokens[++at]);
            continue;
        }
        if (!IsGoWord(word)) {
            SendInfoString("go: unknown word " + Shown(word));
            continue;
        }
        long long value = 0;
        if (at + 1 >= tokens.size() || !ParseNumber(tokens[at + 1], value)) {
            SendInfoString("go: " + word + " needs a number");
            continue;
        }
        ++at;
        long long time = std::max(value, 0LL);
        if (word == "wtime") limits.WhiteTime = time;
        else if (word == "btime") limits.BlackTime = time;
        else if (word == "winc") limits.WhiteInc = time;
        else if (word == "binc") limits.BlackInc = time;
        else if (word == "movestogo") limits.MovesToGo = time;
        else if (word == "movetime") limits.MoveTime = time;
        else if (word == "nodes") limits.Nodes = std::max(value, 1LL);
        else if (word == "depth") limits.Depth = std::max(ToInt(value), 1);   // at least one iteration
        else if (word == "mate") limits.Mate = std::max(ToInt(value), 1);
        else if (word == "perft") limits.Perft = ToInt(value);
    }
    return limits;
}

std::string ScoreText(int16_t whiteScore, bool whiteToMove) {
    int score = whiteToMove ? whiteScore : -whiteScore;
    int magnitude = std::abs(score);
    if (magnitude <= MateThreshold || magnitude > RootMateScore) return "cp " + std::to_string(score);
    // The move made at ply p mates with 30001 - p; a mate by the root move scores 30000.
    int ply = magnitude == RootMateScore ? 1 : 30001 - magnitude;
    int moves = score > 0 ? (ply + 1) / 2 : -std::max(ply / 2, 1);
    return "mate " + std::to_string(moves);
}

namespace {

long long NodesSoFar() { return static_cast<long long>(Srch.NodeCount) + Srch.NodeBatch; }

// One info line; `line` is the multipv number, 0 when a single line is asked for.
void SendInfo(int depth, int16_t whiteScore, const std::string& move, int line = 0) {
    long long ms = std::llround(std::max(0.0, ElapsedTime()) * 1000.0);
    std::string multipv = line > 0 ? " multipv " + std::to_string(line) : "";
    Send("info depth " + std::to_string(depth) + multipv + " score " + ScoreText(whiteScore, Uci.Current.White) +
         " nodes " + std::to_string(NodesSoFar()) + " time " + std::to_string(ms) + " pv " + move);
    if (line <= 1) Uci.Current.LastReported = move;
}

// The root entries, best first; of equal scores the one searched first.  After a found mate
// only the mating and mated lines have scores, the others were cut off by the hunt.
int RankRootEntries(bool white, int* order) {
    const int count = Pos.MoveList[1].Count;
    int n = 0;
    for (int i = 1; i <= count; ++i)
        if (!Srch.MateFound || i == BestRootEntry(white) || std::abs(Srch.RootScore[i]) > MateThreshold) order[n++] = i;
    std::stable_sort(order, order + n, [white](int a, int b) { return Better(Srch.RootScore[a], Srch.RootScore[b], white); });
    return n;
}

}  // namespace

void ReportIteration() {
    if (Pos.MoveList[1].Count < 1) return;
    const int depth = std::max<int>(Srch.CompletedDepth, 1);
    if (Uci.Options.MultiPV <= 1) {
        int best = BestRootEntry(Uci.Current.White);
        const Move& move = Pos.MoveList[1].Moves[best];
        SendInfo(depth, Srch.RootScore[best], UciMoveText(move.From, move.To));
    } else {
        int order[MaxMoves];
        const int lines = std::min(RankRootEntries(Uci.Current.White, order), Uci.Options.MultiPV);
        for (int k = 0; k < lines; ++k) {
            const Move& move = Pos.MoveList[1].Moves[order[k]];
            SendInfo(depth, Srch.RootScore[order[k]], UciMoveText(move.From, move.To), k + 1);
        }
    }
    long long nodes = NodesSoFar();
    bool deepEnough = Uci.Current.DepthLimit > 0 && Srch.CompletedDepth >= Uci.Current.DepthLimit;
    bool enoughNodes = Uci.Current.NodeLimit > 0 && nodes >= Uci.Current.NodeLimit;
    if (deepEnough || enoughNodes) Srch.StopSearch = true;
}

std::string ThinkMove(const GoLimits& limits) {
    bool white = Pos.SideToMove;
    TimeBudget budget = ComputeBudget(limits, white, Uci.Options.MoveOverheadMs);
    const StrengthStep strength = StrengthFor(Uci.Options.LimitStrength, Uci.Options.Elo);
    budget.Level *= strength.TimeShare;
    budget.Deadline *= strength.TimeShare;
    if (Uci.Caps.Quick) budget.Level = 0.0;
    if (Uci.Caps.MaxSeconds > 0 && (budget.Deadline == 0.0 || budget.Deadline > Uci.Caps.MaxSeconds))
        budget.Deadline = Uci.Caps.MaxSeconds;
    Engine.Level = budget.Level;
    Srch.Deadline = budget.Deadline;
    // The game's small-Level rules would cut a short budget to two plies; the quick caps keep
    // them, so that a Level of 0 is two plies.
    Srch.SmallLevelRules = Uci.Caps.Quick;
    const bool ownStart = Srch.SteadyStart < 0;
    if (ownStart) Srch.SteadyStart = SteadySeconds();
    int depthLimit = DepthLimitFor(limits);
    if (strength.Depth > 0) depthLimit = depthLimit > 0 ? std::min(depthLimit, strength.Depth) : strength.Depth;
    Uci.Current = UciSearch{white, depthLimit, std::max(limits.Nodes, 0LL), ""};
    const bool varyingBefore = Engine.Varying;
    Engine.Varying = strength.Vary;
    bool mateSearch = limits.Mate > 0;
    bool extendedBefore = Engine.ExtendedTime;
    Engine.MateDepth = mateSearch ? MateDepthFor(limits.Mate, white) : 0;

    Move best;
    int16_t score = 0;
    Think(white, Game.MoveNumber, best, score);
    if (!IsListedMove(best.From, best.To)) best = Pos.MoveList[1].Moves[1];
    std::string move = UciMoveText(best.From, best.To);
    // An interrupted iteration may have found a better move than the last one reported.
    if (move != Uci.Current.LastReported && !Uci.Current.LastReported.empty())
        SendInfo(Srch.CompletedDepth + 1, score, move, Uci.Options.MultiPV > 1 ? 1 : 0);

    // A mate-in-n request is this search's alone: the next go thinks normally again.
    Engine.MateDepth = 0;
    Engine.Varying = varyingBefore;
    if (mateSearch) Engine.ExtendedTime = extendedBefore || Srch.MateFound;
    Srch.Deadline = 0.0;
    Srch.SmallLevelRules = true;
    if (ownStart) Srch.SteadyStart = -1.0;
    Uci.Current = UciSearch{};
    return move;
}

namespace {

// The listed moves that are legal go to Srch.SearchMoves; the others are reported and skipped.
void SetSearchMoves(const std::vector<std::string>& texts) {
    PlyMoveList& allowed = Srch.SearchMoves;
    allowed.Count = 0;
    for (const std::string& text : texts) {
        UciMove move;
        if (std::string why = ParseLegalMove(text, move); !why.empty()) {
            SendInfoString("searchmoves: " + why + ", skipped");
            continue;
        }
        if (allowed.Count >= MaxMoves) break;
        allowed.Moves[++allowed.Count] = Move{static_cast<uint8_t>(move.From), static_cast<uint8_t>(move.To), 0};
    }
    if (!texts.empty() && allowed.Count == 0) SendInfoString("searchmoves lists no legal move; all moves are searched");
}

}  // namespace

void SearchAndReport(const GoLimits& limits) {
    // The time the GUI gave counts from the moment the go line was read, not from its turn in
    // the queue: a long position line before it must not come out of the budget.
    Srch.SteadyStart = Uci.CommandArrival >= 0 ? Uci.CommandArrival : SteadySeconds();
    Uci.CommandArrival = -1.0;
    bool white = Pos.SideToMove;
    SetSearchMoves(limits.SearchMoves);
    GenerateMoves(white, 1);
    RestrictRootMoves();
    int count = Pos.MoveList[1].Count;
    std::string move;
    if (count < 1) {
        SendInfoString("no legal move");
        move = "0000";
    } else if (BookMove(limits, move)) {
        SendInfoString("book move " + move);
    } else if (count == 1) {
        move = UciMoveText(Pos.MoveList[1].Moves[1].From, Pos.MoveList[1].Moves[1].To);
    } else {
        move = ThinkMove(limits);
    }
    Srch.SteadyStart = -1.0;
    Srch.SearchMoves.Count = 0;
    if (limits.Infinite) WaitForStop();
    Send("bestmove " + move);
}

void CommandGo(const std::vector<std::string>& tokens) {
    GoLimits limits = ParseGo(tokens);
    if (limits.Perft >= 0) {
        int cap = Uci.Caps.MaxPerftDepth > 0 ? Uci.Caps.MaxPerftDepth : MaxPerftDepth;
        BeginBusy(Work::Perft);
        RunPerft(std::min(limits.Perft, cap));
    } else {
        BeginBusy(Work::Search, limits.Infinite);
        SearchAndReport(limits);
    }
    EndBusy();
}

}  // namespace zamu
