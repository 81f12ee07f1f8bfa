// "~/" at the start of a file name: the user's home folder, as a shell would read it.  A game
// started from a desktop menu has no shell to do it, and its record prompt takes the name as
// typed.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files.h"

namespace zamu {

namespace {

// $HOME, or the password database's home folder when HOME is unset or empty; "" when neither.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return "";
    return found->pw_dir;
}

}  // namespace

std::string ExpandHomeFolder(const std::string& name) {
    if (name.rfind("~/", 0) != 0) return name;
    std::string home = HomeFolder();
    if (home.empty()) return name;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (home == "/") home.clear();   // "~/x" in a home of "/" is "/x"
    return home + name.substr(1);
}

}  // namespace zamu
