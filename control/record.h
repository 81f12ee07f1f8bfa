// The game record file: every game of the run, a header before each and one line per move.
#pragma once

#include <string>

namespace zamu {

void OpenRecord(const std::string& name);
void WriteRecordMove(const std::string& line, bool whiteColumn, int moveNumber);
void CloseRecord();

// The record's size now, and the record cut back to an earlier size (take-back); -1 when the
// record is closed or not a regular file.
long RecordSize();
void TruncateRecord(long size);

}  // namespace zamu
