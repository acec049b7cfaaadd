#pragma once
// The menu bar built from the core's menu model. The File items' and Quit's accelerators are
// window accelerators, so they win over the web view; the Edit items only show theirs, so those
// keys reach the page first. Chosen from the menu, an Edit item presses its key in the page, and
// edits the focused text when the page leaves the key alone (core/edit_action.hpp). Undo and Redo
// keys that come back from the web view unhandled run their editing command.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/app_context.hpp"
#include "core/menu_model.hpp"
#include "core/result.hpp"

namespace vantrel::gtk {

class QuitGuard;

struct MenuTarget {
  GtkApplication* app;
  GtkWindow* window;
  WebKitWebView* view;
  EventSink* events;
  const AppContext* context;
  QuitGuard* quit;
  const MenuBar* model = nullptr;  // set by build_menu_bar
};

// `model` and `target` must outlive the menu bar.
Result<GtkWidget*> build_menu_bar(const MenuBar& model, MenuTarget& target);

}  // namespace vantrel::gtk
