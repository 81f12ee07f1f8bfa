/*
 * Keeps the current wait kind in Plat, where ResetPlatformState returns it to Play.
 */
#include "platform/wait_kind.h"

#include "platform/platform_state.h"

namespace zamu {

void SetWaitKind(WaitKind kind) { Plat.Waiting = kind; }
WaitKind CurrentWaitKind() { return Plat.Waiting; }

}  // namespace zamu
