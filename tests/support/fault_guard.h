// Clears every injected fault when the test scope ends, however it ends (an
// ASSERT that returns early included).
#pragma once

#include "platform/dos/fault_injection.h"

namespace tptest {

class FaultGuard {
 public:
  FaultGuard() = default;
  ~FaultGuard() { dos::fault::clear(); }
  FaultGuard(const FaultGuard&) = delete;
  FaultGuard& operator=(const FaultGuard&) = delete;
};

}  // namespace tptest
