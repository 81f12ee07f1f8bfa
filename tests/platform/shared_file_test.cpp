// The PGN file's writes: whatever happens between two versions of our block (a kill at any
// step, another writer that appends, cuts or replaces the file), every byte that is not ours
// stays as it was and our block is one of its versions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace zamu::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class SharedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 (std::string("shared_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / "games.pgn";
    }
    void TearDown() override {
        SharedFileClose(file);
        SetSharedFileStepHook(nullptr);
        fs::remove_all(folder);
    }

    // Files beside ours: a rewrite must leave no copy behind when it ends.
    size_t FilesInFolder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }

    fs::path folder, path;
    SharedFile file;
};

// A game's versions as the PGN writer makes them: the header, the moves growing, the result
// tag changing with the last move, and a take-back.
std::string Game(const std::string& result, const std::string& moves) {
    return "[Event \"ZAMU game\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
}

const std::vector<std::string> Versions = {
    Game("*", "1. e4"),
    Game("*", "1. e4 e5"),
    Game("*", "1. e4 e5 2. Qh5"),
    Game("*", "1. e4"),                               // back: shorter, not a beginning of the last
    Game("*", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6"),
    Game("1-0", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7#"),   // the header changes too
    "",                                              // back to the start: no game
    Game("*", "1. d4"),
};

// Earlier games of the file, sized so that our block starts near the end of a page and its
// versions cross into the next: every kind of step is taken.
std::string EarlierGames(size_t size) {
    std::string text = "[Event \"earlier\"]\n\n";
    while (text.size() + 10 < size) text += "1. e4 e5 ";
    text.resize(size - 3, ' ');
    return text + "*\n\n";
}

// The file as a reader may find it after a kill: the earlier games, then our block as one of
// the two versions (a version may be followed by blank lines), or no block.
bool IsOneOf(const std::string& found, const std::string& earlier, const std::string& before,
             const std::string& after) {
    if (found.compare(0, earlier.size(), earlier) != 0) return false;
    std::string rest = found.substr(earlier.size());
    for (const std::string& version : {before, after}) {
        if (rest.compare(0, version.size(), version) != 0) continue;
        if (rest.find_first_not_of('\n', version.size()) == std::string::npos) return true;
    }
    return false;
}

struct KillPoint {
    const char* Step;
    int Occurrence;
};
int StepsSeen = 0;
KillPoint Target{};
void KillAtTarget(const char* step) {
    if (std::string(step) == Target.Step && ++StepsSeen == Target.Occurrence) ::raise(SIGKILL);
}

TEST_F(SharedFileTest, AKillAtAnyStepLeavesTheEarlierGamesAndOneVersion) {
    for (size_t earlierSize : {size_t{4000}, size_t{4096 - 40}, size_t{8180}}) {
        const std::string earlier = EarlierGames(earlierSize);
        for (size_t v = 0; v < Versions.size(); ++v) {
            for (const char* step : {"write", "pad", "cut", "copy", "rename"}) {
                for (int occurrence = 1; occurrence <= 2; ++occurrence) {
                    WriteFile(path, earlier);
                    const pid_t child = ::fork();
                    ASSERT_GE(child, 0);
                    if (child == 0) {
                        SharedFile mine;
                        if (!SharedFileOpen(mine, path.string())) ::_exit(3);
                        for (size_t i = 0; i < v; ++i)
                            if (!SharedFilePut(mine, Versions[i])) ::_exit(4);
                        StepsSeen = 0;
                        Target = {step, occurrence};
                        SetSharedFileStepHook(KillAtTarget);
                        ::_exit(SharedFilePut(mine, Versions[v]) ? 0 : 5);
                    }
                    int status = 0;
                    ::waitpid(child, &status, 0);
                    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                        << "version " << v << " step " << step;
                    const std::string before = v > 0 ? Versions[v - 1] : "";
                    EXPECT_TRUE(IsOneOf(ReadFile(path), earlier, before, Versions[v]))
                        << "earlier games of " << earlierSize << " bytes, killed before " << step << " #"
                        << occurrence << " of version " << v << ":\n" << ReadFile(path).substr(earlier.size());
                    for (const auto& entry : fs::directory_iterator(folder))
                        if (entry.path() != path) fs::remove(entry.path());   // a kill's copy
                }
            }
        }
    }
}

TEST_F(SharedFileTest, EveryVersionReplacesTheLastAndNothingElse) {
    const std::string earlier = EarlierGames(4096 - 60);
    WriteFile(path, earlier);
    ASSERT_TRUE(SharedFileOpen(file, path.string()));
    for (const std::string& version : Versions) {
        ASSERT_TRUE(SharedFilePut(file, version)) << file.Failure;
        EXPECT_EQ(ReadFile(path), earlier + version);
        EXPECT_EQ(FilesInFolder(), 1u);
    }
}

// Another program appends a game after ours, cuts the file back and writes its own, or puts a
// new file in its place: its bytes stay, and our game is in the file once, whole.
TEST_F(SharedFileTest, AnotherWritersBytesAreNeverWrittenOver) {
    const std::string theirs = "[Event \"theirs\"]\n\n1. c4 *\n\n";
    struct Case {
        const char* What;
        void (*Meddle)(const fs::path& path, const std::string& theirs);
        std::string (*Expected)(const std::string& earlier, const std::string& ours, const std::string& theirs);
    };
    const Case cases[] = {
        {"appended after our game",
         [](const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::app | std::ios::binary) << t; },
         [](const std::string& e, const std::string& o, const std::string& t) { return e + o + t; }},
        {"cut and written anew",
         [](const fs::path& p, const std::string& t) { WriteFile(p, t); },
         [](const std::string&, const std::string& o, const std::string& t) { return t + o; }},
        {"replaced by a new file without a final line end",
         [](const fs::path& p, const std::string& t) {
             fs::remove(p);
             WriteFile(p, t.substr(0, t.size() - 2));
         },
         [](const std::string&, const std::string& o, const std::string& t) { return t.substr(0, t.size() - 1) + o; }},
        {"our game removed, the file cut shorter than it",
         [](const fs::path& p, const std::string&) { fs::resize_file(p, 10); },
         [](const std::string& e, const std::string& o, const std::string&) { return e.substr(0, 10) + "\n" + o; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string earlier = EarlierGames(3000);
        WriteFile(path, earlier);
        ASSERT_TRUE(SharedFileOpen(file, path.string()));
        ASSERT_TRUE(SharedFilePut(file, Versions[0]));
        ASSERT_TRUE(SharedFilePut(file, Versions[1]));
        c.Meddle(path, theirs);
        ASSERT_TRUE(SharedFilePut(file, Versions[2])) << file.Failure;
        EXPECT_EQ(ReadFile(path), c.Expected(earlier, Versions[2], theirs));
        ASSERT_TRUE(SharedFilePut(file, Versions[3])) << file.Failure;
        EXPECT_EQ(ReadFile(path), c.Expected(earlier, Versions[3], theirs));
        EXPECT_EQ(FilesInFolder(), 1u);
        SharedFileClose(file);
    }
}

TEST_F(SharedFileTest, AFileWithoutAFinalLineEndGetsOneBeforeTheGame) {
    WriteFile(path, "[Event \"old\"]\n\n1. e4 *");
    ASSERT_TRUE(SharedFileOpen(file, path.string()));
    ASSERT_TRUE(SharedFilePut(file, Versions[0]));
    ASSERT_TRUE(SharedFilePut(file, Versions[1]));
    EXPECT_EQ(ReadFile(path), "[Event \"old\"]\n\n1. e4 *\n" + Versions[1]);
}

// Two writers take turns on one file: both games, each once, whatever the order of the moves.
TEST_F(SharedFileTest, TwoWritersKeepBothGames) {
    SharedFile other;
    ASSERT_TRUE(SharedFileOpen(file, path.string()));
    ASSERT_TRUE(SharedFileOpen(other, path.string()));
    const std::string a = "[Event \"a\"]\n\n", b = "[Event \"b\"]\n\n";
    std::string movesA, movesB;
    for (int i = 0; i < 40; ++i) {
        movesA += " a" + std::to_string(i);
        ASSERT_TRUE(SharedFilePut(file, a + movesA + "\n\n"));
        if (i % 3 == 0) {
            movesB += " b" + std::to_string(i);
            ASSERT_TRUE(SharedFilePut(other, b + movesB + "\n\n"));
        }
    }
    const std::string found = ReadFile(path);
    EXPECT_TRUE(found == b + movesB + "\n\n" + a + movesA + "\n\n" || found == a + movesA + "\n\n" + b + movesB + "\n\n")
        << found;
    SharedFileClose(other);
}

// A symbolic link to the file is written through (the link stays a link); one that points
// nowhere creates nothing; a FIFO is refused at once, reader or not.
TEST_F(SharedFileTest, LinksAndFifos) {
    const fs::path target = folder / "real.pgn";
    WriteFile(target, "old\n");
    fs::create_symlink(target, path);
    ASSERT_TRUE(SharedFileOpen(file, path.string()));
    const std::string big(5000, 'x');   // a version that crosses a page: a rewrite renames
    ASSERT_TRUE(SharedFilePut(file, big + "\n"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadFile(target), "old\n" + big + "\n");
    SharedFileClose(file);

    const fs::path dangling = folder / "dangling.pgn";
    fs::create_symlink(folder / "nowhere.pgn", dangling);
    EXPECT_FALSE(SharedFileOpen(file, dangling.string()));
    EXPECT_EQ(file.Failure, "a symbolic link to a file that does not exist");
    EXPECT_FALSE(fs::exists(folder / "nowhere.pgn"));

    const fs::path fifo = folder / "fifo.pgn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(SharedFileOpen(file, fifo.string()));
    EXPECT_EQ(file.Failure, "not a regular file, so a game cannot be rewritten");
}

// A folder where only the file may be written (no copy can be made beside it): a change that
// spans two pages is still made, in place.
TEST_F(SharedFileTest, AFolderThatTakesNoNewFileStillGetsTheGame) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder; run the tests as a user for this case";
    WriteFile(path, "old\n");
    ASSERT_TRUE(SharedFileOpen(file, path.string()));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string big(5000, 'x');
    const bool put = SharedFilePut(file, big + "\n") && SharedFilePut(file, "y" + big + "\n");
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(put) << file.Failure;
    EXPECT_EQ(ReadFile(path), "old\ny" + big + "\n");
}

// A program that keeps a lock on the file does not stop the game: the move is written anyway.
TEST_F(SharedFileTest, ALockHeldForLongDoesNotStopTheGame) {
    WriteFile(path, "old\n");
    const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ASSERT_TRUE(SharedFileOpen(file, path.string()));
    EXPECT_TRUE(SharedFilePut(file, Versions[0])) << file.Failure;
    EXPECT_EQ(ReadFile(path), "old\n" + Versions[0]);
    ::close(holder);
}

}  // namespace
}  // namespace zamu::testing
