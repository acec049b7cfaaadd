#include "gtk/quit_guard.hpp"

#include <string>
#include <utility>

#include "core/page_scripts.hpp"
#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {

QuitGuard::QuitGuard(GtkApplication* app, GtkWindow* window, WebKitWebView* view)
    : app_(app), window_(window), view_(view) {
  delete_handler_ = g_signal_connect(window_, "delete-event", G_CALLBACK(&QuitGuard::on_delete), this);
  // The window may go first (a driver closing it): then there is nothing to disconnect.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
}

QuitGuard::~QuitGuard() {
  if (bound_source_ != 0) g_source_remove(bound_source_);
  if (window_ == nullptr) return;
  g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_signal_handler_disconnect(window_, delete_handler_);
}

void QuitGuard::request() {
  if (sequence_.request() != QuitSequence::Step::AskPage) return;
  const std::string body = quit_request_script();
  // The guard lives until the loop ends, and the loop ends only in settle(): a late answer is never
  // dispatched to a guard that is gone.
  webkit_web_view_call_async_javascript_function(view_, body.c_str(), static_cast<gssize>(body.size()), nullptr,
                                                 nullptr, nullptr, nullptr, &QuitGuard::on_page_answer, this);
  bound_source_ = g_timeout_add(static_cast<guint>(kQuitFlushBound.count()), &QuitGuard::on_bound, this);
}

gboolean QuitGuard::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<QuitGuard*>(self)->request();
  return TRUE;  // the window stays until the page has answered
}

void QuitGuard::on_page_answer(GObject* view, GAsyncResult* result, gpointer self) {
  // Whatever the page answered, or failed to: the bound and the answer are the only ways out.
  GErrorSlot error;
  GObjectPtr<JSCValue>::adopt(webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result,
                                                                                    error.out()));
  static_cast<QuitGuard*>(self)->settle();
}

gboolean QuitGuard::on_bound(gpointer self) {
  auto* guard = static_cast<QuitGuard*>(self);
  guard->bound_source_ = 0;
  guard->settle();
  return G_SOURCE_REMOVE;
}

void QuitGuard::settle() {
  if (!sequence_.settle()) return;
  if (bound_source_ != 0) g_source_remove(std::exchange(bound_source_, 0));
  g_application_quit(G_APPLICATION(app_));
}

}  // namespace vantrel::gtk
