#pragma once
// The core's Worker over GIO's thread pool: the work runs on a pool thread, its result comes back
// to the window's thread through the main loop.
#include "core/bridge.hpp"

namespace vantrel::gtk {

class PoolWorker final : public Worker {
 public:
  void run(std::function<Result<Json>()> work, Reply done) override;
};

}  // namespace vantrel::gtk
