// The speaker and the printer.
#pragma once

#include <string>

namespace zamu {

// A square wave until NoSound.
void Sound(int hertz);
void NoSound();

// Raw mode, never waiting; a device that cannot be opened takes lines silently. With
// createIfMissing a path that does not exist becomes a plain file (mode 0644).
void PrinterOpen(const std::string& path, bool createIfMissing = false);
void PrinterWriteLine(const std::string& text);  // the text and CR LF; dropped if not taken at once
void PrinterClose();

}  // namespace zamu
