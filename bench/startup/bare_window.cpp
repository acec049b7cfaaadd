// The baseline of the start-up and memory benchmarks: a GTK window holding one WebKitGTK web view
// of the editor's size, showing a small static page, and nothing else.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

constexpr const char* kPage =
    "<!doctype html><html><body style=\"margin:0;background:#0d1117;color:#e6edf3;font-family:sans-serif\">"
    "<h1 style=\"margin:48px\">A bare web view</h1><p style=\"margin:48px\">Nothing but this page.</p></body></html>";

void on_activate(GtkApplication* app, gpointer) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "bare web view");
  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, 1440, 900);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_widget_show_all(window);
}

}  // namespace

int main(int argc, char** argv) {
  GtkApplication* app = gtk_application_new("app.vantrel.bench.bare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), nullptr);
  const int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
