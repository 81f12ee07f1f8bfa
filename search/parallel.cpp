// The root search on several threads, with exactly the result of one thread.
//
// A root move's score depends on the position, the iteration and one number besides: the
// bound of the root (PlyBest[1]) when its search starts, the best score of the root moves
// searched before it.  So the first root move is searched as always, and the others are
// handed out in root order to all threads, each searching with the bound of the results
// taken so far.  The first thread takes the results in root order: a result stands when the
// bound it was searched with is the bound the one thread would have had at that move, and is
// searched again with that bound otherwise (the bound changes seldom once the first move,
// the best of the last iteration, has set it).  A stop or a mate ends the taking at the first
// root move not finished, so that the scores are ones the one thread could have left.
//
// The first root move, often the longest to search, is shared the same way one ply lower:
// its replies after the first are handed out with the bound of that node (PlyBest[2]) known
// when each starts, and taken in the order the one thread tries them.
//
// Each helper thread works on its own tables (thread_local), copied from the root's when an
// iteration is handed out; the helpers neither draw nor read the keyboard.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "rules/movegen.h"
#include "search/search.h"
#include "search/think_internal.h"

namespace zamu {

namespace {

// Shallow iterations take a few milliseconds: handing them out costs more than it brings.
constexpr int ParallelFromDepth = 3;
constexpr int SplitRepliesFromDepth = 4;
constexpr int16_t NotSearched = 28000;   // root moves scored beyond this are not searched again
constexpr auto WaitStep = std::chrono::milliseconds(1);

enum class JobState : int { Waiting, Done };

struct RootJob {
    std::atomic<JobState> State{JobState::Waiting};
    int16_t Bound = 0;          // the root bound it was searched with
    int16_t Score = 0;
    bool Mate = false;
    bool Stopped = false;       // the search was interrupted: the score is worth nothing
    bool Counted = false;       // its positions are in the first thread's count
    int64_t Positions = 0;
};

// What is handed out: the root moves, or the replies at ply 2 to the first root move.
enum class Split { Root, Replies };

// What the first thread hands out, one node at a time.
struct RootWork {
    std::mutex Lock;
    std::condition_variable HelpersWake;   // a new iteration, or the end
    std::condition_variable JobDone;       // a helper finished a root move or left
    unsigned Iteration = 0;                // counts the iterations handed out
    bool Quit = false;
    int Helpers = 0;                       // helper threads running
    int Busy = 0;                          // helpers inside the current iteration
    std::vector<std::thread> Threads;

    // The root as the first thread had it after the first move; read-only while jobs run.
    PositionTables RootPos;
    SearchTables RootSrch;
    Split Kind = Split::Root;
    bool White = true;                     // the side to move at the node
    int Count = 0;                         // jobs 1..Count
    NodeOrder Replies;                     // job k is the reply Replies.Index[k]
    std::atomic<int> NextIndex{0};
    std::atomic<int16_t> TakenBound{0};    // the bound of the results taken so far
    std::atomic<bool> StopHelpers{false};
    RootJob Jobs[MaxMoves + 1];
    // Jobs searched with a bound that turned out stale, to be searched again by any thread.
    std::mutex RedoLock;
    int Redo[MaxMoves + 1];
    std::atomic<int> RedoCount{0};
};

RootWork Work;

bool Better(bool white, int a, int b) { return white ? a > b : a < b; }
// As the one thread does, a root move scored as a forced mate or cut off by the mate hunt is
// not searched again.
bool Searchable(int index) {
    return Work.Kind == Split::Replies || std::abs(Work.RootSrch.RootScore[index]) < NotSearched;
}

constexpr int ReplyPly = 2;

// Searches job `index` with the bound `bound` on this thread's tables, and leaves the result
// in the job: a root move (the thread's own RootScore stays as it was) or a reply.
void RunJob(int index, int16_t bound) {
    RootJob& job = Work.Jobs[index];
    job.Bound = bound;
    const int64_t before = Srch.NodeCount + Srch.NodeBatch;
    if (Work.Kind == Split::Root) {
        Srch.PlyBest[1] = bound;
        const int16_t old = Srch.RootScore[index];
        job.Mate = SearchRootMove(Work.White, index, Work.Count);
        job.Score = Srch.RootScore[index];
        Srch.RootScore[index] = old;
    } else {
        Srch.PlyBest[ReplyPly] = bound;
        job.Score = TryReply(Work.White, ReplyPly, Work.Replies.Index[index], Work.Replies.Pass[index]);
        job.Mate = false;
    }
    job.Stopped = Srch.StopSearch;
    job.Positions = Srch.NodeCount + Srch.NodeBatch - before;
    job.State.store(JobState::Done, std::memory_order_release);
}

int NextRedo() {
    if (Work.RedoCount.load(std::memory_order_acquire) == 0) return 0;
    std::lock_guard<std::mutex> lock(Work.RedoLock);
    const int n = Work.RedoCount.load();
    if (n == 0) return 0;
    Work.RedoCount.store(n - 1);
    return Work.Redo[n - 1];
}

// A finished job to be searched again with the bound of the results taken so far.
void Requeue(int index) {
    RootJob& job = Work.Jobs[index];
    job.Counted = false;
    job.State.store(JobState::Waiting, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(Work.RedoLock);
    const int n = Work.RedoCount.load();
    Work.Redo[n] = index;
    Work.RedoCount.store(n + 1, std::memory_order_release);
}

// Takes a job to search again, else the next one not handed out yet; 0 when none is left.
int NextJob() {
    for (;;) {
        if (Work.StopHelpers.load(std::memory_order_relaxed)) return 0;
        if (const int redo = NextRedo(); redo != 0) return redo;
        const int index = Work.NextIndex.fetch_add(1);
        if (index > Work.Count) return 0;
        if (Searchable(index)) return index;
    }
}

void HelperIteration() {
    Pos = Work.RootPos;
    Srch = Work.RootSrch;
    Srch.Helper = true;
    Srch.StopSearch = false;
    for (int index = NextJob(); index != 0 && !Srch.StopSearch; index = NextJob()) {
        RunJob(index, Work.TakenBound.load());
        std::lock_guard<std::mutex> lock(Work.Lock);
        Work.JobDone.notify_all();
    }
}

void HelperLoop() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(Work.Lock);
    for (;;) {
        Work.HelpersWake.wait(lock, [&] { return Work.Quit || Work.Iteration != seen; });
        if (Work.Quit) return;
        seen = Work.Iteration;
        // Woken too late for an iteration that is over: its root may already be rewritten.
        if (Work.StopHelpers.load()) continue;
        ++Work.Busy;
        lock.unlock();
        HelperIteration();
        lock.lock();
        --Work.Busy;
        Work.JobDone.notify_all();
    }
}

void StopHelperThreads() {
    {
        std::lock_guard<std::mutex> lock(Work.Lock);
        Work.Quit = true;
    }
    Work.HelpersWake.notify_all();
    for (std::thread& thread : Work.Threads) thread.join();
    Work.Threads.clear();
    Work.Helpers = 0;
    Work.Quit = false;
}

// Ends helper threads still waiting when the program ends.
struct HelperThreadsEnd {
    ~HelperThreadsEnd() { StopHelperThreads(); }
} EndHelpers;

// Hands out jobs first + 1 .. count with the tables as they stand.  Under the lock: a helper
// copies the tables only once it has counted itself busy under it.
void HandOut(Split kind, bool white, int count, int first) {
    std::lock_guard<std::mutex> lock(Work.Lock);
    Work.RootPos = Pos;
    Work.RootSrch = Srch;
    Work.Kind = kind;
    Work.White = white;
    Work.Count = count;
    for (int i = first + 1; i <= count; ++i) {
        RootJob& job = Work.Jobs[i];
        job.State.store(JobState::Waiting, std::memory_order_relaxed);
        job.Counted = false;
    }
    Work.TakenBound.store(Srch.PlyBest[kind == Split::Root ? 1 : ReplyPly]);
    Work.RedoCount.store(0);
    Work.NextIndex.store(first + 1);
    Work.StopHelpers.store(false);
    ++Work.Iteration;
    Work.HelpersWake.notify_all();
}

// The first thread's side: the results taken in the one thread's order.
struct Taking {
    bool White;
    int Count;
    int Next;              // the next job to take
    int16_t Bound;         // the one thread's bound before job Next
    int Best = 0;          // of the replies: the node's best value so far
    bool Mate = false;     // a root move mates, or a reply cuts the node off
    bool Stopped = false;

    bool Finished() const { return Mate || Stopped || Next > Count; }
};

// A result searched with the right bound, taken as the one thread takes it.
void Take(Taking& t, const RootJob& job) {
    if (Work.Kind == Split::Root) {
        Srch.RootScore[t.Next] = job.Score;
        if (Better(t.White, job.Score, t.Bound)) t.Bound = job.Score;
        if (job.Mate) t.Mate = true;
    } else {
        if (Better(t.White, job.Score, t.Best)) t.Best = job.Score;
        if (NodeCutsOff(t.White, ReplyPly, t.Best)) t.Mate = true;
        Srch.PlyBest[ReplyPly] = t.Bound;
        RaiseNodeBound(t.White, ReplyPly, t.Best);
        t.Bound = Srch.PlyBest[ReplyPly];
    }
}

void CountPositions(RootJob& job) {
    if (job.Counted) return;
    job.Counted = true;
    Srch.NodeCount += job.Positions;
}

// Takes the finished results in root order; a result searched with another bound is searched
// again here when `research`, and otherwise ends the taking as if not finished.
void TakeResults(Taking& t, bool research) {
    while (!t.Finished()) {
        if (!Searchable(t.Next)) {
            ++t.Next;
            continue;
        }
        RootJob& job = Work.Jobs[t.Next];
        if (job.State.load(std::memory_order_acquire) != JobState::Done) return;
        CountPositions(job);
        if (job.Stopped) {
            t.Stopped = true;
            return;
        }
        if (job.Bound != t.Bound) {
            if (!research) {
                t.Stopped = true;
                return;
            }
            // This one and the later ones done with the same stale bound go again, to
            // whichever thread is free first, this one first.
            const int16_t stale = job.Bound;
            for (int j = t.Count; j >= t.Next; --j) {
                RootJob& later = Work.Jobs[j];
                if (later.State.load(std::memory_order_acquire) == JobState::Done && later.Bound == stale) {
                    CountPositions(later);
                    Requeue(j);
                }
            }
            return;
        }
        Take(t, job);
        Work.TakenBound.store(t.Bound);
        ++t.Next;
    }
}

// Lets the helpers finish: after a stop they end within one poll of the clock.
void WaitForHelpers() {
    Work.StopHelpers.store(true);
    std::unique_lock<std::mutex> lock(Work.Lock);
    Work.JobDone.wait(lock, [] { return Work.Busy == 0; });
}

// Waits a little for the root move to be taken next; true when the think must stop.
bool WaitForNext(const Taking& t) {
    std::unique_lock<std::mutex> lock(Work.Lock);
    Work.JobDone.wait_for(lock, WaitStep, [&] {
        return Work.Jobs[t.Next].State.load(std::memory_order_acquire) == JobState::Done;
    });
    lock.unlock();
    return TimeLimitReached();
}

}  // namespace

void SetSearchThreads(int threads) {
    StopHelperThreads();
    const int helpers = std::max(threads, 1) - 1;
    for (int i = 0; i < helpers; ++i) Work.Threads.emplace_back(HelperLoop);
    Work.Helpers = helpers;
}

int SearchThreads() { return Work.Helpers + 1; }

void PollHelper() {
    if (Work.StopHelpers.load(std::memory_order_relaxed) || Srch.ExternalStop.load(std::memory_order_relaxed))
        Srch.StopSearch = true;
    // Only the adapter's steady clock is read off the first thread.
    if (Srch.Deadline > 0 && Srch.SteadyStart >= 0 && ElapsedTime() >= Srch.Deadline) Srch.StopSearch = true;
}

namespace {

// Hands out jobs first + 1 .. count and takes the results; the thread's StopSearch tells
// whether the taking ended at a job not finished.
void SearchJobs(Split kind, Taking& t, int first) {
    HandOut(kind, t.White, t.Count, first);
    while (!t.Finished()) {
        TakeResults(t, true);
        if (t.Finished() || Srch.StopSearch) break;
        if (const int index = NextJob(); index != 0) {
            RunJob(index, Work.TakenBound.load());
        } else if (WaitForNext(t)) {
            Srch.StopSearch = true;
        }
    }
    WaitForHelpers();
    if (Srch.StopSearch) TakeResults(t, false);   // what finished before the stop still counts
    for (int i = first + 1; i <= t.Count; ++i)
        if (Work.Jobs[i].State.load(std::memory_order_acquire) == JobState::Done) CountPositions(Work.Jobs[i]);
    Srch.StopSearch = Srch.StopSearch || t.Stopped;
}

}  // namespace

bool SearchRootInParallel(bool white, int count) {
    if (Work.Helpers == 0 || Srch.Helper || Srch.MatePhase || Srch.MaxDepth < ParallelFromDepth) return false;
    int first = 1;
    while (first <= count && std::abs(Srch.RootScore[first]) >= NotSearched) ++first;
    if (first >= count) return false;                      // nothing to share
    Srch.SplitReplies = Srch.MaxDepth >= SplitRepliesFromDepth;
    const bool mate = SearchRootMove(white, first, count);
    Srch.SplitReplies = false;
    if (mate || Srch.StopSearch) return true;

    Taking t{white, count, first + 1, Srch.PlyBest[1]};
    SearchJobs(Split::Root, t, first);
    Srch.PlyBest[1] = t.Bound;
    return true;
}

int16_t SearchRepliesInParallel(bool white, bool checked) {
    constexpr int ply = ReplyPly;
    if (Srch.StopSearch) return Search(white, ply, checked);   // its own rule for a stop
    NodeOrder& order = Work.Replies;
    OrderNode(white, ply, checked, order);
    if (order.Count < 3) return Search(white, ply, checked);
    // As Search: the value to beat, the bound for the ply below, then the first reply here.
    int best = StartingBest(white, ply);
    Srch.PlyBest[ply] = white ? -31000 : 31000;
    const int value = TryReply(white, ply, order.Index[1], order.Pass[1]);
    if (Better(white, value, best)) best = value;
    const bool cut = NodeCutsOff(white, ply, best);
    RaiseNodeBound(white, ply, best);
    if (cut || Srch.StopSearch) return static_cast<int16_t>(best);

    Taking t{white, order.Count, 2, Srch.PlyBest[ply]};
    t.Best = best;
    SearchJobs(Split::Replies, t, 1);
    Srch.PlyBest[ply] = t.Bound;
    return static_cast<int16_t>(t.Best);
}

}  // namespace zamu
