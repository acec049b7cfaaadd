#include "gtk/main_window.hpp"

#include <string>

namespace vantrel::gtk {
namespace {

void set_icon(GtkWindow* window, const AppContext& context) {
  GBytesPtr pixels(g_bytes_new_static(context.window_icon.data(), context.window_icon.size()));
  GObjectPtr<GdkPixbuf> icon = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8, kWindowIconSize, kWindowIconSize, kWindowIconSize * 4));
  gtk_window_set_icon(window, icon.get());
}

void close_window(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

}  // namespace

MainWindow create_main_window(GtkApplication* app, const AppContext& context, AppWebView& web_view) {
  const WindowConfig& config = context.window;
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(app));
  gtk_widget_set_name(GTK_WIDGET(window), std::string(config.label).c_str());
  gtk_window_set_title(window, std::string(config.title).c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  set_icon(window, context);

  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_end(GTK_BOX(content), GTK_WIDGET(web_view.view()), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), content);
  g_signal_connect(web_view.view(), "close", G_CALLBACK(&close_window), window);
  gtk_widget_show_all(GTK_WIDGET(window));
  return {window, GTK_BOX(content)};
}

}  // namespace vantrel::gtk
