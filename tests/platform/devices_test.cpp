// The device functions as the program calls them: waits, the quit rule, random numbers, the
// console's colours, text files, the printer and the graphics start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/platform_internal.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

using testing::FakeBackend;

long HundredthsOf(int hour, int minute, int second, int hundredths) {
    return ((hour * 60L + minute) * 60L + second) * 100L + hundredths;
}

struct WaitCase {
    long Start;
    int Wait;
    long Step;   // hundredths the clock moves at every reading, besides one per wait step
};

TEST(WaitHundredths, LastsItsLengthAlsoAcrossAChangeOfSecond) {
    const WaitCase cases[] = {
        {HundredthsOf(12, 0, 0, 0), 20, 0},    {HundredthsOf(12, 0, 0, 90), 20, 0},
        {HundredthsOf(12, 0, 0, 99), 15, 0},   {HundredthsOf(12, 0, 59, 80), 50, 0},
        {HundredthsOf(23, 59, 59, 95), 25, 0}, {HundredthsOf(12, 0, 0, 90), 20, 5},
        {HundredthsOf(8, 30, 10, 60), 99, 0},
    };
    for (const WaitCase& c : cases) {
        FakeBackend& fake = testing::InstallFakeBackend();
        fake.TimeHundredths = c.Start;
        fake.StepPerReading = c.Step;
        WaitHundredths(c.Wait);
        const long waited = fake.TimeHundredths - c.Start;
        EXPECT_GE(waited, c.Wait) << "from " << c.Start % 100;
        EXPECT_LE(waited, c.Wait + 2 * c.Step + 1) << "from " << c.Start % 100;
    }
}

TEST(WaitHundredths, ZeroDoesNotWait) {
    FakeBackend& fake = testing::InstallFakeBackend();
    fake.TimeHundredths = 500;
    WaitHundredths(0);
    EXPECT_EQ(fake.TimeHundredths, 500);
}

// A clock that jumps (a stalled machine) past the end of the wait does not add another second.
TEST(WaitHundredths, AStallPastTheEndDoesNotStretchIt) {
    FakeBackend& fake = testing::InstallFakeBackend();
    fake.TimeHundredths = HundredthsOf(10, 0, 0, 50);
    fake.StepPerReading = 105;
    WaitHundredths(20);
    EXPECT_LE(fake.TimeHundredths - HundredthsOf(10, 0, 0, 50), 2 * 105 + 1);
}

// The quit rule: the first key test, read or wait after a quit request throws UserQuit; after
// that nothing waits any more, so the closing report can run.
TEST(QuitRule, EachWaitingFunctionThrowsTheFirstTime) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"KeyPressed", [] { KeyPressed(); }},
        {"WaitForKey", [] { WaitForKey(); }},
        {"ReadKey", [] { ReadKey(); }},
        {"ConsoleReadLine", [] { ConsoleReadLine(); }},
        {"WaitHundredths", [] { WaitHundredths(50); }},
    };
    for (const auto& [name, call] : calls) {
        FakeBackend& fake = testing::InstallFakeBackend();
        fake.Type("abc");
        RequestQuit();
        EXPECT_TRUE(QuitPending());
        EXPECT_THROW(call(), UserQuit) << name;
        EXPECT_NO_THROW(call()) << name;
    }
}

TEST(QuitRule, AfterTheQuitNothingWaits) {
    FakeBackend& fake = testing::InstallFakeBackend();
    fake.Type("x");
    RequestQuit();
    EXPECT_THROW(KeyPressed(), UserQuit);
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKey(), 13);
    EXPECT_NO_THROW(WaitForKey());
    EXPECT_EQ(ConsoleReadLine(), "");
    const long before = fake.TimeHundredths;
    WaitHundredths(50);
    EXPECT_EQ(fake.TimeHundredths, before);
    EXPECT_NO_THROW(ConsoleReadKey());
    EXPECT_NO_THROW(EndIfKeysExhausted());
    ConsoleWriteLine("report");
    EXPECT_EQ(fake.ConsoleOutput, "report\n");
    EXPECT_EQ(fake.Keys.size(), 1u);   // nothing was read from the backend
}

// The window closed while the program waited: the key of that moment is not delivered.
class ClosingWindowBackend : public FakeBackend {
public:
    int ReadKey() override {
        RequestQuit();
        return 'x';
    }
    void IdleStep() override {
        FakeBackend::IdleStep();
        if (++Steps == 5) RequestQuit();
    }
    int Steps = 0;
};

TEST(QuitRule, AQuitDuringAReadOrAWaitIsThrownAtOnce) {
    SetBackend(std::make_unique<ClosingWindowBackend>());
    ResetPlatformState();
    EXPECT_THROW(ReadKey(), UserQuit);

    auto closing = std::make_unique<ClosingWindowBackend>();
    ClosingWindowBackend& backend = *closing;
    SetBackend(std::move(closing));
    ResetPlatformState();
    EXPECT_THROW(WaitHundredths(50), UserQuit);
    EXPECT_EQ(backend.Steps, 5);
}

TEST(QuitRule, ResetClearsThePendingQuit) {
    testing::InstallFakeBackend();
    RequestQuit();
    ResetPlatformState();
    EXPECT_FALSE(QuitPending());
    EXPECT_NO_THROW(KeyPressed());
}

TEST(RandomNumbers, RepeatForASeedAndStayInRange) {
    testing::InstallFakeBackend();
    auto draw = [](uint32_t seed) {
        SeedRandom(seed);
        std::vector<int> values;
        for (int n : {8, 321, 9001, 31}) {
            for (int i = 0; i < 200; ++i) {
                const int value = Random(n);
                EXPECT_GE(value, 0);
                EXPECT_LT(value, n);
                values.push_back(value);
            }
        }
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_EQ(Random(1), 0);
}

TEST(RandomNumbers, AreUniform) {
    testing::InstallFakeBackend();
    SeedRandom(7);
    constexpr int Draws = 90000;
    std::array<int, 9> counts{};
    for (int i = 0; i < Draws; ++i) ++counts[static_cast<size_t>(Random(9))];
    double chiSquare = 0;
    for (int count : counts) chiSquare += (count - Draws / 9.0) * (count - Draws / 9.0) / (Draws / 9.0);
    EXPECT_LT(chiSquare, 26.1);   // 8 degrees of freedom, p = 0.001
}

class TerminalBackend : public FakeBackend {
public:
    bool ConsoleIsTerminal() override { return true; }
};

TEST(Console, ColoursAndClearingAreAnsiOnATerminalOnly) {
    auto terminal = std::make_unique<TerminalBackend>();
    TerminalBackend& console = *terminal;
    SetBackend(std::move(terminal));
    const int ansi[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    for (int color = 0; color < 16; ++color) {
        console.ConsoleOutput.clear();
        ConsoleColor(color);
        EXPECT_EQ(console.ConsoleOutput, "\x1b[" + std::to_string(ansi[color]) + "m") << color;
    }
    console.ConsoleOutput.clear();
    ConsoleClear();
    EXPECT_EQ(console.ConsoleOutput, "\x1b[2J\x1b[H");

    FakeBackend& pipe = testing::InstallFakeBackend();
    ConsoleClear();
    ConsoleColor(14);
    ConsoleWrite("Name is >");
    ConsoleWriteLine();
    ConsoleWriteLine("done");
    EXPECT_EQ(pipe.ConsoleOutput, "Name is >\ndone\n");
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
    void TearDown() override {
        PrinterClose();
        for (const std::string& path : Paths) std::filesystem::remove(path);
    }
    std::string TempPath(const std::string& name) {
        Paths.push_back((std::filesystem::temp_directory_path() / ("zamu_files_" + name)).string());
        std::filesystem::remove(Paths.back());
        return Paths.back();
    }
    std::vector<std::string> Paths;
};

TEST_F(FileTest, TextFilesEndLinesWithCrLfAndAreOnDiskAfterEveryWrite) {
    const std::string path = TempPath("record.pgn");
    std::ofstream(path) << "old contents that must go";
    TextFile file;
    TextFileCreate(file, path);
    ASSERT_NE(file.Handle, nullptr);
    TextFileWrite(file, "[Event \"\"]");
    TextFileEndLine(file);
    EXPECT_EQ(FileText(path), "[Event \"\"]\r\n");   // still open
    TextFileWrite(file, "1. e2e4");
    EXPECT_EQ(FileText(path), "[Event \"\"]\r\n1. e2e4");
    TextFileClose(file);
    EXPECT_EQ(file.Handle, nullptr);
}

// The web page keeps a copy of the record in the browser's storage each time it hears of a
// write, so the backend must hear of every write, by name, with the bytes already on disk.
class FileWatchingBackend : public testing::FakeBackend {
public:
    std::vector<std::pair<std::string, std::string>> Seen;   // name, contents at that moment
    void FileWritten(const std::string& name) override { Seen.emplace_back(name, FileText(name)); }
};

TEST_F(FileTest, TheBackendHearsOfEveryWriteWithTheBytesOnDisk) {
    auto backend = std::make_unique<FileWatchingBackend>();
    FileWatchingBackend& watcher = *backend;
    SetBackend(std::move(backend));
    const std::string path = TempPath("watched.txt");
    TextFile file;
    TextFileCreate(file, path);
    TextFileWrite(file, "1. e2-e4");
    TextFileEndLine(file);
    TextFileClose(file);
    TextFile missing;
    TextFileCreate(missing, "/nonexistent-folder-zamu/record.txt");   // nothing to hear of
    TextFileWrite(missing, "text");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {path, ""}, {path, "1. e2-e4"}, {path, "1. e2-e4\r\n"}};
    EXPECT_EQ(watcher.Seen, expected);
    testing::InstallFakeBackend();
}

TEST_F(FileTest, AFileThatCannotBeCreatedStaysClosedAndTakesWritesSilently) {
    TextFile file;
    TextFileCreate(file, "/nonexistent-folder-zamu/record.pgn");
    EXPECT_EQ(file.Handle, nullptr);
    TextFileWrite(file, "text");
    TextFileEndLine(file);
    TextFileClose(file);
}

TEST_F(FileTest, PrinterLinesEndWithCrLfAndAreWrittenAtOnce) {
    const std::string path = TempPath("printer");
    std::ofstream{path};
    PrinterOpen(path);
    PrinterWriteLine("Ng1-f3");
    EXPECT_EQ(FileText(path), "Ng1-f3\r\n");
    PrinterWriteLine("e7-e5");
    PrinterClose();
    EXPECT_EQ(FileText(path), "Ng1-f3\r\ne7-e5\r\n");
}

TEST_F(FileTest, APrinterThatIsNotThereTakesLinesSilently) {
    const std::string missing = TempPath("no_printer");
    PrinterOpen(missing);
    PrinterWriteLine("Ng1-f3");
    PrinterClose();
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A device nobody reads does not hold up the start.
    const std::string fifo = TempPath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PrinterOpen(fifo);
    PrinterWriteLine("e2-e4");
}

class NoDisplayBackend : public FakeBackend {
public:
    bool OpenDisplay(std::string& reason) override {
        reason = "no display here";
        return false;
    }
};

TEST(GraphicsStartUp, AMissingDisplayGivesItsReason) {
    SetBackend(std::make_unique<NoDisplayBackend>());
    ResetPlatformState();
    const int code = RegisterDisplayDriver();
    EXPECT_LT(code, 0);
    EXPECT_EQ(GraphErrorMsg(code), "no display here");
    InitGraph();
    EXPECT_LT(GraphResult(), 0);
    EXPECT_FALSE(Surface.Open);
}

TEST(GraphicsStartUp, OpeningClearsAndClosingWritesTheScreenshot) {
    testing::InstallFakeBackend();
    PutPixel(5, 5, 12);
    ASSERT_GE(RegisterDisplayDriver(), 0);
    InitGraph();
    EXPECT_EQ(GraphResult(), 0);
    EXPECT_TRUE(Surface.Open);
    EXPECT_EQ(GetPixel(5, 5), 0);

    const std::string shot = (std::filesystem::temp_directory_path() / "zamu_close_shot.png").string();
    std::filesystem::remove(shot);
    ProgramOptions.ScreenshotFile = shot;
    CloseGraph();
    ProgramOptions = Options{};
    EXPECT_FALSE(Surface.Open);
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}

TEST(EngineBackend, HasNoKeysAndAlwaysOpens) {
    SetBackend(MakeEngineBackend());
    ResetPlatformState();
    std::string reason;
    EXPECT_TRUE(Platform().OpenDisplay(reason));
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKey(), 13);
    EXPECT_EQ(ConsoleReadLine(), "");
    ConsoleWriteLine("nowhere");

    SetBackend(nullptr);
    EXPECT_FALSE(HasBackend());
    EXPECT_FALSE(KeyPressed());   // the quiet engine backend stands in
    testing::InstallFakeBackend();
}

}  // namespace
}  // namespace zamu
