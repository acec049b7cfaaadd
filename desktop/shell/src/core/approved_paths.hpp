#pragma once
// Files the user named during this run (in a dialog or on the command line): the only paths
// the page may read or write.
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vantrel {

class ApprovedPaths {
 public:
  void approve(std::string path) {
    std::lock_guard lock(mutex_);
    paths_.insert(std::move(path));
  }
  bool contains(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return paths_.find(path) != paths_.end();
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> paths_;
};

}  // namespace vantrel
