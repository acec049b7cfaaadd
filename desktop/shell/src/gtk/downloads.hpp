#pragma once
// Downloads the page starts (the image exports): the user picks where each goes in the native
// save dialog, and a failure is reported in a message dialog.
#include <webkit2/webkit2.h>

namespace vantrel::gtk {

class Downloads {
 public:
  explicit Downloads(WebKitWebContext* context);
  void set_parent(GtkWindow* window) { parent_ = window; }

 private:
  static void on_started(WebKitWebContext*, WebKitDownload* download, gpointer self);
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void on_failed(WebKitDownload* download, GError* error, gpointer self);

  GtkWindow* parent_ = nullptr;
};

}  // namespace vantrel::gtk
