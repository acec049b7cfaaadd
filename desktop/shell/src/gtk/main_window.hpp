#pragma once
// The one window "main": title, size, minimum size and icon from the context, holding the web view.
#include <gtk/gtk.h>

#include "core/app_context.hpp"
#include "gtk/web_view.hpp"

namespace vantrel::gtk {

struct MainWindow {
  GtkWindow* window;  // belongs to the application
  GtkBox* content;    // the menu bar goes above the web view
  GtkWidget* view;
};

// Not shown yet, so the menu bar can go in first.
MainWindow create_main_window(GtkApplication* app, const AppContext& context, AppWebView& web_view);

// Shows the window with the web view at the context's inner size, whatever sits above it.
void show_main_window(const MainWindow& main, const WindowConfig& config);

}  // namespace vantrel::gtk
