// The printer device in raw mode, written without waiting: a printer that does not take a line
// loses the line, never the game.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/devices.h"
#include "platform/platform_state.h"

namespace zamu {

namespace {

// Neither opening nor writing waits: a FIFO without a reader counts as a device that is not
// there, and a device that is full or whose reader has gone drops the line. A path that does
// not exist yet becomes a plain file when asked (printing to a file); a plain file that is
// already there is printed onto after what it holds, as paper goes on after earlier pages.
int OpenPrinterDevice(const std::string& path, bool createIfMissing) {
    const int create = createIfMissing ? O_CREAT : 0;
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | create, 0644);
}

// A serial or terminal line passes the bytes untranslated.
void MakeRaw(int fd) {
    if (!::isatty(fd)) return;
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) return;
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
}

void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void PrinterOpen(const std::string& path, bool createIfMissing) {
    PrinterClose();
    Plat.PrinterDescriptor = OpenPrinterDevice(path, createIfMissing);
    if (Plat.PrinterDescriptor >= 0) MakeRaw(Plat.PrinterDescriptor);
}

// Unbuffered: each line is on the device when this returns, or dropped (EAGAIN, EPIPE).
void PrinterWriteLine(const std::string& text) {
    if (Plat.PrinterDescriptor < 0) return;
    WriteAll(Plat.PrinterDescriptor, text + "\r\n");
}

void PrinterClose() {
    if (Plat.PrinterDescriptor < 0) return;
    ::close(Plat.PrinterDescriptor);
    Plat.PrinterDescriptor = -1;
}

}  // namespace zamu
