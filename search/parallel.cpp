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
// The same holds one ply lower, for the replies to a root move with the bound of that node
// (PlyBest[2]): the replies to the first root move, often the longest to search, are shared
// by all threads after the first reply; and once every root move is handed out, a thread
// whose root move takes long shares the replies it has not tried yet with the idle threads.
// Each such node is taken in the order the one thread tries its replies.
//
// Each helper thread works on its own tables (thread_local), copied from those of the thread
// that shares a node when it joins; the helpers neither draw nor read the keyboard.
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
constexpr int ReplyPly = 2;
constexpr int16_t NotSearched = 28000;   // root moves scored beyond this are not searched again
constexpr auto WaitStep = std::chrono::milliseconds(1);

// SearchTables::SplitReplies.
constexpr uint8_t SplitFirstMove = 1;    // the first root move's replies, on the root's point
constexpr uint8_t SplitWhenIdle = 2;     // a later root move's, on the second point when idle

enum class JobState : int { Waiting, Done };

struct Job {
    std::atomic<JobState> State{JobState::Waiting};
    int16_t Bound = 0;          // the bound it was searched with
    int16_t Score = 0;
    bool Mate = false;          // a root move that mates
    bool Stopped = false;       // the search was interrupted: the score is worth nothing
    bool Counted = false;       // its positions are in the owner's count
    int64_t Positions = 0;
};

// What is shared: the root moves, or the replies at ply 2 to one root move.
enum class Split { Root, Replies };

// A node shared by the thread searching it (its owner) with the others.
struct SplitPoint {
    std::mutex Lock;
    std::condition_variable JobDone;       // a job finished or a helper left
    std::atomic<bool> Open{false};         // helpers may join
    int Busy = 0;                          // helpers working on it
    std::atomic<bool> Stop{false};         // its helpers end their jobs

    // The owner's tables when the node was shared; read-only while it is open.
    PositionTables NodePos;
    SearchTables NodeSrch;
    Split Kind = Split::Root;
    bool White = true;                     // the side to move at the node
    int Count = 0;                         // jobs 1..Count
    NodeOrder Replies;                     // job k is the reply Replies.Index[k]
    std::atomic<int> NextIndex{0};
    std::atomic<int16_t> TakenBound{0};    // the bound of the results taken so far
    Job Jobs[MaxMoves + 1];
    // Jobs searched with a bound that turned out stale, to be searched again by any thread.
    std::mutex RedoLock;
    int Redo[MaxMoves + 1];
    std::atomic<int> RedoCount{0};
};

// The helper threads, and the two points: the root's (owned by the first thread) and one
// more for a later root move's replies (owned by whichever thread searches that move).
struct Helpers {
    std::mutex Lock;
    std::condition_variable Wake;          // a new iteration, or the end
    unsigned Iteration = 0;                // counts the root points opened
    bool Quit = false;
    int Count = 0;
    std::vector<std::thread> Threads;
    std::atomic<bool> SecondTaken{false};
};

Helpers Pool;
SplitPoint RootPoint, SecondPoint;
// The point whose job this thread works on, for its time poll.
thread_local SplitPoint* Working = nullptr;

bool Better(bool white, int a, int b) { return white ? a > b : a < b; }

// As the one thread does, a root move scored as a forced mate or cut off by the mate hunt is
// not searched again.
bool Searchable(const SplitPoint& sp, int index) {
    return sp.Kind == Split::Replies || std::abs(sp.NodeSrch.RootScore[index]) < NotSearched;
}

bool HelperMustStop() {
    return RootPoint.Stop.load(std::memory_order_relaxed) || (Working && Working->Stop.load(std::memory_order_relaxed));
}

// Searches job `index` of `sp` with the bound `bound` on this thread's tables, and leaves the
// result in the job: a root move (the thread's own RootScore stays as it was) or a reply.
void RunJob(SplitPoint& sp, int index, int16_t bound) {
    Job& job = sp.Jobs[index];
    job.Bound = bound;
    const int64_t before = Srch.NodeCount + Srch.NodeBatch;
    if (sp.Kind == Split::Root) {
        Srch.PlyBest[1] = bound;
        const int16_t old = Srch.RootScore[index];
        if (Srch.MaxDepth >= SplitRepliesFromDepth) Srch.SplitReplies = SplitWhenIdle;
        job.Mate = SearchRootMove(sp.White, index, sp.Count);
        Srch.SplitReplies = 0;
        job.Score = Srch.RootScore[index];
        Srch.RootScore[index] = old;
    } else {
        Srch.PlyBest[ReplyPly] = bound;
        job.Score = TryReply(sp.White, ReplyPly, sp.Replies.Index[index], sp.Replies.Pass[index]);
        job.Mate = false;
    }
    job.Stopped = Srch.StopSearch;
    job.Positions = Srch.NodeCount + Srch.NodeBatch - before;
    job.State.store(JobState::Done, std::memory_order_release);
    std::lock_guard<std::mutex> lock(sp.Lock);
    sp.JobDone.notify_all();
}

int NextRedo(SplitPoint& sp) {
    if (sp.RedoCount.load(std::memory_order_acquire) == 0) return 0;
    std::lock_guard<std::mutex> lock(sp.RedoLock);
    const int n = sp.RedoCount.load();
    if (n == 0) return 0;
    sp.RedoCount.store(n - 1);
    return sp.Redo[n - 1];
}

// A finished job to be searched again with the bound of the results taken so far.
void Requeue(SplitPoint& sp, int index) {
    Job& job = sp.Jobs[index];
    job.Counted = false;
    job.State.store(JobState::Waiting, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(sp.RedoLock);
    const int n = sp.RedoCount.load();
    sp.Redo[n] = index;
    sp.RedoCount.store(n + 1, std::memory_order_release);
}

// Takes a job to search again, else the next one not handed out yet; 0 when none is left.
int NextJob(SplitPoint& sp) {
    for (;;) {
        if (sp.Stop.load(std::memory_order_relaxed)) return 0;
        if (const int redo = NextRedo(sp); redo != 0) return redo;
        if (sp.NextIndex.load(std::memory_order_relaxed) > sp.Count) return 0;
        const int index = sp.NextIndex.fetch_add(1);
        if (index > sp.Count) return 0;
        if (Searchable(sp, index)) return index;
    }
}

bool HasJobs(const SplitPoint& sp) {
    return sp.RedoCount.load(std::memory_order_relaxed) > 0 || sp.NextIndex.load(std::memory_order_relaxed) <= sp.Count;
}

// Joins `sp` if it is open: copies its tables and works on its jobs.  False when not open.
bool Join(SplitPoint& sp) {
    {
        std::lock_guard<std::mutex> lock(sp.Lock);
        if (!sp.Open || sp.Stop.load()) return false;
        ++sp.Busy;
    }
    Pos = sp.NodePos;
    Srch = sp.NodeSrch;
    Srch.Helper = true;
    Srch.StopSearch = false;
    Srch.SplitReplies = 0;
    Working = &sp;
    for (int index = NextJob(sp); index != 0 && !Srch.StopSearch; index = NextJob(sp))
        RunJob(sp, index, sp.TakenBound.load());
    Working = nullptr;
    std::lock_guard<std::mutex> lock(sp.Lock);
    --sp.Busy;
    sp.JobDone.notify_all();
    return true;
}

// A helper's part while the root point is open: its jobs, and those of the second point,
// until the root point closes.
void HelperIteration() {
    while (!RootPoint.Stop.load()) {
        if (HasJobs(RootPoint)) {
            if (!Join(RootPoint)) return;
            continue;
        }
        if (HasJobs(SecondPoint) && Join(SecondPoint)) continue;
        std::unique_lock<std::mutex> lock(RootPoint.Lock);
        RootPoint.JobDone.wait_for(lock, WaitStep);
    }
}

void HelperLoop() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(Pool.Lock);
    for (;;) {
        Pool.Wake.wait(lock, [&] { return Pool.Quit || Pool.Iteration != seen; });
        if (Pool.Quit) return;
        seen = Pool.Iteration;
        lock.unlock();
        HelperIteration();
        lock.lock();
    }
}

void StopHelperThreads() {
    {
        std::lock_guard<std::mutex> lock(Pool.Lock);
        Pool.Quit = true;
    }
    Pool.Wake.notify_all();
    for (std::thread& thread : Pool.Threads) thread.join();
    Pool.Threads.clear();
    Pool.Count = 0;
    Pool.Quit = false;
}

// Ends helper threads still waiting when the program ends.
struct HelperThreadsEnd {
    ~HelperThreadsEnd() { StopHelperThreads(); }
} EndHelpers;

// Opens `sp` for jobs first + 1 .. count with this thread's tables as they stand.  Under the
// lock: a helper copies the tables only once it has counted itself busy under it.
void Open(SplitPoint& sp, Split kind, bool white, int count, int first) {
    std::lock_guard<std::mutex> lock(sp.Lock);
    sp.NodePos = Pos;
    sp.NodeSrch = Srch;
    sp.Kind = kind;
    sp.White = white;
    sp.Count = count;
    for (int i = first + 1; i <= count; ++i) {
        Job& job = sp.Jobs[i];
        job.State.store(JobState::Waiting, std::memory_order_relaxed);
        job.Counted = false;
    }
    sp.TakenBound.store(Srch.PlyBest[kind == Split::Root ? 1 : ReplyPly]);
    sp.RedoCount.store(0);
    sp.NextIndex.store(first + 1);
    sp.Stop.store(false);
    sp.Open = true;
    if (&sp == &RootPoint) {
        // The helpers wait for the root point to open.
        std::lock_guard<std::mutex> poolLock(Pool.Lock);
        ++Pool.Iteration;
        Pool.Wake.notify_all();
    }
}

// The owner's side: the results taken in the one thread's order.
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
void Take(const SplitPoint& sp, Taking& t, const Job& job) {
    if (sp.Kind == Split::Root) {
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

void CountPositions(Job& job) {
    if (job.Counted) return;
    job.Counted = true;
    Srch.NodeCount += job.Positions;
}

// Takes the finished results in order.  A result searched with another bound goes back, with
// the later ones done with the same bound, when `research`; otherwise it ends the taking as
// if not finished.
void TakeResults(SplitPoint& sp, Taking& t, bool research) {
    while (!t.Finished()) {
        if (!Searchable(sp, t.Next)) {
            ++t.Next;
            continue;
        }
        Job& job = sp.Jobs[t.Next];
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
            const int16_t stale = job.Bound;
            for (int j = t.Count; j >= t.Next; --j) {   // pushed last, this one comes first
                Job& later = sp.Jobs[j];
                if (later.State.load(std::memory_order_acquire) == JobState::Done && later.Bound == stale) {
                    CountPositions(later);
                    Requeue(sp, j);
                }
            }
            return;
        }
        Take(sp, t, job);
        sp.TakenBound.store(t.Bound);
        ++t.Next;
    }
}

// Closes `sp` and lets its helpers finish: after a stop they end within one poll.
void Close(SplitPoint& sp) {
    sp.Stop.store(true);
    std::unique_lock<std::mutex> lock(sp.Lock);
    sp.Open = false;
    sp.JobDone.wait(lock, [&] { return sp.Busy == 0; });
}

// The owner's stop test while it waits: the poll's, or a helper's for a helper.
bool OwnerMustStop() {
    if (!Srch.Helper) return TimeLimitReached();
    PollHelper();
    return Srch.StopSearch;
}

// Waits a little for the job to be taken next; true when the search must stop.
bool WaitForNext(SplitPoint& sp, const Taking& t) {
    std::unique_lock<std::mutex> lock(sp.Lock);
    sp.JobDone.wait_for(lock, WaitStep, [&] {
        return sp.Jobs[t.Next].State.load(std::memory_order_acquire) == JobState::Done ||
               sp.RedoCount.load(std::memory_order_relaxed) > 0;
    });
    lock.unlock();
    return OwnerMustStop();
}

// Opens `sp` for jobs first + 1 .. t.Count and takes the results; the thread's StopSearch
// tells whether the taking ended at a job not finished.
void SearchJobs(SplitPoint& sp, Split kind, Taking& t, int first) {
    Open(sp, kind, t.White, t.Count, first);
    SplitPoint* const outer = Working;
    while (!t.Finished()) {
        TakeResults(sp, t, true);
        if (t.Finished() || Srch.StopSearch) break;
        if (const int index = NextJob(sp); index != 0) {
            Working = &sp;
            RunJob(sp, index, sp.TakenBound.load());
            Working = outer;
        } else if (WaitForNext(sp, t)) {
            Srch.StopSearch = true;
        }
    }
    Close(sp);
    if (Srch.StopSearch) TakeResults(sp, t, false);   // what finished before the stop still counts
    for (int i = first + 1; i <= t.Count; ++i)
        if (sp.Jobs[i].State.load(std::memory_order_acquire) == JobState::Done) CountPositions(sp.Jobs[i]);
    Srch.StopSearch = Srch.StopSearch || t.Stopped;
}

// Idle threads are there when every root move has been handed out.
bool IdleThreadsWait() { return RootPoint.Open && !HasJobs(RootPoint); }

}  // namespace

void SetSearchThreads(int threads) {
    StopHelperThreads();
    const int helpers = std::max(threads, 1) - 1;
    for (int i = 0; i < helpers; ++i) Pool.Threads.emplace_back(HelperLoop);
    Pool.Count = helpers;
}

int SearchThreads() { return Pool.Count + 1; }

void PollHelper() {
    if (HelperMustStop() || Srch.ExternalStop.load(std::memory_order_relaxed)) Srch.StopSearch = true;
    // Only the adapter's steady clock is read off the first thread.
    if (Srch.Deadline > 0 && Srch.SteadyStart >= 0 && ElapsedTime() >= Srch.Deadline) Srch.StopSearch = true;
}

bool SearchRootInParallel(bool white, int count) {
    if (Pool.Count == 0 || Srch.Helper || Srch.MatePhase || Srch.MaxDepth < ParallelFromDepth) return false;
    int first = 1;
    while (first <= count && std::abs(Srch.RootScore[first]) >= NotSearched) ++first;
    if (first >= count) return false;                      // nothing to share
    if (Srch.MaxDepth >= SplitRepliesFromDepth) Srch.SplitReplies = SplitFirstMove;
    const bool mate = SearchRootMove(white, first, count);
    Srch.SplitReplies = 0;
    if (!mate && !Srch.StopSearch) {
        Taking t{white, count, first + 1, Srch.PlyBest[1]};
        SearchJobs(RootPoint, Split::Root, t, first);
        Srch.PlyBest[1] = t.Bound;
    }
    return true;
}

int16_t SearchRepliesInParallel(bool white, bool checked) {
    constexpr int ply = ReplyPly;
    const bool firstMove = Srch.SplitReplies == SplitFirstMove;
    if (Srch.StopSearch) return Search(white, ply, checked);   // its own rule for a stop
    NodeOrder order;
    OrderNode(white, ply, checked, order);
    if (order.Count < 3) return Search(white, ply, checked);
    // As Search: the value to beat, the bound for the ply below, the replies one by one
    // until they are shared.
    int best = StartingBest(white, ply);
    Srch.PlyBest[ply] = white ? -31000 : 31000;
    int next = 1;
    bool shared = false;
    for (;;) {
        const int value = TryReply(white, ply, order.Index[next], order.Pass[next]);
        ++next;
        if (Better(white, value, best)) best = value;
        const bool cut = NodeCutsOff(white, ply, best);
        RaiseNodeBound(white, ply, best);
        if (cut || Srch.StopSearch || next > order.Count) return static_cast<int16_t>(best);
        if (next == order.Count) continue;   // one reply left: not worth sharing
        if (firstMove) break;
        if (IdleThreadsWait() && !Pool.SecondTaken.exchange(true)) {
            shared = true;
            break;
        }
    }
    SplitPoint& sp = firstMove ? RootPoint : SecondPoint;
    sp.Replies = order;
    Taking t{white, order.Count, next, Srch.PlyBest[ply]};
    t.Best = best;
    SearchJobs(sp, Split::Replies, t, next - 1);
    Srch.PlyBest[ply] = t.Bound;
    if (shared) Pool.SecondTaken.store(false);
    return static_cast<int16_t>(t.Best);
}

}  // namespace zamu
