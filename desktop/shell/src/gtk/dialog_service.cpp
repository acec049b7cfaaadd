#include "gtk/dialog_service.hpp"

#include <optional>
#include <string>

#include "core/save_target.hpp"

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

GObjectPtr<GtkFileChooserNative> new_chooser(GtkWindow* parent, GtkFileChooserAction action, const char* title,
                                             const Json& args) {
  GObjectPtr<GtkFileChooserNative> dialog = GObjectPtr<GtkFileChooserNative>::adopt(
      gtk_file_chooser_native_new(text_arg(args, "title", title).c_str(), parent, action, nullptr, nullptr));
  add_filters(GTK_FILE_CHOOSER(dialog.get()), args);
  return dialog;
}

std::optional<std::string> run_chooser(GtkFileChooserNative* dialog) {
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) != GTK_RESPONSE_ACCEPT) return std::nullopt;
  GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
  if (!path) return std::nullopt;
  return std::string(path.get());
}

bool confirm_replace(GtkWindow* parent, const std::string& path) {
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s",
                                             replace_question(path).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Replace file");
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  const bool replace = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
  gtk_widget_destroy(dialog);
  return replace;
}

bool exists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_EXISTS); }

}  // namespace

Result<Json> show_open_dialog(GtkWindow* parent, const Json& args) {
  GObjectPtr<GtkFileChooserNative> dialog = new_chooser(parent, GTK_FILE_CHOOSER_ACTION_OPEN, "Open", args);
  const std::string default_path = text_arg(args, "defaultPath");
  if (!default_path.empty()) gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog.get()), default_path.c_str());
  const auto path = run_chooser(dialog.get());
  return path ? Json(*path) : Json();
}

Result<Json> show_save_dialog(GtkWindow* parent, const Json& args) {
  GCharPtr working_dir(g_get_current_dir());
  SaveDialogStart start = save_dialog_start(text_arg(args, "defaultPath"), working_dir.get());
  for (;;) {
    GObjectPtr<GtkFileChooserNative> dialog = new_chooser(parent, GTK_FILE_CHOOSER_ACTION_SAVE, "Save", args);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!start.folder.empty()) gtk_file_chooser_set_current_folder(chooser, start.folder.c_str());
    if (!start.name.empty()) gtk_file_chooser_set_current_name(chooser, start.name.c_str());
    const auto chosen = run_chooser(dialog.get());
    if (!chosen) return Json();
    SaveChoice choice = settle_save_choice(*chosen, args, &exists);
    if (!choice.ask_to_replace || confirm_replace(parent, choice.path)) return Json(std::move(choice.path));
    start = save_dialog_start(choice.path, working_dir.get());  // back to the chooser, at that name
  }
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
