#pragma once
#include "tests/client/FaultRelay.h"

namespace zelvan::testing {

// The transfer tests hold the server's bytes at a budget (FaultRelay::allow) to stop a transfer in the
// middle; the fault relay does that besides its faults.
using PausingRelay = FaultRelay;

} // namespace zelvan::testing
