// UCI_LimitStrength and UCI_Elo: the options, the clamping of the rating and what a limited
// engine does with it.
#include <regex>

#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

using UciStrength = UciSession;

TEST_F(UciStrength, OptionsAreShownAndRatingsOffTheRangeAreHeld) {
    std::vector<std::string> answer = Run("uci");
    EXPECT_NE(std::find(answer.begin(), answer.end(), "option name UCI_LimitStrength type check default false"), answer.end());
    EXPECT_NE(std::find(answer.begin(), answer.end(), "option name UCI_Elo type spin default " + std::to_string(MaxUciElo) +
                        " min " + std::to_string(MinUciElo) + " max " + std::to_string(MaxUciElo)), answer.end());
    struct Case { const char* Value; int Elo; bool Complaint; };
    const Case cases[] = {{"1000", 1000, false}, {"100", MinUciElo, false}, {"3000", MaxUciElo, false},
                          {"0", MinUciElo, false}, {"-5", MinUciElo, true}, {"strong", MinUciElo, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        std::vector<std::string> said = Run(std::string("setoption name UCI_Elo value ") + c.Value);
        EXPECT_EQ(said.size(), c.Complaint ? 1u : 0u);
        EXPECT_EQ(Uci.Options.Elo, c.Elo);
    }
    EXPECT_TRUE(Run("setoption name UCI_LimitStrength value true").empty());
    EXPECT_TRUE(Uci.Options.LimitStrength);
    EXPECT_EQ(Run("setoption name UCI_LimitStrength value sometimes").size(), 1u);
}

// A higher rating never searches fewer plies or thinks shorter, and plays at a step near it;
// the top of the range and an engine not limited are the full engine.
TEST_F(UciStrength, StepsGrowWithTheRating) {
    StrengthStep before = StrengthFor(true, MinUciElo);
    EXPECT_GT(before.Depth, 0);
    for (int elo = MinUciElo; elo <= MaxUciElo; elo += 10) {
        StrengthStep step = StrengthFor(true, elo);
        EXPECT_LE(std::abs(step.Elo - elo), 150) << elo;
        bool deeper = step.Depth == 0 || (before.Depth != 0 && step.Depth >= before.Depth);
        EXPECT_TRUE(deeper) << elo;
        EXPECT_GE(step.TimeShare, before.TimeShare) << elo;
        before = step;
    }
    for (StrengthStep full : {StrengthFor(true, MaxUciElo), StrengthFor(false, MinUciElo)}) {
        EXPECT_EQ(full.Depth, 0);
        EXPECT_EQ(full.TimeShare, 1.0);
        EXPECT_FALSE(full.Vary);
    }
}

// The limited engine stops at its step's depth, also under a deeper go depth, and the game's
// own varying switch is left as it was.
TEST_F(UciStrength, ALimitedSearchStopsAtItsDepth) {
    Run("setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " + std::to_string(MinUciElo));
    const int depth = StrengthFor(true, MinUciElo).Depth;
    std::vector<std::string> answer = Run("position startpos moves e2e4 e7e5\ngo depth 6");
    std::regex depthField("^info depth ([0-9]+) ");
    int deepest = 0;
    for (const std::string& line : answer) {
        std::smatch m;
        if (std::regex_search(line, m, depthField)) deepest = std::max(deepest, std::stoi(m[1]));
    }
    EXPECT_GE(deepest, 1);
    EXPECT_LE(deepest, depth + 1) << "an interrupted iteration's move may be reported one deeper";
    EXPECT_TRUE(StartsWith(answer.back(), "bestmove "));
    EXPECT_FALSE(Engine.Varying);
    Run("setoption name UCI_LimitStrength value false");
    answer = Run("go depth 4");
    EXPECT_NE(CountStartingWith(answer, "info depth 4 "), 0);
}

}  // namespace
}  // namespace zamu::uci_test
