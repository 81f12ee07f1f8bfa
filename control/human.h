// The human's turn: the entry line, the cursor, the command words, the help pages.
#pragma once

#include <string>

namespace zamu {

void HumanMove();
void HelpScreen();

// The command word an entry stands for after the synonyms ("sp" is "move", ...).
std::string CommandWord(const std::string& entry);
// Carries out a command word; false when the entry is not a command.
bool RunCommand(const std::string& word);

}  // namespace zamu
