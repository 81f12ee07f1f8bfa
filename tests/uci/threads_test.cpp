// The Threads option: shown with its range, and any number of threads gives the same info
// lines (but for the counts and times) and the same best move as one.
#include <regex>

#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

using UciThreadsOption = UciSession;

// Removes the fields that may differ with the number of threads; depth, score and move stay and
// have to agree exactly.
std::vector<std::string> WithoutCounts(const std::vector<std::string>& lines) {
    static const std::regex counts(" nodes [0-9]+ time [0-9]+");
    std::vector<std::string> kept;
    for (const std::string& line : lines) kept.push_back(std::regex_replace(line, counts, ""));
    return kept;
}

TEST_F(UciThreadsOption, ShownWithItsRangeAndChecked) {
    std::vector<std::string> answer = Run("uci");
    const std::string shown = "option name Threads type spin default 1 min 1 max " + std::to_string(ThreadsLimit());
    EXPECT_NE(std::find(answer.begin(), answer.end(), shown), answer.end());
    EXPECT_GE(ThreadsLimit(), 1);
    EXPECT_LE(ThreadsLimit(), MaxThreads);
    // Each bad value gets one line of complaint and leaves the single thread in place.
    for (const char* bad : {"0", "-1", "257", "many"}) {
        EXPECT_EQ(Run(std::string("setoption name Threads value ") + bad).size(), 1u) << bad;
        EXPECT_EQ(SearchThreads(), 1);
    }
    EXPECT_TRUE(Run("setoption name Threads value 2").empty());
    // On a machine whose limit is 1, the value 2 is still accepted silently but held to 1.
    EXPECT_EQ(SearchThreads(), ThreadsLimit() >= 2 ? 2 : 1);
    Run("ucinewgame");
    ResetUciState();
    EXPECT_EQ(SearchThreads(), 1) << "a reset engine has one thread again";
}

TEST_F(UciThreadsOption, GoDepthIsTheSameOnAnyNumberOfThreads) {
    const std::string positions[] = {
        "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9",
        "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6",
        "position fen 2r3k1/5pp1/p3p2p/1p1rP3/3R4/P4N1P/1P3PP1/3R2K1 b - - 0 30",
    };
    for (const std::string& position : positions) {
        SCOPED_TRACE(position);
        Run("setoption name Threads value 1");
        // The one-thread answer is the reference for this position.
        const std::vector<std::string> one = WithoutCounts(Run(position + "\ngo depth 6"));
        ASSERT_TRUE(StartsWith(one.back(), "bestmove "));
        for (int threads : {3, 8}) {
            // Set directly and not through setoption, which would hold the number to ThreadsLimit,
            // so that 8 threads are tried even on two cores.
            Uci.Options.Threads = threads;   // past the cores of a small machine too
            SetSearchThreads(threads);
            EXPECT_EQ(WithoutCounts(Run(position + "\ngo depth 6")), one) << threads << " threads";
        }
        Run("setoption name MultiPV value 3");
        // The loop above ended with 8 threads and they are still set, so this is the many-thread
        // answer; the one-thread run follows.
        const std::vector<std::string> lines = WithoutCounts(Run(position + "\ngo depth 5"));
        Run("setoption name Threads value 1");
        EXPECT_EQ(WithoutCounts(Run(position + "\ngo depth 5")), lines) << "MultiPV lines too";
        // Back to one line, or the next position's reference would be a MultiPV answer.
        Run("setoption name MultiPV value 1");
    }
}

}  // namespace
}  // namespace zamu::uci_test
