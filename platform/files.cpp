// Text files with CR LF line ends, flushed after every write so that the game record is
// complete on disk however the program ends.
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/backend.h"
#include "platform/files.h"

namespace zamu {

namespace {

std::string Reason() { return std::strerror(errno); }

// The backend hears of every change with the bytes already on disk (the page keeps a copy).
void NoteWritten(const TextFile& file) {
    if (HasBackend()) Platform().FileWritten(file.Name);
}

bool Fail(TextFile& file) {
    file.Failure = Reason();
    return false;
}

// Never waits: a FIFO is opened without waiting for its reader (none is an error), and a
// name that is missing is created, but not through a symbolic link that points nowhere.
int OpenWithoutWaiting(const std::string& name, int flags, std::string& reason) {
    constexpr int Common = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(name.c_str(), Common | flags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.c_str(), Common | flags | O_CREAT | O_EXCL, 0644);
            struct stat link {};
            if (fd < 0 && errno == EEXIST && ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                reason = "a symbolic link to a file that does not exist";
                return -1;
            }
            if (fd < 0 && errno == EEXIST) continue;   // made by someone else meanwhile: open that
        }
        if (fd < 0) reason = errno == ENXIO ? "a FIFO that no program reads" : Reason();
        return fd;
    }
    reason = "the file keeps appearing and disappearing";
    return -1;
}

bool Open(TextFile& file, const std::string& name, int flags, const char* mode) {
    TextFileClose(file);
    file.Failure.clear();
    file.Name = name;
    errno = 0;
    const int fd = OpenWithoutWaiting(name, flags, file.Failure);
    if (fd < 0) return false;
    // Once open, writes wait as they always have (a FIFO's reader that is slow is waited for).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.Handle = ::fdopen(fd, mode);
    if (!file.Handle) {
        file.Failure = Reason();
        ::close(fd);
        return false;
    }
    NoteWritten(file);
    return true;
}

}  // namespace

bool TextFileCreate(TextFile& file, const std::string& name) { return Open(file, name, O_TRUNC, "wb"); }

bool TextFileAppend(TextFile& file, const std::string& name) { return Open(file, name, O_APPEND, "ab"); }

bool TextFileWrite(TextFile& file, const std::string& text) {
    if (!file.Handle) return false;
    errno = 0;
    const size_t written = std::fwrite(text.data(), 1, text.size(), file.Handle);
    // A full disk shows only when the buffer goes out.
    if (std::fflush(file.Handle) != 0 || written != text.size()) return Fail(file);
    NoteWritten(file);
    return true;
}

bool TextFileEndLine(TextFile& file) { return TextFileWrite(file, "\r\n"); }

long TextFileSize(TextFile& file) {
    if (!file.Handle) return -1;
    struct stat info {};
    if (std::fflush(file.Handle) != 0 || ::fstat(::fileno(file.Handle), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<long>(info.st_size);
}

bool TextFileTruncate(TextFile& file, long size) {
    if (!file.Handle) return false;
    errno = 0;
    if (std::fflush(file.Handle) != 0 || ::ftruncate(::fileno(file.Handle), size) != 0 ||
        std::fseek(file.Handle, 0, SEEK_END) != 0) {
        return Fail(file);
    }
    NoteWritten(file);
    return true;
}

void TextFileClose(TextFile& file) {
    if (!file.Handle) return;
    std::fclose(file.Handle);
    file.Handle = nullptr;
}

bool KeepExistingFile(const std::string& name, std::string& reason) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    if (std::rename(name.c_str(), (name + "~").c_str()) == 0) {
        if (HasBackend()) Platform().FileWritten(name + "~");   // the page keeps the backup too
        return true;
    }
    reason = Reason();
    return false;
}

void ReportProblem(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (HasBackend()) Platform().ProblemReported(line);
}

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0) return "?";
    return name;
}

std::string TodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (::localtime_r(&now, &local) == nullptr) return "????.??.??";
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &local);
    return text;
}

}  // namespace zamu
