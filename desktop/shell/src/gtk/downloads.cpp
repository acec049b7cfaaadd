/*
 * Hooks into the web context's download signal and gives each new download its own handlers. The
 * destination handler blocks in the save dialog, then either sets a file URI or cancels; the
 * failure handler lets the core decide whether there is anything to show. All handlers receive
 * this object as a raw pointer.
 */
#include "gtk/downloads.hpp"

#include "core/download_policy.hpp"
#include "gtk/dialog_service.hpp"
#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {

Downloads::Downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(&Downloads::on_started), this);
}

void Downloads::on_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(&Downloads::on_decide_destination), self);
  g_signal_connect(download, "failed", G_CALLBACK(&Downloads::on_failed), self);
}

gboolean Downloads::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer raw) {
  auto* self = static_cast<Downloads*>(raw);
  const std::optional<std::string> picked =
      choose_file(self->parent_, download_destination_request(suggested ? suggested : ""));
  GCharPtr uri(picked ? g_filename_to_uri(picked->c_str(), nullptr, nullptr) : nullptr);
  // A dismissed dialog and a path that cannot become a URI both end here. Cancelling raises
  // "failed" with the cancelled-by-user code, which on_failed passes on as a flag.
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_allow_overwrite(download, TRUE);  // the dialog has asked about replacing
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

void Downloads::on_failed(WebKitDownload*, GError* error, gpointer raw) {
  const bool cancelled = g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
  if (auto message = download_failure_message(cancelled, error->message))
    show_message(static_cast<Downloads*>(raw)->parent_, *message);
}

}  // namespace vantrel::gtk
