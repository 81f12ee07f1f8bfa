// The program's name, as the window title, the PGN file's player tags and the engine's id give it.
#pragma once

namespace zamu {

constexpr const char* ProgramName = "ZAMU 4";

}  // namespace zamu
