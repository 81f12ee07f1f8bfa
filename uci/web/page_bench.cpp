// The page's ?bench: the engine's bench (zamu-uci bench) on the page's backend, so that the
// search yields to the browser while it runs; its lines go to standard output, the page's console.
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/surface.h"
#include "uci/uci.h"

// The page may run it several times (?bench=N); the engine starts at the first.
extern "C" EMSCRIPTEN_KEEPALIVE int zamu_page_bench() {
    if (!zamu::HasBackend()) {
        zamu::SetBackend(zamu::MakeWindowBackend(zamu::BackendSettings{}));
        zamu::InitGraph();
        zamu::StartEngine();
    }
    zamu::RunBench();
    return 0;
}
