/*
 * Turns the menu model into GTK widgets and routes each activation by the item's role. Every item
 * carries a pointer to its model entry, and the handlers share one MenuTarget, so both must stay
 * at their addresses. Edit items take a detour: a script asks the page first, and the answer
 * arrives later through the main loop. A key handler on the window catches what neither the page
 * nor the web view used.
 */
#include "gtk/menu_bar.hpp"

#include <string>

#include "core/edit_action.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/quit_guard.hpp"

namespace vantrel::gtk {
namespace {

// Names the object data under which a menu item keeps its MenuItem pointer.
constexpr const char* kSpecKey = "vantrel-menu-item";

void show_about(MenuTarget& t) {
  const std::string name(t.context->product_name), version(t.context->version), comments(kTagline);
  gtk_show_about_dialog(t.window, "program-name", name.c_str(), "version", version.c_str(), "comments",
                        comments.c_str(), nullptr);
}

// Asks the windowing system's current state instead of keeping a flag, so a change made by the
// window manager is respected. A window not yet realized has no GdkWindow and counts as not full
// screen.
void toggle_full_screen(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  const bool full = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN);
  if (full)
    gtk_window_unfullscreen(window);
  else
    gtk_window_fullscreen(window);
}

// Second half of run_edit_item. True from the script means the page left the key alone, so the
// editing command runs on the focused text; false means the page has dealt with it.
void on_edit_key_answer(GObject* view, GAsyncResult* result, gpointer command) {
  GErrorSlot error;
  GObjectPtr<JSCValue> unclaimed =
      GObjectPtr<JSCValue>::adopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, error.out()));
  // A page that could not be asked leaves the item to the text, as before the page had a say.
  if (!unclaimed || jsc_value_to_boolean(unclaimed.get()))
    webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), static_cast<const char*>(command));
}

// Only starts the question and returns; on_edit_key_answer finishes the work.
void run_edit_item(MenuTarget& t, const EditAction& action) {
  const std::string script = edit_key_script(action);
  // The command names are string literals of the core, valid for the program's life.
  webkit_web_view_evaluate_javascript(t.view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, &on_edit_key_answer, const_cast<char*>(action.editing_command.data()));
}

void on_activate(GtkMenuItem* item, gpointer raw) {
  MenuTarget& t = *static_cast<MenuTarget*>(raw);
  const auto* spec = static_cast<const MenuItem*>(g_object_get_data(G_OBJECT(item), kSpecKey));
  switch (spec->role) {
    case MenuRole::Custom: forward_menu_event(spec->id, *t.events); break;
    case MenuRole::About: show_about(t); break;
    case MenuRole::Hide: gtk_window_iconify(t.window); break;
    case MenuRole::Quit: t.quit->request(); break;
    case MenuRole::FullScreen: toggle_full_screen(t.window); break;
    case MenuRole::Separator: break;
    default:
      // The remaining roles are edit items if the core has an action for them; otherwise nothing
      // happens.
      if (const auto action = edit_action(*spec)) run_edit_item(t, *action);
      break;
  }
}

// Runs after the window's own handling, which has offered the key to the web view: only a key the page
// and the web view left unhandled gets here (WebKitGTK sends those back up to the window).
gboolean on_unhandled_key(GtkWidget*, GdkEventKey* event, gpointer raw) {
  MenuTarget& t = *static_cast<MenuTarget*>(raw);
  const char* name = gdk_keyval_name(event->keyval);
  if (!name || !t.model) return FALSE;
  // Ctrl+Shift+Z, for example, arrives as the name "Z" with control and shift true and alt false.
  const KeyPress press{name, (event->state & GDK_CONTROL_MASK) != 0, (event->state & GDK_SHIFT_MASK) != 0,
                       (event->state & GDK_MOD1_MASK) != 0};
  const auto command = unclaimed_key_command(*t.model, press);
  if (!command) return FALSE;
  // The command names are string literals of the core, each ending in a NUL.
  webkit_web_view_execute_editing_command(t.view, command->data());
  // TRUE stops further handling of the key; the FALSE returns above let it go on.
  return TRUE;
}

// An item without an accelerator is fine, but a malformed or unknown one is an error that makes
// build_menu_bar fail.
Status attach_accelerator(GtkWidget* item, const MenuItem& spec, GtkAccelGroup* group) {
  if (spec.accelerator.empty()) return Ok{};
  const auto acc = parse_accelerator(spec.accelerator);
  if (!acc) return Error{"malformed accelerator " + std::string(spec.accelerator)};
  // A single letter is lowered so that shift is carried by the modifier mask alone: "S" looks up
  // the key s, while a longer name such as "F11" stays as written.
  const std::string key = acc->key.size() == 1 ? std::string(1, static_cast<char>(g_ascii_tolower(acc->key[0])))
                                               : acc->key;
  const guint keyval = gdk_keyval_from_name(key.c_str());
  if (keyval == GDK_KEY_VoidSymbol || keyval == 0) return Error{"unknown key " + acc->key};
  const auto mods = static_cast<GdkModifierType>((acc->primary ? GDK_CONTROL_MASK : 0) |
                                                 (acc->shift ? GDK_SHIFT_MASK : 0) | (acc->alt ? GDK_MOD1_MASK : 0));
  if (accelerator_reaches_page_first(spec.role)) {
    // Sets only the label's text and binds nothing, so the key press travels on to the web view.
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), keyval, mods);
  } else {
    gtk_widget_add_accelerator(item, "activate", group, keyval, mods, GTK_ACCEL_VISIBLE);
  }
  return Ok{};
}

}  // namespace

// On success the bar comes back with a floating reference, which the container it is packed into
// takes over.
Result<GtkWidget*> build_menu_bar(const MenuBar& model, MenuTarget& target) {
  GObjectPtr<GtkAccelGroup> owned = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
  GtkAccelGroup* group = owned.get();  // the window keeps its own reference
  gtk_window_add_accel_group(target.window, group);

  // Set before the key handler is connected, which ignores keys while there is no model.
  target.model = &model;
  g_signal_connect_after(target.window, "key-press-event", G_CALLBACK(&on_unhandled_key), &target);

  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& sub : model.menus) {
    GtkWidget* top = gtk_menu_item_new_with_label(std::string(sub.title).c_str());
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), group);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    for (const MenuItem& spec : sub.items) {
      if (spec.role == MenuRole::Separator) {
        // Separators get neither model data nor a handler, so they never reach on_activate.
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
        continue;
      }
      GtkWidget* item = gtk_menu_item_new_with_label(std::string(spec.text).c_str());
      // The model outlives the menu bar (it is the caller's, like `target`).
      g_object_set_data(G_OBJECT(item), kSpecKey, const_cast<MenuItem*>(&spec));
      if (const Status accel = attach_accelerator(item, spec, group); !accel) {
        // The item is not in a menu yet, so destroying the bar would not reach it.
        gtk_widget_destroy(item);
        gtk_widget_destroy(bar);
        return accel.error();
      }
      g_signal_connect(item, "activate", G_CALLBACK(&on_activate), &target);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
  }
  return bar;
}

}  // namespace vantrel::gtk
