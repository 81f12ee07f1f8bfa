// The game record file: every game of the run, a header before each and one line per move.
#pragma once

#include <string>

namespace zamu {

void OpenRecord(const std::string& name);
void WriteRecordMove(const std::string& line, bool whiteColumn, int moveNumber);
void CloseRecord();

}  // namespace zamu
