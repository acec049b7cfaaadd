/*
 * Fills the bridge with named operations that unpack the page's JSON arguments, call the platform
 * and wrap the outcome as JSON or an Error. Paths chosen in a dialog are recorded in the shared
 * approved set on their way back to the page.
 */
#include "core/service_operations.hpp"

#include "core/file_service.hpp"
#include "core/link_service.hpp"

namespace vantrel {
namespace {

ServiceOperation file_dialog(FileDialogKind kind, ShellPlatform& platform, std::shared_ptr<ApprovedPaths> approved) {
  // The platform is captured by reference and must outlive the bridge's operations; the approved
  // set is kept alive by its shared pointer.
  return [kind, &platform, approved = std::move(approved)](const Json& args) -> Result<Json> {
    std::optional<std::string> chosen = platform.choose_file(file_dialog_request(kind, args));
    // Cancelling is a successful call with an empty Json, not an error.
    if (!chosen) return Json();
    // Approved before the page learns the path, so a file operation it sends next already finds
    // the approval. The string is moved from only afterwards.
    approved->approve(*chosen);
    return Json(std::move(*chosen));
  };
}

}  // namespace

void add_service_operations(Bridge& bridge, std::span<const ShellService> services, ShellPlatform& platform,
                            std::shared_ptr<ApprovedPaths> approved) {
  for (ShellService service : services) {
    switch (service) {
      case ShellService::Dialog:
        bridge.add_operation("dialog.open", file_dialog(FileDialogKind::Open, platform, approved));
        bridge.add_operation("dialog.save", file_dialog(FileDialogKind::Save, platform, approved));
        bridge.add_operation("dialog.message", [&platform](const Json& args) -> Result<Json> {
          platform.show_message(message_request(args));
          return Json();
        });
        break;
      case ShellService::FileSystem:
        bridge.add_operation(std::string(kReadTextFile), &read_text_file);
        bridge.add_operation(std::string(kWriteTextFile), &write_text_file);
        break;
      case ShellService::Link:
        bridge.add_operation(std::string(kOpenUrlOperation), [&platform](const Json& args) {
          return open_url(args, [&platform](std::string_view url) { return platform.launch_uri(url); });
        });
        break;
    }
  }
  // Added outside the loop, so it exists even when no services are given.
  bridge.add_operation("window.set_title", [&platform](const Json& args) -> Result<Json> {
    const Json* title = args.get("title");
    // A missing title and one that is not a string get the same error.
    if (title == nullptr || title->as_string() == nullptr) return Error{"a title is required"};
    platform.set_window_title(*title->as_string());
    return Json();
  });
}

}  // namespace vantrel
