// libFuzzer target over the command reader: each input is a session of command lines fed to
// the same dispatcher the engine uses, with the searches and counts kept small.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/surface.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

// Searches, counts and benches per input; the rest of an input's commands still run.
constexpr int MaxHeavyCommands = 4;

bool IsHeavy(const std::string& line) {
    std::vector<std::string> tokens = zamu::SplitTokens(line);
    return !tokens.empty() && (tokens[0] == "go" || tokens[0] == "bench");
}

void RunSession(const uint8_t* data, size_t size) {
    using namespace zamu;
    ResetUciState();
    Uci.Caps = UciCaps{1, 2, true, 0.2};
    Uci.Out = nullptr;                      // the answers are built but not written
    Uci.Capture = nullptr;
    NewEngineGame();
    std::string line;
    int heavy = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            bool skip = IsHeavy(line) && ++heavy > MaxHeavyCommands;
            if (!skip && !Dispatch(line)) return;
            line.clear();
        } else if (line.size() < MaxLineLength) {
            line += static_cast<char>(data[i]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zamu::SetBackend(zamu::MakeEngineBackend());
    zamu::InitGraph();
    zamu::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunSession(data, size);
    return 0;
}
