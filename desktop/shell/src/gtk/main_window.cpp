#include "gtk/main_window.hpp"

#include <string>

namespace vantrel::gtk {
namespace {

void set_icon(GtkWindow* window, const AppContext& context) {
  GBytesPtr pixels(g_bytes_new_static(context.window_icon.data(), context.window_icon.size()));
  GObjectPtr<GdkPixbuf> icon = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, kWindowIconSize, kWindowIconSize, kWindowIconSize * 4));
  gtk_window_set_icon(window, icon.get());
  // Also every other window's, the About dialog's logo among them, which otherwise shows a missing image.
  gtk_window_set_default_icon(icon.get());
}

void close_window(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

}  // namespace

MainWindow create_main_window(GtkApplication* app, const AppContext& context, AppWebView& web_view) {
  const WindowConfig& config = context.window;
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(app));
  gtk_widget_set_name(GTK_WIDGET(window), std::string(config.label).c_str());
  gtk_window_set_title(window, std::string(config.title).c_str());
  set_icon(window, context);

  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // The sizes are the web view's: the menu bar's height comes on top, not out of the page.
  gtk_widget_set_size_request(GTK_WIDGET(web_view.view()), config.min_width, config.min_height);
  gtk_box_pack_end(GTK_BOX(content), GTK_WIDGET(web_view.view()), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), content);
  // The page has no way to close the window (the internals script refuses window.close()), and
  // the view's "close" is answered only for WebKitWebDriver, which ends its session with it.
  if (web_view.automated()) g_signal_connect(web_view.view(), "close", G_CALLBACK(&close_window), window);
  return {window, GTK_BOX(content), GTK_WIDGET(web_view.view())};
}

void show_main_window(const MainWindow& main, const WindowConfig& config) {
  int chrome = 0;  // what the box holds above the web view
  GOwned<GList, g_list_free> children(gtk_container_get_children(GTK_CONTAINER(main.content)));
  for (GList* child = children.get(); child != nullptr; child = child->next) {
    auto* widget = static_cast<GtkWidget*>(child->data);
    if (widget == main.view || !gtk_widget_get_visible(widget)) continue;
    int natural = 0;
    gtk_widget_get_preferred_height(widget, nullptr, &natural);
    chrome += natural;
  }
  gtk_window_set_default_size(main.window, config.width, config.height + chrome);
  gtk_widget_show_all(GTK_WIDGET(main.window));
}

}  // namespace vantrel::gtk
