/*
 * Runs GTK dialogs synchronously: each call blocks in a nested main loop until the user answers,
 * so other events of the program can be dispatched meanwhile. A file request becomes a native
 * chooser whose result is copied out before the chooser is released, and a message request becomes
 * a dialog with one OK button.
 */
#include "gtk/dialog_service.hpp"

#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {
namespace {

// Extensions come without a dot: "png" becomes the pattern "*.png". An empty list adds no filter.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const std::string& extension : f.extensions) gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return GTK_MESSAGE_ERROR;
    case MessageKind::Warning: return GTK_MESSAGE_WARNING;
    case MessageKind::Info: break;
  }
  // Info lands here, and so would a value outside the enumeration.
  return GTK_MESSAGE_INFO;
}

}  // namespace

std::optional<std::string> choose_file(GtkWindow* parent, const FileDialogRequest& request) {
  const bool save = request.kind == FileDialogKind::Save;
  // The native chooser is no widget and comes with a full reference, hence adopt. The two null
  // labels select GTK's own button texts.
  GObjectPtr<GtkFileChooserNative> dialog = GObjectPtr<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
      request.title.c_str(), parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
      nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  add_filters(chooser, request.filters);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (request.selected_path) gtk_file_chooser_set_filename(chooser, request.selected_path->c_str());
  if (request.suggested_name) gtk_file_chooser_set_current_name(chooser, request.suggested_name->c_str());
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) return std::nullopt;
  GCharPtr path(gtk_file_chooser_get_filename(chooser));
  // An accepted choice with no local path gives null and counts as cancelled.
  if (!path) return std::nullopt;
  return std::string(path.get());
}

void show_message(GtkWindow* parent, const MessageRequest& request) {
  // The text goes in as an argument to "%s", so a percent sign in it is shown as it is.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, message_type(request.kind), GTK_BUTTONS_OK,
                                             "%s", request.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace vantrel::gtk
