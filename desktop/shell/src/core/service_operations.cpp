#include "core/service_operations.hpp"

#include <filesystem>

#include "core/file_service.hpp"
#include "core/link_service.hpp"
#include "core/save_target.hpp"

namespace vantrel {
namespace {

ServiceOperation file_dialog(FileDialogKind kind, ShellPlatform& platform, std::shared_ptr<ApprovedPaths> approved) {
  return [kind, &platform, approved = std::move(approved)](const Json& args) -> Result<Json> {
    std::optional<std::string> chosen = platform.choose_file(file_dialog_request(kind, args));
    if (!chosen) return Json();
    approved->approve(*chosen);
    return Json(std::move(*chosen));
  };
}

bool path_exists(const std::string& path) {
  std::error_code failed;
  return std::filesystem::exists(path, failed);
}

// The chooser confirms replacing the name the user typed; a name the extension completes is asked
// about here, and a "Cancel" goes back to the chooser at that name.
ServiceOperation save_dialog(ShellPlatform& platform, std::shared_ptr<ApprovedPaths> approved) {
  return [&platform, approved = std::move(approved)](const Json& args) -> Result<Json> {
    std::error_code failed;
    const std::string working_dir = std::filesystem::current_path(failed).string();
    FileDialogRequest request = file_dialog_request(FileDialogKind::Save, args);
    const Json* default_path = args.get("defaultPath");
    if (default_path && default_path->as_string()) start_save_dialog_at(request, *default_path->as_string(), working_dir);
    for (;;) {
      std::optional<std::string> chosen = platform.choose_file(request);
      if (!chosen) return Json();
      SaveChoice choice = settle_save_choice(*chosen, request.filters, &path_exists);
      if (!choice.ask_to_replace || platform.confirm(replace_question(choice.path))) {
        approved->approve(choice.path);
        return Json(std::move(choice.path));
      }
      start_save_dialog_at(request, choice.path, working_dir);
    }
  };
}

}  // namespace

void add_service_operations(Bridge& bridge, std::span<const ShellService> services, ShellPlatform& platform,
                            std::shared_ptr<ApprovedPaths> approved) {
  for (ShellService service : services) {
    switch (service) {
      case ShellService::Dialog:
        bridge.add_operation("dialog.open", file_dialog(FileDialogKind::Open, platform, approved));
        bridge.add_operation("dialog.save", save_dialog(platform, approved));
        bridge.add_operation("dialog.message", [&platform](const Json& args) -> Result<Json> {
          platform.show_message(message_request(args));
          return Json();
        });
        break;
      case ShellService::FileSystem:
        // Off the window's thread: a slow disk or a large file must not freeze the window.
        bridge.add_blocking_operation(std::string(kReadTextFile), &read_text_file);
        bridge.add_operation(std::string(kWriteTextFile), &write_text_file);
        break;
      case ShellService::Link:
        bridge.add_operation(std::string(kOpenUrlOperation), [&platform](const Json& args) {
          return open_url(args, [&platform](std::string_view url) { return platform.launch_uri(url); });
        });
        break;
    }
  }
  bridge.add_operation("window.set_title", [&platform](const Json& args) -> Result<Json> {
    const Json* title = args.get("title");
    if (title == nullptr || title->as_string() == nullptr) return Error{"a title is required"};
    platform.set_window_title(*title->as_string());
    return Json();
  });
}

}  // namespace vantrel
