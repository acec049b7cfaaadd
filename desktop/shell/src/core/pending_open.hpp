#pragma once
// The shell's only state of its own: a document path from the command line waiting for the page.
#include <mutex>
#include <optional>
#include <string>

namespace vantrel {

struct PendingOpen {
  std::mutex mutex;
  std::optional<std::string> path;
};

}  // namespace vantrel
