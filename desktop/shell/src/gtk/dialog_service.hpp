#pragma once
// Native open, save and message dialogs for the page, modal to the window.
#include <gtk/gtk.h>

#include "core/json.hpp"
#include "core/result.hpp"

namespace vantrel::gtk {

// {title?, filters?: [{name, extensions}], defaultPath?} → chosen path, or null when cancelled.
Result<Json> show_open_dialog(GtkWindow* parent, const Json& args);
Result<Json> show_save_dialog(GtkWindow* parent, const Json& args);

// {title?, message, kind?: "info" | "warning" | "error"} → null once dismissed.
Result<Json> show_message_dialog(GtkWindow* parent, const Json& args);

}  // namespace vantrel::gtk
