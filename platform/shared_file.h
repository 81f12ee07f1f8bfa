// A text file that other programs, and other runs of this one, may write at the same time:
// the PGN file.  Each run owns one block of it at a time (the game being played), which it
// replaces with every new version of the game; every other byte of the file is left as it is.
//
// What a reader of the file can see, whenever the program is killed:
//   - every byte outside our block exactly as it was;
//   - our block as one of the versions it was given, possibly followed by blank lines
//     (a shorter version is written over the longer one padded with line ends, then cut);
//   - before our first version, no block at all.
// How (see shared_file.cpp): an advisory lock (flock) around every change, so that two runs
// take turns; the block found again by its bytes, so that a file that another program cut,
// extended or replaced is noticed and the block is written afresh at the new end; a change
// made in place only when it is one write within one page of the file (the kernel copies such a
// write whole or not at all, and looks for a fatal signal only between pages) or one cut; any
// other change made in a copy of the file beside it that is renamed over it, which is atomic.
#pragma once

#include <cstdint>
#include <string>

namespace zamu {

struct SharedFile {
    int Descriptor = -1;
    std::string Name;          // as given
    std::string Path;          // the file itself, a symbolic link resolved: what a rewrite renames over
    std::string Failure;       // why the last open or change failed
    int FailureErrno = 0;      // and the system's code, when a copy beside the file could not be made
    bool Placed = false;       // our block is in the file
    int64_t Start = 0;         // where it stood when we last wrote it
    std::string Written;       // its bytes then
};

// Opens (creating it when missing) a regular file for shared writing.  Never waits: a FIFO or a
// device is refused, and a symbolic link that points nowhere is not followed to create a file.
bool SharedFileOpen(SharedFile& file, const std::string& name);
bool SharedFileIsOpen(const SharedFile& file);

// Replaces our block with `text` (an empty text removes it); the first call after NewBlock (or
// after the block has gone from the file) appends it at the end, after a line end when the
// file does not end in one.  False with the reason in Failure; the file then holds the block
// as it was before the call.
bool SharedFilePut(SharedFile& file, const std::string& text);

// The next Put starts a new block at the end of the file.
void SharedFileNewBlock(SharedFile& file);

// Takes bytes already in the file at `start` as our block (a game that is continued).
void SharedFileAdopt(SharedFile& file, int64_t start, const std::string& bytes);

void SharedFileClose(SharedFile& file);

// The steps of a change, for tests that end the program between them: the hook is called
// with the step's name just before the step ("write", "pad", "cut", "copy", "rename").
using SharedFileStepHook = void (*)(const char* step);
void SetSharedFileStepHook(SharedFileStepHook hook);

// Reads a whole regular file without waiting on a FIFO or a device.  False with the reason.
bool ReadWholeFile(const std::string& name, std::string& text, std::string& reason);

}  // namespace zamu
