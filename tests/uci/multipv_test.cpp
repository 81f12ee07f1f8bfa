// MultiPV: K lines per completed depth from the root scores, best first, each move once.
#include <map>
#include <regex>
#include <set>

#include "rules/movegen.h"
#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

using UciMultiPV = UciSession;

// One parsed info line. Centipawns holds the result of Ordinal, so a mate appears there as a
// number near plus or minus 100000 and compares directly with ordinary scores.
struct PvLine {
    int Depth, Rank, Centipawns;
    std::string Move;
};

// Mate scores rank above (below) every centipawn score.
int Ordinal(const std::string& kind, int value) {
    if (kind == "cp") return value;
    // A nearer mate ranks higher: mate 1 gives 99999 and mate 2 gives 99998. Being mated later
    // ranks better: mate -1 gives -99999 and mate -3 gives -99997.
    return value > 0 ? 100000 - value : -100000 - value;
}

std::vector<PvLine> PvLines(const std::vector<std::string>& answer) {
    // The whole line has to match, so an info line without the multipv field, or with more than
    // one move after pv, is dropped silently. Callers therefore check how many lines they got.
    static const std::regex info("^info depth ([0-9]+) multipv ([0-9]+) score (cp|mate) (-?[0-9]+) nodes [0-9]+ time [0-9]+ pv ([a-h1-8qrbn]+)$");
    std::vector<PvLine> lines;
    for (const std::string& line : answer) {
        std::smatch m;
        if (std::regex_match(line, m, info))
            lines.push_back({std::stoi(m[1]), std::stoi(m[2]), Ordinal(m[3], std::stoi(m[4])), m[5]});
    }
    return lines;
}

TEST_F(UciMultiPV, LinesPerDepthAreOrderedAndDistinct) {
    // A Legal of 0 gives no expected count; the generated count is still used for the number of
    // lines.
    struct Case { const char* Position; int K; int Depth; int Legal; };
    const Case cases[] = {
        {"position startpos", 4, 4, 20},
        {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 3, 48},
        {"position fen r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1PNBPN2/PBQ2PPP/R4RK1 b - - 0 11", 500, 3, 0},   // all of them
        {"position fen 8/8/4k3/3p4/3P4/4K3/8/8 b - - 0 1", 3, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        Run("setoption name MultiPV value " + std::to_string(c.K) + "\n" + c.Position);
        GenerateMoves(Pos.SideToMove, 1);
        const int legal = Pos.MoveList[1].Count;
        if (c.Legal > 0) {
            EXPECT_EQ(legal, c.Legal);
        }
        std::vector<std::string> answer = Run("go depth " + std::to_string(c.Depth));
        std::map<int, std::vector<PvLine>> byDepth;
        for (const PvLine& line : PvLines(answer)) byDepth[line.Depth].push_back(line);
        // Every depth from the first to the last must have been reported. Stopping here on a
        // mismatch also keeps the map from being empty when its last entry is read below.
        ASSERT_EQ(static_cast<int>(byDepth.size()), c.Depth);
        for (const auto& [depth, lines] : byDepth) {
            SCOPED_TRACE(depth);
            // With K 4 and 20 moves there are 4 lines; K 500 gives one line for each move.
            ASSERT_EQ(static_cast<int>(lines.size()), std::min(c.K, legal));
            std::set<std::string> moves;
            for (size_t k = 0; k < lines.size(); ++k) {
                EXPECT_EQ(lines[k].Rank, static_cast<int>(k) + 1);
                if (k > 0) {
                    // Equal scores may stand side by side, so the order is not strict.
                    EXPECT_LE(lines[k].Centipawns, lines[k - 1].Centipawns) << lines[k].Move;
                }
                moves.insert(lines[k].Move);
                UciMove move;
                EXPECT_EQ(ParseLegalMove(lines[k].Move, move), "");
            }
            EXPECT_EQ(moves.size(), lines.size()) << "each root move once";
        }
        // The last map entry is the deepest iteration, and its first line is the one ranked 1.
        EXPECT_EQ(answer.back(), "bestmove " + byDepth.rbegin()->second.front().Move);
    }
}

// One line is the usual info line, and MultiPV changes neither the search nor its move.
TEST_F(UciMultiPV, OneLineKeepsTheUsualFormAndTheSameMove) {
    const std::string position = "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9\n";
    std::vector<std::string> single = Run(position + "go depth 4");
    EXPECT_EQ(CountStartingWith(single, "info depth 4 score "), 1);
    std::vector<std::string> multi = Run("setoption name MultiPV value 3\n" + position + "go depth 4");
    EXPECT_EQ(single.back(), multi.back());
    std::vector<PvLine> lines = PvLines(multi);
    ASSERT_FALSE(lines.empty());
    // The last but one line is the final info line; dropping 13 characters removes "info depth 4
    // ". The rest includes nodes and time, so these must agree too.
    EXPECT_NE(std::find(multi.begin(), multi.end(), "info depth 4 multipv 1 " + single[single.size() - 2].substr(13)), multi.end())
        << "the first line is the single one, numbered";
    // Both values are refused with one line each, and the 3 set above stays.
    EXPECT_EQ(Run("setoption name MultiPV value 0\nsetoption name MultiPV value 501").size(), 2u);
    EXPECT_EQ(Uci.Options.MultiPV, 3);
}

// After a found mate only moves with a real score are listed.
TEST_F(UciMultiPV, AMateListsOnlyScoredMoves) {
    std::vector<std::string> answer = Run("setoption name MultiPV value 10\nposition fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 3");
    std::vector<PvLine> lines = PvLines(answer);
    ASSERT_FALSE(lines.empty());
    // This is the first line printed, so the mate has to lead from the earliest reported
    // iteration.
    EXPECT_EQ(lines.front().Move, "d1d8");
    for (const std::string& line : answer) EXPECT_EQ(line.find("cp 28400"), std::string::npos) << line;
    EXPECT_EQ(answer.back(), "bestmove d1d8");
}

}  // namespace
}  // namespace zamu::uci_test
