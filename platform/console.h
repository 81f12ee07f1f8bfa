// The console: the text the program writes before and after the graphics screen, and the lines
// and keys it reads there, over the installed backend; and the terminal's own streams, which
// the backends that use the terminal share.
#pragma once

#include <string>

namespace zamu {

void ConsoleClear();                     // ANSI only on a terminal
void ConsoleColor(int color);            // ANSI only on a terminal
void ConsoleWrite(const std::string& text);
void ConsoleWriteLine(const std::string& text = "");
std::string ConsoleReadLine();           // at most 255 characters
bool ConsoleLineWasCut();                // the last line was longer, and cut to 255
void ConsoleReadKey();

void WriteToStdout(const std::string& text);   // written and flushed
bool StdoutIsTerminal();

// The console of the terminal the program was started from: standard input read directly, so
// that a quit signal interrupts the read.  A line of at most 255 characters; one key.
std::string ReadConsoleLineFromStdin();
void ReadConsoleKeyFromStdin();

}  // namespace zamu
