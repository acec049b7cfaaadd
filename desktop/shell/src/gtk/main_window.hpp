#pragma once
// The one window "main": title, size, minimum size and icon from the context, holding the web view.
#include <gtk/gtk.h>

#include "core/app_context.hpp"
#include "gtk/web_view.hpp"

namespace vantrel::gtk {

struct MainWindow {
  GtkWindow* window;  // belongs to the application; destroyed when the web view asks to close
  GtkBox* content;    // the menu bar goes above the web view
};

MainWindow create_main_window(GtkApplication* app, const AppContext& context, AppWebView& web_view);

}  // namespace vantrel::gtk
