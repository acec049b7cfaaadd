// The baseline of the start-up and memory benchmarks: a GTK window holding one WebKitGTK web view
// of the editor's size, showing a small static page, and nothing else. With --report, the page also
// tells when its navigation started and when it first painted text, and the program prints that as one
// JSON line on standard output: {"navigationStart": epoch ms, "firstContentfulPaint": ms after it}.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kBody =
    "<h1 style=\"margin:48px\">A bare web view</h1><p style=\"margin:48px\">Nothing but this page.</p></body></html>";
constexpr const char* kHead = "<!doctype html><html><body style=\"margin:0;background:#0d1117;color:#e6edf3;font-family:sans-serif\">";
// Run after the page has painted; the title carries the figures out of the page.
constexpr const char* kReportScript =
    "<script>new PerformanceObserver((list, observer) => {"
    " const paint = list.getEntries().find((e) => e.name === 'first-contentful-paint');"
    " if (!paint) return; observer.disconnect();"
    " document.title = 'report:' + JSON.stringify({ navigationStart: performance.timeOrigin, firstContentfulPaint: paint.startTime });"
    "}).observe({ type: 'paint', buffered: true });</script>";
constexpr const char* kReportPrefix = "report:";

bool report = false;

void on_title(GObject* view, GParamSpec*, gpointer) {
  const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
  if (!title || std::strncmp(title, kReportPrefix, std::strlen(kReportPrefix)) != 0) return;
  std::printf("%s\n", title + std::strlen(kReportPrefix));
  std::fflush(stdout);
}

void on_activate(GtkApplication* app, gpointer) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "bare web view");
  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, 1440, 900);
  gtk_container_add(GTK_CONTAINER(window), view);
  if (report) g_signal_connect(view, "notify::title", G_CALLBACK(on_title), nullptr);
  const std::string page = std::string(kHead) + (report ? kReportScript : "") + kBody;
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "about:blank");
  gtk_widget_show_all(window);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken out before GApplication sees the arguments, which would refuse an option it does not know.
  if (argc > 1 && std::strcmp(argv[1], "--report") == 0) {
    report = true;
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  GtkApplication* app = gtk_application_new("app.vantrel.bench.bare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), nullptr);
  const int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
