// The game record file: every game of the run, each begun by a header of empty tag pairs,
// then one line per move number with White's and Black's move side by side.
#include "control/record.h"

#include "rules/settings.h"
#include "platform/platform.h"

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

void WriteRecordLine(const std::string& text) {
    TextFileWrite(Game.GameRecordFile, text);
    TextFileEndLine(Game.GameRecordFile);
}

}  // namespace

void OpenRecord(const std::string& name) { TextFileCreate(Game.GameRecordFile, name); }

void WriteRecordMove(const std::string& line, bool whiteColumn, int moveNumber) {
    // Only White's first move of a game that White begins opens a new header; a game set up
    // with Black to begin has none.
    if (moveNumber == 1 && whiteColumn)
        for (const char* headerLine : RecordHeader) WriteRecordLine(headerLine);
    // White's half waits on its line for Black's reply, which ends the line.
    if (whiteColumn)
        TextFileWrite(Game.GameRecordFile, line);
    else
        WriteRecordLine(line);
}

void CloseRecord() { TextFileClose(Game.GameRecordFile); }

}  // namespace zamu
