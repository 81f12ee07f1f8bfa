// The device functions as the program calls them: waits, the quit rule, random numbers, the
// console's colours, text files, the printer and the graphics start-up.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/surface.h"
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

// Take-back cuts the record and the PGN file back; the PGN file is appended to.
TEST_F(FileTest, AppendSizeAndTruncate) {
    const std::string path = TempPath("games.pgn");
    std::ofstream(path) << "first game\n";
    TextFile file;
    ASSERT_TRUE(TextFileAppend(file, path));
    EXPECT_EQ(TextFileSize(file), 11);
    ASSERT_TRUE(TextFileWrite(file, "second game\n"));
    EXPECT_EQ(TextFileSize(file), 23);
    ASSERT_TRUE(TextFileTruncate(file, 11));
    ASSERT_TRUE(TextFileWrite(file, "other\n"));
    TextFileClose(file);
    EXPECT_EQ(FileText(path), "first game\nother\n");

    ASSERT_TRUE(TextFileAppend(file, "/dev/null"));
    EXPECT_EQ(TextFileSize(file), -1);   // not a file whose size means anything
    TextFileClose(file);
}

TEST_F(FileTest, FailuresCarryTheirReason) {
    TextFile file;
    EXPECT_FALSE(TextFileCreate(file, "/nonexistent-folder-zamu/record.pgn"));
    EXPECT_EQ(file.Failure, "No such file or directory");
    ASSERT_TRUE(TextFileCreate(file, "/dev/full"));
    EXPECT_FALSE(TextFileWrite(file, "a move"));
    EXPECT_EQ(file.Failure, "No space left on device");
    TextFileClose(file);
}

// A regular file is kept as NAME~, replacing an older one; a device is never renamed.
TEST_F(FileTest, KeepExistingFileRenamesOnlyRegularFiles) {
    const std::string path = TempPath("kept.txt");
    std::ofstream(path) << "earlier";
    std::ofstream(path + "~") << "older";
    std::string reason;
    EXPECT_TRUE(KeepExistingFile(path, reason));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(FileText(path + "~"), "earlier");
    EXPECT_TRUE(KeepExistingFile(path, reason));   // nothing there: nothing to do
    EXPECT_TRUE(KeepExistingFile("/dev/null", reason));
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
    EXPECT_FALSE(std::filesystem::exists("/dev/null~"));
    std::filesystem::remove(path + "~");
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

// A file printed on in an earlier run keeps what it holds: new lines go after it.
TEST_F(FileTest, APrinterFileThatIsThereAlreadyIsPrintedOnAfterItsLines) {
    const std::string path = TempPath("printer_again");
    std::ofstream(path, std::ios::binary) << "Ng1-f3\r\nlonger earlier line\r\n";
    PrinterOpen(path, true);
    PrinterWriteLine("e7-e5");
    PrinterClose();
    EXPECT_EQ(FileText(path), "Ng1-f3\r\nlonger earlier line\r\ne7-e5\r\n");
}

TEST_F(FileTest, APrinterThatIsNotThereTakesLinesSilently) {
    // The default device is never created: only a path the user named becomes a file.
    const std::string missing = TempPath("no_printer");
    PrinterOpen(missing);
    PrinterWriteLine("Ng1-f3");
    PrinterClose();
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A device nobody reads does not hold up the start.
    const std::string fifo = TempPath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PrinterOpen(fifo, true);
    PrinterWriteLine("e2-e4");
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

TEST_F(FileTest, ANamedPrinterThatDoesNotExistYetBecomesAFileOfTheLines) {
    const std::string path = TempPath("printed.txt");
    const mode_t oldMask = ::umask(022);
    PrinterOpen(path, true);
    ::umask(oldMask);
    PrinterWriteLine(" e2-e4");
    PrinterWriteLine("Ng8-f6");
    PrinterClose();
    EXPECT_EQ(FileText(path), " e2-e4\r\nNg8-f6\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// A printer that takes nothing loses the lines it does not take; one whose reader has gone
// loses every later line. Neither holds up the writer or ends the program.
TEST_F(FileTest, APrinterThatDoesNotTakeTheLineLosesTheLineNotTheGame) {
    IgnoreBrokenPipes();   // as both programs do at start-up
    const std::string fifo = TempPath("stuck_fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    PrinterOpen(fifo);
    const std::string line = "Ng1-f3";   // with CR LF, 8 bytes: the pipe holds whole lines only
    for (int i = 0; i < 20000; ++i) PrinterWriteLine(line);   // far more than the pipe holds
    std::string taken;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) taken.append(buffer, static_cast<size_t>(n));
    ASSERT_FALSE(taken.empty());
    EXPECT_LT(taken.size(), 20000u * 8);
    EXPECT_EQ(taken.size() % 8, 0u);
    EXPECT_EQ(taken.substr(0, 16), "Ng1-f3\r\nNg1-f3\r\n");

    ::close(reader);   // the reader goes away: later lines are dropped
    PrinterWriteLine("e7-e5");
    PrinterWriteLine("Bf1-c4");
    PrinterClose();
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
    SetScreenshotFile(shot);
    CloseGraph();
    SetScreenshotFile("");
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
