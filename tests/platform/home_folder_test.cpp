// "~/" at the start of a record name is the home folder; every other name stays as typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files.h"

namespace zamu {
namespace {

// Sets HOME for one test and puts the old value back.
class HomeScope {
public:
    explicit HomeScope(const char* value) {
        if (const char* old = std::getenv("HOME")) Saved = old;
        if (value) ::setenv("HOME", value, 1);
        else ::unsetenv("HOME");
    }
    ~HomeScope() {
        if (Saved) ::setenv("HOME", Saved->c_str(), 1);
        else ::unsetenv("HOME");
    }

private:
    std::optional<std::string> Saved;
};

TEST(ExpandHomeFolder, OnlyALeadingTildeSlashIsTheHomeFolder) {
    struct Case {
        const char* Home;
        const char* Name;
        const char* Expected;
    };
    const Case cases[] = {
        {"/home/player", "~/games.txt", "/home/player/games.txt"},
        {"/home/player/", "~/games.txt", "/home/player/games.txt"},   // no doubled slash
        {"/", "~/games.txt", "/games.txt"},
        {"/home/player", "~/", "/home/player/"},
        {"/home/player", "~", "~"},                    // "~" alone is a file of that name
        {"/home/player", "~other/games.txt", "~other/games.txt"},
        {"/home/player", "games~/x.txt", "games~/x.txt"},
        {"/home/player", "./~/x.txt", "./~/x.txt"},
        {"/home/player", "", ""},
    };
    for (const Case& c : cases) {
        HomeScope home(c.Home);
        EXPECT_EQ(ExpandHomeFolder(c.Name), c.Expected) << "HOME=" << c.Home << " name " << c.Name;
    }
}

// Without HOME (a desktop session always has one, a bare service may not) the user's entry in
// the password database gives the folder.
TEST(ExpandHomeFolder, WithoutHomeTheUsersEntryGivesTheFolder) {
    HomeScope home(nullptr);
    const std::string expanded = ExpandHomeFolder("~/games.txt");
    ASSERT_FALSE(expanded.empty());
    EXPECT_EQ(expanded.front(), '/');
    EXPECT_EQ(expanded.find('~'), std::string::npos);
    EXPECT_TRUE(expanded.ends_with("/games.txt"));
}

}  // namespace
}  // namespace zamu
