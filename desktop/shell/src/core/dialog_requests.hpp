#pragma once
// What the page asks of the native dialogs, read from its call arguments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"

namespace vantrel {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind;
  std::string title;
  std::vector<FileFilter> filters;
  std::optional<std::string> selected_path;   // a file to start on
  std::optional<std::string> suggested_name;  // a bare name for the save dialog's entry
};

enum class MessageKind { Info, Warning, Error };

struct MessageRequest {
  std::string title;
  std::string message;
  MessageKind kind;
};

// {title?, filters?: [{name, extensions}], defaultPath?}; malformed parts are left out. A save
// dialog's absolute default path starts on that file, a bare one is offered as the name.
FileDialogRequest file_dialog_request(FileDialogKind kind, const Json& args);

// {title?, message, kind?: "info" | "warning" | "error"}; the title defaults to "vantrel".
MessageRequest message_request(const Json& args);

}  // namespace vantrel
