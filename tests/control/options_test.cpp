// The command line: what each option sets and the exit codes of --help and bad options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/options.h"

namespace zamu {
namespace {

// Runs the option parser on a made-up command line and checks its return code, what it printed,
// and the fields it left in the global ProgramOptions. A code of -1 means that the program should
// go on, while 0 and 2 are exit codes. Parse adds the program name and captures both output
// streams around the call, and the fixture restores the defaults after each test because the
// options are shared.
int Parse(std::vector<std::string> words, std::string* out = nullptr, std::string* err = nullptr) {
    words.insert(words.begin(), "zamu");
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so the program name has to be inserted before
    // this loop; growing the vector later could leave them dangling.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The count comes from words and so leaves out the closing null pointer, as main receives it.
    const int code = ParseOptions(static_cast<int>(words.size()), argv.data());
    // Both captures are ended even when the caller wants neither text, since the test library
    // allows only one capture of a stream at a time.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string complained = ::testing::internal::GetCapturedStderr();
    if (out) *out = printed;
    if (err) *err = complained;
    return code;
}

class OptionsTest : public ::testing::Test {
protected:
    void TearDown() override { ProgramOptions = Options{}; }
};

TEST_F(OptionsTest, NoOptionsMeanTheWindowWithDefaults) {
    EXPECT_EQ(Parse({}), -1);
    EXPECT_FALSE(ProgramOptions.Headless);
    EXPECT_FALSE(ProgramOptions.SeedGiven);
    EXPECT_EQ(ProgramOptions.PrinterPath, "/dev/lp0");
    EXPECT_FALSE(ProgramOptions.PrinterGiven) << "the default device is never created";
    EXPECT_EQ(ProgramOptions.Scale, 0);
    EXPECT_TRUE(ProgramOptions.ScreenshotFile.empty());
}

TEST_F(OptionsTest, EveryOptionSetsItsField) {
    // The seed is the largest 32-bit value, 2^32 - 1; one more is among the rejected cases below.
    // Values are given both as a separate word and after an equals sign.
    EXPECT_EQ(Parse({"--headless", "--seed", "4294967295", "--screenshot", "end.png", "--printer=/tmp/p",
                     "--scale", "3"}),
              -1);
    EXPECT_TRUE(ProgramOptions.Headless);
    EXPECT_TRUE(ProgramOptions.SeedGiven);
    EXPECT_EQ(ProgramOptions.Seed, 4294967295u);
    EXPECT_EQ(ProgramOptions.ScreenshotFile, "end.png");
    EXPECT_EQ(ProgramOptions.PrinterPath, "/tmp/p");
    EXPECT_TRUE(ProgramOptions.PrinterGiven);
    EXPECT_EQ(ProgramOptions.Scale, 3);

    EXPECT_EQ(Parse({"--seed=0"}), -1);
    // Zero is a valid seed, so this flag, not the value, tells whether one was given.
    EXPECT_TRUE(ProgramOptions.SeedGiven);
    EXPECT_EQ(ProgramOptions.Seed, 0u);
    EXPECT_FALSE(ProgramOptions.Headless);   // a new parse starts from the defaults

    // The position contains spaces but arrives as one word. 30 is accepted as a mate depth, and 31
    // is refused below.
    EXPECT_EQ(Parse({"--pgn", "games.pgn", "--fen=k7/8/2K5/8/8/8/8/7R w - - 0 1", "--mate", "30"}), -1);
    EXPECT_EQ(ProgramOptions.PgnFile, "games.pgn");
    EXPECT_EQ(ProgramOptions.StartFen, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
    EXPECT_EQ(ProgramOptions.MateDepth, 30);
}

TEST_F(OptionsTest, ConsoleIsTheTerminalUnlessTheWindowIsAskedFor) {
    EXPECT_EQ(Parse({}), -1);
    EXPECT_FALSE(ProgramOptions.ConsoleInWindow);
    EXPECT_EQ(Parse({"--console", "window"}), -1);
    EXPECT_TRUE(ProgramOptions.ConsoleInWindow);
    // When an option is repeated, the last one wins.
    EXPECT_EQ(Parse({"--console=window", "--console=terminal"}), -1);
    EXPECT_FALSE(ProgramOptions.ConsoleInWindow);
    EXPECT_NE(UsageText().find("--console"), std::string::npos);
}

TEST_F(OptionsTest, HelpPrintsTheUsageAndEndsWithZero) {
    std::string out, err;
    EXPECT_EQ(Parse({"--headless", "--help"}, &out, &err), 0);
    EXPECT_EQ(out, UsageText());
    EXPECT_TRUE(err.empty());
    EXPECT_NE(UsageText().find("--screenshot"), std::string::npos);
}

TEST_F(OptionsTest, BadOptionsPrintTheUsageOnStandardErrorAndEndWithTwo) {
    // Covers missing, empty, malformed and out-of-range values, unknown words, and a value given
    // to a plain switch. Letter case counts: "Window" is refused although "window" is accepted.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},         {"-h"},           {"game.pgn"},      {"--seed"},         {"--seed", "-1"},
        {"--seed", "12x"},   {"--seed", ""},   {"--seed", "4294967296"}, {"--scale", "0"},
        {"--scale", "abc"},  {"--scale", "99"}, {"--screenshot"}, {"--printer", ""}, {"--headless=1"},
        {"--pgn"},           {"--pgn", ""},    {"--fen"},         {"--mate", "1"},    {"--fen", "x", "--mate", "0"},
        {"--fen", "x", "--mate", "31"},        {"--fen", "x", "--mate", "two"},
        {"--console"},       {"--console", "tty"}, {"--console="}, {"--console", "Window"},
    };
    for (const auto& words : bad) {
        std::string out, err;
        // Parse works on its own copy, so the first word here is still the option and can label a
        // failure.
        EXPECT_EQ(Parse(words, &out, &err), 2) << words[0];
        EXPECT_TRUE(out.empty()) << words[0];
        // Searches for the usage text instead of comparing the whole output, which leaves room for
        // a message beside it.
        EXPECT_NE(err.find(UsageText()), std::string::npos) << words[0];
    }
}

}  // namespace
}  // namespace zamu
