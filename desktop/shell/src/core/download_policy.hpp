#pragma once
// Downloads the page starts (the image exports): where each may go, and what a failure says.
#include <optional>
#include <string_view>

#include "core/dialog_requests.hpp"

namespace vantrel {

// The save dialog that picks a download's destination, offering the page's file name.
FileDialogRequest download_destination_request(std::string_view suggested_name);

// A failed download is reported, unless the user cancelled it.
std::optional<MessageRequest> download_failure_message(bool cancelled_by_user, std::string_view reason);

}  // namespace vantrel
