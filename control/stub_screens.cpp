// Placeholder definitions until move application, the record file and setup are written.
// Delete as implemented.
#include "control/apply.h"
#include "control/record.h"
#include "control/setup.h"

namespace zamu {
void OpenRecord(const std::string&) {}
void WriteRecordMove(const std::string&, bool, int) {}
void CloseRecord() {}
void SetupPosition() {}
void ApplyGameMove(Square, Square, bool) {}
std::string MoveLine(int, Square, Square, bool, bool, int) { return ""; }
std::string PrinterLine(int, Square, Square, bool) { return ""; }
}  // namespace zamu
