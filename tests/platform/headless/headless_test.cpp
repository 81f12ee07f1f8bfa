// The headless backend: the key script's tokens, its errors, and when its keys are released.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// Keeps just the codes and leaves out busy marks, shots and clicks, so a token case can be
// compared as plain numbers. The inner vector is one press: {up} gives a single entry holding 0
// and 72.
std::vector<std::vector<int>> PressCodes(const KeyScript& script) {
    std::vector<std::vector<int>> codes;
    for (const ScriptPress& press : script.Presses) codes.push_back(press.Codes);
    return codes;
}

struct TokenCase {
    std::string Script;
    std::vector<std::vector<int>> Presses;
};

// Line ends in a script are skipped, so "e2\r\ne4\r\n" gives four presses and Enter has to be
// written as {enter}. Literal spaces and tabs do count as keys. "{{" stands for one brace, and a
// "}" that closes no token is a key of its own, which is why "{{x}" gives three presses.
TEST(KeyScript, TokensGiveTheirKeys) {
    const TokenCase cases[] = {
        {"ab\n{enter}", {{'a'}, {'b'}, {13}}},
        {"{esc}{bs}{tab}{space} \t", {{27}, {8}, {9}, {32}, {32}, {9}}},
        {"{key 0}{key 255}{key 65}", {{0}, {255}, {65}}},
        {"{{x}", {{'{'}, {'x'}, {'}'}}},
        {"{up}{down}{left}{right}", {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
        {"e2\r\ne4\r\n", {{'e'}, {'2'}, {'e'}, {'4'}}},
        {"", {}},
    };
    for (const TokenCase& c : cases) {
        KeyScript script;
        std::string error;
        ASSERT_TRUE(ParseKeyScript(c.Script, script, error)) << c.Script << ": " << error;
        EXPECT_EQ(PressCodes(script), c.Presses) << c.Script;
        EXPECT_TRUE(script.TrailingShots.empty());
    }
}

// Marks gather until the next key and then start afresh: y, which follows {up} directly, is
// neither busy nor has a shot. {busy} alone means 0 seconds, the order of {busy} and {shot} does
// not matter, and a shot name may contain spaces. A shot with no key after it goes to
// TrailingShots.
TEST(KeyScript, BusyAndShotMarkTheKeyAfterThem) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("{shot a.png}{busy}x{busy 2.5}{up}y{busy 30}{shot b c.png}z{shot d.png}", script,
                               error))
        << error;
    // Asserted rather than expected, because the lines below index the presses.
    ASSERT_EQ(script.Presses.size(), 4u);
    EXPECT_TRUE(script.Presses[0].Busy);
    EXPECT_EQ(script.Presses[0].BusySeconds, 0);
    EXPECT_EQ(script.Presses[0].ShotsBefore, std::vector<std::string>{"a.png"});
    EXPECT_TRUE(script.Presses[1].Busy);
    EXPECT_EQ(script.Presses[1].BusySeconds, 2.5);
    EXPECT_EQ(script.Presses[1].Codes, (std::vector<int>{0, 72}));
    EXPECT_FALSE(script.Presses[2].Busy);
    EXPECT_TRUE(script.Presses[2].ShotsBefore.empty());
    EXPECT_TRUE(script.Presses[3].Busy);
    EXPECT_EQ(script.Presses[3].BusySeconds, 30);
    EXPECT_EQ(script.Presses[3].ShotsBefore, std::vector<std::string>{"b c.png"});
    EXPECT_EQ(script.TrailingShots, std::vector<std::string>{"d.png"});
}

// Names are case-sensitive, a key code lies in 0 to 255, and seconds are plain decimals without
// sign or exponent. A token must be closed, and a shot name may not run across a line end.
TEST(KeyScript, BadTokensAreRefused) {
    const std::string bad[] = {"{foo}",    "{Enter}",  "{enter 1}", "{busy x}", "{busy -1}",    "{busy 1e3}",
                               "{key}",    "{key a}",  "{key 256}", "{key -1}", "{shot}",       "{up",
                               "ab{shot x", "{shot a\nb}", "{}",     "{ }",      "{busy 1.2.3}"};
    for (const std::string& text : bad) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(text, script, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(KeyScript, ABadScriptGivesNoBackendAndSaysWhy) {
    ::testing::internal::CaptureStderr();
    // The bad token stands after a good one, yet no backend comes back: a script is refused as a
    // whole. The first line, game.pgn, is not part of the script.
    auto backend = MakeHeadlessBackendFrom("game.pgn\n{busy}x{bogus}", MakeRealHeadlessTimer(), [] {});
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend, nullptr);
    // Finding the text backwards from position 0 can match only at the start, so this tests for a
    // prefix.
    EXPECT_EQ(message.rfind("zamu: bad key script: ", 0), 0u) << message;
    EXPECT_NE(message.find("{bogus}"), std::string::npos) << message;
}

// The line ends at the first LF, and a CR before it is dropped. Input without any LF is all
// console line and leaves an empty script. A long line is cut to 255 characters and its rest is
// lost: of 300 n's, 45 vanish and the script is still just q.
TEST(KeyScript, TheFirstLineIsTheConsoleLine) {
    struct Case {
        std::string Input, Line, Script;
    } cases[] = {
        {"games.pgn\r\n{busy}x", "games.pgn", "{busy}x"},
        {"games.pgn", "games.pgn", ""},
        {"", "", ""},
        {"\nabc\n", "", "abc\n"},
        {std::string(300, 'n') + "\nq", std::string(255, 'n'), "q"},
    };
    for (const Case& c : cases) {
        std::string line, script;
        SplitHeadlessInput(c.Input, line, script);
        EXPECT_EQ(line, c.Line);
        EXPECT_EQ(script, c.Script);
    }
}

// A wall clock that moves only when the test or a sleep moves it.
struct FakeClock {
    double Seconds = 0;
    int Sleeps = 0;
};

class FakeTimer : public HeadlessTimer {
public:
    // The backend owns the timer, so the time lives outside it in a clock that the test can still
    // set and read.
    explicit FakeTimer(FakeClock& clock) : Clock(clock) {}
    double Seconds() override { return Clock.Seconds; }
    void Sleep() override {
        // Time has to advance here, or a read that waits for a busy key would never see it fall
        // due.
        Clock.Seconds += 0.001;
        ++Clock.Sleeps;
    }

private:
    FakeClock& Clock;
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
    void TearDown() override {
        for (const std::string& file : Files) std::filesystem::remove(file);
    }

    Backend& Start(const std::string& input) {
        // The callback counts and then throws, so a test survives the end of the script and can
        // see how often it was reached.
        Made = MakeHeadlessBackendFrom(input, std::make_unique<FakeTimer>(Clock), [this] {
            ++ScriptEnds;
            throw ScriptEnded{};
        });
        EXPECT_NE(Made, nullptr);
        return *Made;
    }

    std::string TempFile(const std::string& name) {
        // The name is noted for TearDown, and a file left by an earlier run is removed, so that
        // finding the file later proves this test wrote it.
        Files.push_back((std::filesystem::temp_directory_path() / ("zamu_headless_" + name)).string());
        std::filesystem::remove(Files.back());
        return Files.back();
    }

    // Declared before Made, so it is destroyed after the backend, whose timer refers to it.
    FakeClock Clock;
    std::unique_ptr<zamu::Backend> Made;
    int ScriptEnds = 0;
    std::vector<std::string> Files;
};

TEST_F(HeadlessTest, PlainKeysWaitUntilTheProgramWaitsForAKey) {
    Backend& keys = Start("\nab");
    // Passing time alone does not release a key without a busy mark; a read or a wait does.
    Clock.Seconds = 100;
    EXPECT_FALSE(keys.KeyPressed());
    EXPECT_FALSE(keys.KeyPressed());
    EXPECT_EQ(keys.ReadKey(), 'a');
    EXPECT_FALSE(keys.KeyPressed());
    keys.WaitForKey();
    EXPECT_TRUE(keys.KeyPressed());   // a waiting key stays waiting after the test
    EXPECT_TRUE(keys.KeyPressed());
    EXPECT_EQ(keys.ReadKey(), 'b');
}

TEST_F(HeadlessTest, ABusyKeyIsReleasedByAKeyTest) {
    Backend& keys = Start("\n{busy}xy");
    EXPECT_TRUE(keys.KeyPressed());
    EXPECT_EQ(keys.ReadKey(), 'x');
    EXPECT_FALSE(keys.KeyPressed());
    EXPECT_EQ(keys.ReadKey(), 'y');
}

TEST_F(HeadlessTest, ABusyKeyWaitsItsSecondsFromTheTakingOfTheKeyBefore) {
    Backend& keys = Start("\n{busy 2}a{busy 5}b");
    Clock.Seconds = 1.99;
    EXPECT_FALSE(keys.KeyPressed());
    Clock.Seconds = 2.0;
    EXPECT_TRUE(keys.KeyPressed());
    // The key a was due at 2 but is taken at 10, so b falls due at 10 + 5 = 15 and not at 7.
    Clock.Seconds = 10;
    EXPECT_EQ(keys.ReadKey(), 'a');
    Clock.Seconds = 14.99;
    EXPECT_FALSE(keys.KeyPressed());
    Clock.Seconds = 15;
    EXPECT_TRUE(keys.KeyPressed());
    EXPECT_EQ(keys.ReadKey(), 'b');
}

TEST_F(HeadlessTest, AReadSleepsUntilABusyKeyIsDue) {
    Backend& keys = Start("\n{busy 3}x");
    EXPECT_EQ(keys.ReadKey(), 'x');
    EXPECT_GE(Clock.Seconds, 3.0);
    // The fake clock moves a millisecond per sleep, so the read may overshoot the 3 seconds
    // slightly.
    EXPECT_LT(Clock.Seconds, 3.01);
    EXPECT_GT(Clock.Sleeps, 0);
}

TEST_F(HeadlessTest, AQuitEndsTheWaitForABusyKey) {
    Backend& keys = Start("\n{busy 100}x");
    RequestQuit();
    // The wait returns normally although x is not due, and x stays unreleased.
    keys.WaitForKey();
    EXPECT_LT(Clock.Seconds, 100);
    EXPECT_FALSE(keys.KeyPressed());
}

TEST_F(HeadlessTest, BothCodesOfAnArrowArriveTogether) {
    Backend& keys = Start("\n{left}q");
    EXPECT_EQ(keys.ReadKey(), 0);
    // The arrow is one press, so reading its 0 has released the 75 as well; q is still held back.
    EXPECT_TRUE(keys.KeyPressed());
    EXPECT_EQ(keys.ReadKey(), 75);
    EXPECT_FALSE(keys.KeyPressed());
}

TEST_F(HeadlessTest, ShotsAreTakenWhenTheKeyAfterThemIsReleased) {
    const std::string title = TempFile("title.png"), board = TempFile("board.png");
    Backend& keys = Start("\n{shot " + title + "}{busy}x{shot " + board + "}y");
    EXPECT_FALSE(std::filesystem::exists(title));
    EXPECT_TRUE(keys.KeyPressed());
    EXPECT_TRUE(std::filesystem::exists(title));
    EXPECT_EQ(keys.ReadKey(), 'x');
    // y has no busy mark, so this test neither releases it nor takes its shot; the read below does
    // both.
    EXPECT_FALSE(keys.KeyPressed());
    EXPECT_FALSE(std::filesystem::exists(board));
    EXPECT_EQ(keys.ReadKey(), 'y');
    EXPECT_TRUE(std::filesystem::exists(board));
}

TEST_F(HeadlessTest, TheEndOfTheScriptEndsTheProgramAtAWaitOnly) {
    const std::string last = TempFile("last.png");
    Backend& keys = Start("\nx{shot " + last + "}");
    EXPECT_EQ(keys.ReadKey(), 'x');
    // With the script used up, a key test just answers no and leaves the trailing shot untaken.
    // Only the waits below end the program.
    EXPECT_FALSE(keys.KeyPressed());   // autoplay's test plays on
    EXPECT_EQ(ScriptEnds, 0);
    EXPECT_FALSE(std::filesystem::exists(last));
    EXPECT_THROW(keys.ReadKey(), ScriptEnded);
    EXPECT_TRUE(std::filesystem::exists(last));
    EXPECT_THROW(keys.WaitForKey(), ScriptEnded);
    EXPECT_THROW(keys.EndIfKeysExhausted(), ScriptEnded);
    EXPECT_EQ(ScriptEnds, 3);
}

TEST_F(HeadlessTest, TheTitleScreenEndsTheProgramOnlyWithNoKeyLeft) {
    Backend& keys = Start("\n{busy}x");
    keys.EndIfKeysExhausted();
    EXPECT_EQ(ScriptEnds, 0);
    EXPECT_TRUE(keys.KeyPressed());
    // The script has no press left here, but x is released and unread, which still counts as a
    // key.
    keys.EndIfKeysExhausted();   // x is waiting
    EXPECT_EQ(keys.ReadKey(), 'x');
    EXPECT_THROW(keys.EndIfKeysExhausted(), ScriptEnded);
}

TEST_F(HeadlessTest, TheConsoleTakesTheFirstLineAndThenKeysUntilTheInputEnds) {
    Backend& keys = Start("games.pgn\r\nq");
    EXPECT_EQ(keys.ConsoleReadLine(), "games.pgn");
    EXPECT_EQ(keys.ConsoleReadLine(), "");
    keys.ConsoleReadKey();
    // Unlike ReadKey below, a console key read at the end of input returns without ending the
    // program.
    keys.ConsoleReadKey();   // the end of input counts as a key
    EXPECT_EQ(ScriptEnds, 0);
    EXPECT_THROW(keys.ReadKey(), ScriptEnded);
}

}  // namespace
}  // namespace zamu

namespace zamu {
namespace {

TEST(KeyScript, ClicksAimAtASquaresCentreOrAPixel) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("{click e2}{click a8}{click h1}{click 639 479}{click 0  7}x", script, error)) << error;
    ASSERT_EQ(script.Presses.size(), 6u);
    // Squares are 55 pixels apart, with the centre of a8 at (30, 30). For e2, x is 30 + 4 * 55 =
    // 250 and y is 30 + 6 * 55 = 360.
    const std::pair<int, int> expected[] = {{250, 360}, {30, 30}, {415, 415}, {639, 479}, {0, 7}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(script.Presses[i].Click);
        EXPECT_EQ(std::pair(script.Presses[i].ClickX, script.Presses[i].ClickY), expected[i]) << i;
    }
    EXPECT_FALSE(script.Presses[5].Click);
    // Squares are lower case, a to h and 1 to 8; pixels must lie within 640 by 480, given as
    // exactly two numbers.
    for (const char* bad : {"{click}", "{click i1}", "{click e9}", "{click E2}", "{click 640 0}", "{click 0 480}",
                            "{click 1}", "{click 1 2 3}", "{click -1 2}", "{click e2 e4}"}) {
        EXPECT_FALSE(ParseKeyScript(bad, script, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// A click is translated when it is released, by what the program's wait says a click means;
// one that means nothing there is dropped and the wait takes the next press.
TEST_F(HeadlessTest, AClickIsReleasedAsTheWaitMeansIt) {
    Backend& backend = Start("\n{click e2}{click 5 5}{click 100 200}x{click e4}");
    {
        // The inner braces matter: the meaning holds for the life of this object, and the read of
        // x further down relies on none being in force.
        ClickMeaningScope clicks(ClickMeaning::MoveEntry);
        EXPECT_EQ(backend.ReadKey(), ClickCode(250, 360));
    }
    {
        ClickMeaningScope clicks(ClickMeaning::AnyKey);
        EXPECT_EQ(backend.ReadKey(), ClickAnyKeyCode);
    }
    EXPECT_EQ(backend.ReadKey(), 'x');   // the click at (100, 200) meant nothing here
    EXPECT_EQ(ScriptEnds, 0);
    EXPECT_THROW(backend.WaitForKey(), ScriptEnded);   // only a dropped click was left
    EXPECT_EQ(ScriptEnds, 1);
}

}  // namespace
}  // namespace zamu
