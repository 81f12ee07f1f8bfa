// The game record file: every game of the run, each begun by a header of empty tag pairs,
// then one line per move number with White's and Black's move side by side.
#include "control/record.h"

#include "control/game_state.h"
#include "platform/files.h"

namespace zamu {

namespace {

// The tag values are never filled in; the result is always unknown.
constexpr const char* RecordHeader[] = {
    "  ",
    "  ",
    "[Event \"\"]",
    "[Site \"\"]",
    "[Date \"\"]",
    "[Round \"\"]",
    "[Result \"?\"]",
    "[White \"\"]",
    "[Black \"\"]",
    "  ",
};

// One line on standard error, and the run goes on without the record: nothing more is
// written to it, so a full disk says so once.
void GiveUpRecord(const std::string& reason) {
    ReportProblem("zamu: record file " + Game.RecordFileName + ": " + reason);
    TextFileClose(Game.GameRecordFile);
}

void Write(const std::string& text) {
    if (Game.GameRecordFile.Handle && !TextFileWrite(Game.GameRecordFile, text))
        GiveUpRecord(Game.GameRecordFile.Failure);
}

void WriteRecordLine(const std::string& text) {
    Write(text);
    Write("\r\n");
}

}  // namespace

// A file of that name from an earlier run is kept as NAME~ rather than wiped.
void OpenRecord(const std::string& name) {
    Game.RecordFileName = name;
    std::string reason;
    if (!KeepExistingFile(name, reason)) {
        TextFileClose(Game.GameRecordFile);
        GiveUpRecord("cannot keep the old file as " + name + "~: " + reason);
        return;
    }
    if (!TextFileCreate(Game.GameRecordFile, name)) GiveUpRecord(Game.GameRecordFile.Failure);
}

long RecordSize() { return TextFileSize(Game.GameRecordFile); }

void TruncateRecord(long size) {
    if (!Game.GameRecordFile.Handle) return;
    if (size < 0 || !TextFileTruncate(Game.GameRecordFile, size))
        GiveUpRecord("cannot take moves back in it: " +
                     (size < 0 ? std::string("not a regular file") : Game.GameRecordFile.Failure));
}

void WriteRecordMove(const std::string& line, bool whiteColumn, int moveNumber) {
    // Only White's first move of a game that White begins opens a new header; a game set up
    // with Black to begin has none.
    if (moveNumber == 1 && whiteColumn)
        for (const char* headerLine : RecordHeader) WriteRecordLine(headerLine);
    // White's half waits on its line for Black's reply, which ends the line.
    if (whiteColumn)
        Write(line);
    else
        WriteRecordLine(line);
}

void CloseRecord() { TextFileClose(Game.GameRecordFile); }

}  // namespace zamu
