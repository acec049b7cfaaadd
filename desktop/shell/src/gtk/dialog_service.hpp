#pragma once
// Native open, save and message dialogs, modal to the window.
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "core/dialog_requests.hpp"

namespace vantrel::gtk {

// The chosen path, or nothing when cancelled.
std::optional<std::string> choose_file(GtkWindow* parent, const FileDialogRequest& request);

// Returns once dismissed.
void show_message(GtkWindow* parent, const MessageRequest& request);

}  // namespace vantrel::gtk
