#include "platform/wait_kind.h"

#include "platform/platform_internal.h"

namespace zamu {

void SetWaitKind(WaitKind kind) { Plat.Waiting = kind; }
WaitKind CurrentWaitKind() { return Plat.Waiting; }

}  // namespace zamu
