// Text files with CR LF line ends, flushed after every write, and what the record file's
// header asks of the machine (host name, date).
#pragma once

#include <cstdio>
#include <string>

namespace zamu {

struct TextFile {
    std::FILE* Handle = nullptr;
    std::string Failure;         // why the last open, write or truncation failed ("" = none)
    std::string Name;           // as given when it was opened
};
// Each returns false on failure, with the reason in file.Failure (a failed write leaves the
// file open; the caller decides whether to go on).
bool TextFileCreate(TextFile& file, const std::string& name);   // truncates; failure leaves it closed
bool TextFileAppend(TextFile& file, const std::string& name);   // opens for appending, creates
bool TextFileWrite(TextFile& file, const std::string& text);
bool TextFileEndLine(TextFile& file);                            // CR LF
long TextFileSize(TextFile& file);                               // bytes in the file, -1 if unknown
bool TextFileTruncate(TextFile& file, long size);                // later writes go to the new end
void TextFileClose(TextFile& file);

// A regular file of that name is renamed to NAME~ (replacing an older NAME~); a name that is
// not there, or not a regular file (a device, a pipe), is left alone.  False with the reason
// when the rename fails.
bool KeepExistingFile(const std::string& name, std::string& reason);

// A name starting "~/" with the home folder ($HOME; without it, the user's entry in the password
// database) in place of the "~"; any other name as it is ("~user/" too).
std::string ExpandHomeFolder(const std::string& name);

// One line of a problem on standard error (the run goes on), and on the backend's console when
// that is not the terminal.
void ReportProblem(const std::string& line);

// The machine's host name and today's local date as YYYY.MM.DD.
std::string HostName();
std::string TodayDate();

}  // namespace zamu
