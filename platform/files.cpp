// Text files with CR LF line ends, flushed after every write so that the game record is
// complete on disk however the program ends, and the printer device in raw mode.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform_internal.h"

namespace zamu {

void TextFileCreate(TextFile& file, const std::string& name) {
    TextFileClose(file);
    file.Handle = std::fopen(name.c_str(), "wb");
    file.Name = name;
    if (file.Handle && HasBackend()) Platform().FileWritten(name);
}

void TextFileWrite(TextFile& file, const std::string& text) {
    if (!file.Handle) return;
    std::fwrite(text.data(), 1, text.size(), file.Handle);
    std::fflush(file.Handle);
    if (HasBackend()) Platform().FileWritten(file.Name);
}

void TextFileEndLine(TextFile& file) { TextFileWrite(file, "\r\n"); }

void TextFileClose(TextFile& file) {
    if (!file.Handle) return;
    std::fclose(file.Handle);
    file.Handle = nullptr;
}

namespace {

// Opening does not wait for a reader (a FIFO without one counts as a device that is not there);
// the writes afterwards do wait, as a printer makes the writer wait.
int OpenPrinterDevice(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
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

void PrinterOpen(const std::string& path) {
    PrinterClose();
    Plat.PrinterDescriptor = OpenPrinterDevice(path);
    if (Plat.PrinterDescriptor >= 0) MakeRaw(Plat.PrinterDescriptor);
}

// Unbuffered: each line is on the device when this returns.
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
