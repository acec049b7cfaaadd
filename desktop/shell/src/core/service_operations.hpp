#pragma once
// The operation table: what each shell-service call the page makes means. The platform only
// shows the dialogs, titles the window and launches links.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/approved_paths.hpp"
#include "core/bridge.hpp"
#include "core/dialog_requests.hpp"
#include "core/result.hpp"
#include "core/start_sequence.hpp"

namespace vantrel {

class ShellPlatform {
 public:
  virtual ~ShellPlatform() = default;
  // The chosen path, or nothing when the user cancels.
  virtual std::optional<std::string> choose_file(const FileDialogRequest& request) = 0;
  // Returns once the user has dismissed the message.
  virtual void show_message(const MessageRequest& request) = 0;
  virtual void set_window_title(std::string_view title) = 0;
  virtual Status launch_uri(std::string_view url) = 0;
};

// Adds the operations of each registered service, and the window title, to the bridge. A path the
// user picks in a dialog becomes readable and writable for the page.
void add_service_operations(Bridge& bridge, std::span<const ShellService> services, ShellPlatform& platform,
                            std::shared_ptr<ApprovedPaths> approved);

}  // namespace vantrel
