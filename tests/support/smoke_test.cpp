/*
 * A key queued on the installed fake must come out of zamu::ReadKey.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "tests/support/fake_backend.h"

TEST(Smoke, FakeBackendInstalls) {
    auto& backend = zamu::testing::InstallFakeBackend();
    backend.Type("x");
    EXPECT_EQ(zamu::ReadKey(), 'x');
}
