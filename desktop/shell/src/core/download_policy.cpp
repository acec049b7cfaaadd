/*
 * Builds the dialogs around a download: the page's name goes in as defaultPath, so a bare name is
 * suggested in the save dialog, and a user's cancel yields no message.
 */
#include "core/download_policy.hpp"

#include <string>

namespace vantrel {

FileDialogRequest download_destination_request(std::string_view suggested_name) {
  return file_dialog_request(FileDialogKind::Save, Json(Json::Object{{"defaultPath", std::string(suggested_name)}}));
}

std::optional<MessageRequest> download_failure_message(bool cancelled_by_user, std::string_view reason) {
  if (cancelled_by_user) return std::nullopt;
  return MessageRequest{"Couldn't save the file", std::string(reason), MessageKind::Error};
}

}  // namespace vantrel
