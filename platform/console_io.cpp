// The terminal side shared by the backends: standard output, standard input read directly,
// and the small sleep of a wait step.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform_state.h"

namespace zamu {

void SleepAboutOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

void WriteToStdout(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

namespace {

// One byte of standard input: false at the end of input, or when a quit signal interrupted it.
bool ReadStdinByte(char& byte) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR && !QuitPending()) continue;
        return false;
    }
}

}  // namespace

// Byte by byte, so nothing after the line is taken from standard input.
std::string ReadConsoleLineFromStdin() {
    std::string line;
    char byte = 0;
    while (ReadStdinByte(byte) && byte != '\n') {
        if (byte == '\r') continue;
        if (line.size() < 255) line += byte;
        else Plat.ConsoleLineTooLong = true;   // the rest is read, so it is no key of the game
    }
    return line;
}

// On a terminal one key press is enough (no Enter needed), and it is a new one: what was typed
// into the terminal during the game is dropped first.  The terminal is put back as it was.
void ReadConsoleKeyFromStdin() {
    char byte = 0;
    termios saved{};
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &saved) != 0) {
        ReadStdinByte(byte);
        return;
    }
    termios single = saved;
    single.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    single.c_cc[VMIN] = 1;
    single.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &single);
    ReadStdinByte(byte);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace zamu
