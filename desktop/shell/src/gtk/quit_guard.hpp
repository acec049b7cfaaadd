#pragma once
// Quitting by the menu, its key or the window's close button: the page writes its pending save
// first (the core's QuitSequence decides when to go).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/quit_sequence.hpp"

namespace vantrel::gtk {

class QuitGuard {
 public:
  // Takes over the window's close button; lives as long as the window.
  QuitGuard(GtkApplication* app, GtkWindow* window, WebKitWebView* view);
  ~QuitGuard();
  QuitGuard(const QuitGuard&) = delete;
  QuitGuard& operator=(const QuitGuard&) = delete;

  void request();

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_page_answer(GObject* view, GAsyncResult* result, gpointer self);
  static gboolean on_bound(gpointer self);
  void settle();

  GtkApplication* app_;
  GtkWindow* window_;
  WebKitWebView* view_;
  QuitSequence sequence_;
  gulong delete_handler_ = 0;
  guint bound_source_ = 0;
};

}  // namespace vantrel::gtk
