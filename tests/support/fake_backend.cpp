/*
 * Hands a new FakeBackend to SetBackend, then resets shared state; the caller gets a reference,
 * not ownership.
 */
#include "tests/support/fake_backend.h"

#include "control/state.h"
#include "platform/backend.h"

namespace zamu::testing {

FakeBackend& InstallFakeBackend() {
    auto backend = std::make_unique<FakeBackend>();
    FakeBackend& ref = *backend;
    SetBackend(std::move(backend));
    ResetAllState();
    return ref;
}

}  // namespace zamu::testing
