#include "gtk/dialog_service.hpp"

#include <string>

#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {
namespace {

std::string text_arg(const Json& args, std::string_view key, std::string fallback = {}) {
  const Json* v = args.get(key);
  return v && v->as_string() ? *v->as_string() : fallback;
}

void add_filters(GtkFileChooser* chooser, const Json& args) {
  const Json* filters = args.get("filters");
  if (filters == nullptr || filters->as_array() == nullptr) return;
  for (const Json& f : *filters->as_array()) {
    const Json* exts = f.get("extensions");
    if (exts == nullptr || exts->as_array() == nullptr) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_arg(f, "name").c_str());
    for (const Json& e : *exts->as_array())
      if (e.as_string()) gtk_file_filter_add_pattern(filter, ("*." + *e.as_string()).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

Result<Json> run_chooser(GtkWindow* parent, GtkFileChooserAction action, const char* title, const Json& args) {
  GObjectPtr<GtkFileChooserNative> dialog = GObjectPtr<GtkFileChooserNative>::adopt(
      gtk_file_chooser_native_new(text_arg(args, "title", title).c_str(), parent, action, nullptr, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  add_filters(chooser, args);
  const std::string default_path = text_arg(args, "defaultPath");
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (g_path_is_absolute(default_path.c_str()))
      gtk_file_chooser_set_filename(chooser, default_path.c_str());
    else if (!default_path.empty())
      gtk_file_chooser_set_current_name(chooser, default_path.c_str());
  } else if (!default_path.empty()) {
    gtk_file_chooser_set_filename(chooser, default_path.c_str());
  }
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) return Json();
  GCharPtr path(gtk_file_chooser_get_filename(chooser));
  if (!path) return Json();
  return Json(std::string(path.get()));
}

}  // namespace

Result<Json> show_open_dialog(GtkWindow* parent, const Json& args) {
  return run_chooser(parent, GTK_FILE_CHOOSER_ACTION_OPEN, "Open", args);
}

Result<Json> show_save_dialog(GtkWindow* parent, const Json& args) {
  return run_chooser(parent, GTK_FILE_CHOOSER_ACTION_SAVE, "Save", args);
}

Result<Json> show_message_dialog(GtkWindow* parent, const Json& args) {
  const std::string kind = text_arg(args, "kind", "info");
  const GtkMessageType type =
      kind == "error" ? GTK_MESSAGE_ERROR : kind == "warning" ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s",
                                             text_arg(args, "message").c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), text_arg(args, "title", "vantrel").c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return Json();
}

}  // namespace vantrel::gtk
