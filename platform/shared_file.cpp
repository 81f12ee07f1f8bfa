// The PGN file's writes: one block of the file is ours, and each change of it leaves the file
// readable at every moment (see shared_file.h for what a reader can see).
//
// Why this way:
// - Two runs on one file must not interleave: every change happens under an exclusive
//   advisory lock (flock) on the file, and after taking it we check that the name still names
//   the file we locked (another run may have renamed a new copy over it) and reopen it if not.
// - Another writer must lose nothing: we never trust the offset we wrote at.  Our block is
//   looked for by its bytes (at our offset, then at the end, then anywhere); when it is gone
//   (the file was cut, replaced or edited) the game is written afresh at the new end, and when
//   it is no longer at the end (someone appended after it) the file is rewritten around it.
// - A kill must leave a version: a change in place is a single pwrite that lies within one
//   page (the page cache copies it whole or not at all: Linux checks for a fatal signal only
//   between pages), or a single ftruncate; a shorter version is first written padded with line
//   ends to the old length (a version followed by blank lines) and then cut.  Every other change
//   writes the whole file anew beside it and renames it over the old one, which is atomic.
//   A kill during a rewrite leaves the old file and a hidden ".NAME.zamu-XXXXXX" beside it.
// - A full disk fails a write before anything of it is in the file (a page is allocated whole),
//   or fails the copy, which is then removed: the file keeps the last complete version.
// - Two limits keep the game going: the lock is waited for two seconds at most (a program that
//   holds it for good gets its change anyway), and in a folder that takes no new file the
//   change that needs a copy is made in place after all, as one write and a cut.
// - A writer that takes no lock and appends while a copy is made would lose its bytes at the
//   rename: the file's size is looked at again just before it, and the change is made anew
//   when it grew (a small window stays: such a writer cannot be waited for).
// Nothing is synced to the disk: a move must be written in well under 10 ms, and an fsync of a
// large file is not; after a power loss the file system's ordering of the rename decides.
#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <system_error>
#include <thread>
#endif

#include "platform/backend.h"
#include "platform/platform_state.h"

namespace zamu {

namespace {

constexpr int64_t PageBytes = 4096;   // the smallest page of the machines the program runs on
constexpr int OpenFlags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr const char* ChangedMeanwhile = "the file changed while it was rewritten";

std::string Reason() { return std::strerror(errno); }

bool Fail(SharedFile& file, const std::string& reason) {
    file.Failure = reason;
    return false;
}

void Step(const char* name) {
    if (Plat.SharedFileStep) Plat.SharedFileStep(name);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the name for reading and writing without waiting (a FIFO would wait for its other
// end); creates it when it is missing, but not through a symbolic link that points nowhere.
int OpenOrCreate(const std::string& name, std::string& reason) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(name.c_str(), OpenFlags);
        if (fd >= 0 || errno != ENOENT) {
            if (fd < 0) reason = Reason();
            return fd;
        }
        fd = ::open(name.c_str(), OpenFlags | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) return fd;
        struct stat link {};
        if (errno == EEXIST && ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            reason = "a symbolic link to a file that does not exist";
            return -1;
        }
        if (errno != EEXIST) {
            reason = Reason();
            return -1;
        }
        // Created by someone else in between: open that one.
    }
    reason = "the file keeps appearing and disappearing";
    return -1;
}

// A regular file only: a block of a FIFO or a device cannot be rewritten.
bool TakeDescriptor(SharedFile& file, int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const std::string reason = Reason();
        ::close(fd);
        return Fail(file, reason);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(file, "not a regular file, so a game cannot be rewritten");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (file.Descriptor >= 0) ::close(file.Descriptor);
    file.Descriptor = fd;
    return true;
}

// Another run holds the lock for a moment only.  A program that keeps it for long does not stop
// the game: after two seconds the change is made without it (the checks by bytes still hold),
// as it is where there are no locks (some network file systems).
void Lock(int fd) {
#ifndef __EMSCRIPTEN__   // the page is the only writer of its files
    constexpr int MaxWaitMilliseconds = 2000;
    for (int waited = 0; waited < MaxWaitMilliseconds; ++waited) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        ::usleep(1000);
    }
#else
    (void)fd;
#endif
}

void Unlock(int fd) {
#ifndef __EMSCRIPTEN__
    ::flock(fd, LOCK_UN);
#else
    (void)fd;
#endif
}

// Locks the file the name names now.  When another run has renamed a new copy over it, or
// the file has been removed, the lock we got is on a file nobody reads: take the new one.
bool LockCurrentFile(SharedFile& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        Lock(file.Descriptor);
        struct stat byName {}, byDescriptor {};
        if (::fstat(file.Descriptor, &byDescriptor) != 0) return Fail(file, Reason());
        if (::stat(file.Path.c_str(), &byName) == 0 && SameFile(byName, byDescriptor)) return true;
        Unlock(file.Descriptor);
        std::string reason;
        const int fd = OpenOrCreate(file.Path, reason);
        if (fd < 0) return Fail(file, reason);
        if (!TakeDescriptor(file, fd)) return false;
    }
    return Fail(file, "the file is replaced all the time");
}

bool ReadAt(int fd, int64_t offset, size_t count, std::string& bytes) {
    bytes.resize(count);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAt(int fd, int64_t offset, const char* data, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, data + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool HoldsAt(int fd, int64_t offset, const std::string& bytes, int64_t size) {
    if (offset < 0 || offset + static_cast<int64_t>(bytes.size()) > size) return false;
    std::string found;
    return ReadAt(fd, offset, bytes.size(), found) && found == bytes;
}

// Where our block is now, or -1: at our offset, at the end (a rewrite by another run before
// it moved it), or anywhere (the last copy of those bytes).
int64_t FindBlock(const SharedFile& file, int64_t size) {
    if (!file.Placed || file.Written.empty()) return -1;
    const auto length = static_cast<int64_t>(file.Written.size());
    if (HoldsAt(file.Descriptor, file.Start, file.Written, size)) return file.Start;
    if (HoldsAt(file.Descriptor, size - length, file.Written, size)) return size - length;
    std::string whole;
    if (!ReadAt(file.Descriptor, 0, static_cast<size_t>(size), whole)) return -1;
    const size_t at = whole.rfind(file.Written);
    return at == std::string::npos ? -1 : static_cast<int64_t>(at);
}

bool OnePage(int64_t first, int64_t last) { return first / PageBytes == last / PageBytes; }

bool CopyRange(int from, int64_t offset, int64_t count, int to, int64_t& written) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // In the kernel, and shared blocks where the file system can (btrfs, XFS).
    off_t in = static_cast<off_t>(offset), out = static_cast<off_t>(written);
    while (count > 0) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<size_t>(count), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        count -= n;
        written += n;
        offset += n;
    }
    if (count == 0) return true;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
#endif
    std::string chunk;
    while (count > 0) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(count, 1 << 20));
        if (!ReadAt(from, offset, n, chunk) || !WriteAt(to, written, chunk.data(), n)) return false;
        count -= static_cast<int64_t>(n);
        offset += static_cast<int64_t>(n);
        written += static_cast<int64_t>(n);
    }
    return true;
}

// The old file, renamed over, is freed by the kernel at its last close, which for a large file
// takes longer than all the rest of a rewrite (10 ms for 10 MB): a thread of its own closes it,
// so that the move does not wait.
void CloseInBackground(int fd) {
#ifndef __EMSCRIPTEN__
    try {
        std::thread([fd] { ::close(fd); }).detach();
        return;
    } catch (const std::system_error&) {
        // No thread to be had: close it here.
    }
#endif
    ::close(fd);
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file with bytes [at, at + oldLength) replaced by `bytes`, written as a new file beside
// it and renamed over it.  The new file is locked before it takes the name, so that a run
// that opens the name meanwhile waits for us.
bool RewriteWhole(SharedFile& file, int64_t at, int64_t oldLength, const std::string& bytes, int64_t size) {
    const std::string folder = Folder(file.Path);
    std::string temp = (folder == "/" ? "" : folder) + "/." + BaseName(file.Path) + ".zamu-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    file.FailureErrno = fd < 0 ? errno : 0;
    if (fd < 0) return Fail(file, "cannot write a new copy beside it: " + Reason());
    Lock(fd);
    auto giveUp = [&](const std::string& reason) {
        ::unlink(temp.c_str());
        ::close(fd);
        return Fail(file, reason);
    };
    struct stat original {};
    if (::fstat(file.Descriptor, &original) != 0) return giveUp(Reason());
    Step("copy");
    int64_t written = 0;
    if (!CopyRange(file.Descriptor, 0, at, fd, written) ||
        !WriteAt(fd, written, bytes.data(), bytes.size()) ||
        (written += static_cast<int64_t>(bytes.size()),
         !CopyRange(file.Descriptor, at + oldLength, size - at - oldLength, fd, written))) {
        return giveUp(Reason());
    }
    ::fchmod(fd, original.st_mode & 07777);
    if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
        // Not ours to give away: the copy stays the writer's own, with the same mode.
    }
    // A writer that takes no lock may have added to the file while we copied it.
    struct stat now {};
    if (::fstat(file.Descriptor, &now) != 0 || now.st_size != size) return giveUp(ChangedMeanwhile);
    Step("rename");
    if (::rename(temp.c_str(), file.Path.c_str()) != 0) return giveUp("cannot rename the new copy over it: " + Reason());
    Unlock(file.Descriptor);
    CloseInBackground(file.Descriptor);
    file.Descriptor = -1;
    return TakeDescriptor(file, fd);
}

// The block at the end of the file, from its byte `same` on, made `bytes`: one write (a shorter
// version padded with line ends to the old length), then the cut of the padding.
bool WriteTail(SharedFile& file, int64_t at, int64_t same, int64_t oldLength, const std::string& bytes) {
    const auto newLength = static_cast<int64_t>(bytes.size());
    std::string tail = bytes.substr(static_cast<size_t>(same));
    if (oldLength > newLength) tail.append(static_cast<size_t>(oldLength - newLength), '\n');
    Step(oldLength > newLength ? "pad" : "write");
    if (!WriteAt(file.Descriptor, at + same, tail.data(), tail.size())) return Fail(file, Reason());
    if (oldLength <= newLength) return true;
    Step("cut");
    return ::ftruncate(file.Descriptor, static_cast<off_t>(at + newLength)) == 0 || Fail(file, Reason());
}

bool RefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Replaces [at, at + oldBytes.size()) of a file of `size` bytes with `bytes`.
bool Replace(SharedFile& file, int64_t at, const std::string& oldBytes, const std::string& bytes, int64_t size) {
    const auto oldLength = static_cast<int64_t>(oldBytes.size());
    const auto newLength = static_cast<int64_t>(bytes.size());
    if (at + oldLength != size) return RewriteWhole(file, at, oldLength, bytes, size);
    const auto same = static_cast<int64_t>(
        std::mismatch(oldBytes.begin(), oldBytes.end(), bytes.begin(), bytes.end()).second - bytes.begin());
    if (same == newLength) {   // a shorter version that begins the old one: one cut
        if (newLength == oldLength) return true;
        Step("cut");
        return ::ftruncate(file.Descriptor, static_cast<off_t>(at + newLength)) == 0 || Fail(file, Reason());
    }
    const int64_t end = at + std::max(oldLength, newLength);
    if (OnePage(at + same, end - 1)) return WriteTail(file, at, same, oldLength, bytes);
    if (RewriteWhole(file, at, oldLength, bytes, size)) return true;
    // A folder where only the file itself may be written takes no copy: the change is made in
    // place after all, as the program always made it, which a kill in its write could cut.
    if (!RefusesNewFiles(file.FailureErrno)) return false;
    file.Failure.clear();
    return WriteTail(file, at, same, oldLength, bytes);
}

bool PutLocked(SharedFile& file, const std::string& text) {
    struct stat info {};
    if (::fstat(file.Descriptor, &info) != 0) return Fail(file, Reason());
    const auto size = static_cast<int64_t>(info.st_size);
    const int64_t found = FindBlock(file, size);
    if (found >= 0) {
        if (!Replace(file, found, file.Written, text, size)) return false;
        file.Start = found;
    } else {
        if (text.empty()) {
            file.Placed = false;
            return true;
        }
        // A new block; a file that does not end in a line end gets one first.
        std::string last;
        const bool needsLineEnd = size > 0 && ReadAt(file.Descriptor, size - 1, 1, last) && last != "\n";
        const std::string lead = needsLineEnd ? "\n" : "";
        if (!Replace(file, size, "", lead + text, size)) return false;
        file.Start = size + static_cast<int64_t>(lead.size());
    }
    file.Placed = !text.empty();
    file.Written = text;
    return true;
}

}  // namespace

bool SharedFileOpen(SharedFile& file, const std::string& name) {
    SharedFileClose(file);
    file = SharedFile{};
    file.Name = name;
    std::string reason;
    const int fd = OpenOrCreate(name, reason);
    if (fd < 0) return Fail(file, reason);
    if (!TakeDescriptor(file, fd)) return false;
    // A rewrite renames over the file itself, not over a symbolic link to it.
    if (char* real = ::realpath(name.c_str(), nullptr)) {
        file.Path = real;
        std::free(real);
    } else {
        file.Path = name;
    }
    return true;
}

bool SharedFileIsOpen(const SharedFile& file) { return file.Descriptor >= 0; }

bool SharedFilePut(SharedFile& file, const std::string& text) {
    if (file.Descriptor < 0) return Fail(file, "not open");
    file.Failure.clear();
    if (!LockCurrentFile(file)) return false;
    bool done = PutLocked(file, text);
    // A writer without a lock added to the file during a rewrite: look again, a few times.
    for (int again = 0; !done && again < 3 && file.Failure == ChangedMeanwhile; ++again) {
        file.Failure.clear();
        done = PutLocked(file, text);
    }
    Unlock(file.Descriptor);
    if (HasBackend()) Platform().FileWritten(file.Name);
    return done;
}

void SharedFileNewBlock(SharedFile& file) {
    file.Placed = false;
    file.Written.clear();
    file.Start = 0;
}

void SharedFileAdopt(SharedFile& file, int64_t start, const std::string& bytes) {
    file.Placed = !bytes.empty();
    file.Start = start;
    file.Written = bytes;
}

void SharedFileClose(SharedFile& file) {
    if (file.Descriptor < 0) return;
    ::close(file.Descriptor);
    file.Descriptor = -1;
}

void SetSharedFileStepHook(SharedFileStepHook hook) { Plat.SharedFileStep = hook; }

bool ReadWholeFile(const std::string& name, std::string& text, std::string& reason) {
    text.clear();
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = Reason();
        return false;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        reason = known ? "not a regular file" : Reason();
        ::close(fd);
        return false;
    }
    const bool read = ReadAt(fd, 0, static_cast<size_t>(info.st_size), text);
    if (!read) reason = "cannot read it: " + Reason();
    ::close(fd);
    return read;
}

}  // namespace zamu
