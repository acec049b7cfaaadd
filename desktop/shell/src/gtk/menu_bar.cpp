#include "gtk/menu_bar.hpp"

#include <string>

#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {
namespace {

constexpr const char* kIdKey = "vantrel-menu-id";
constexpr const char* kRoleKey = "vantrel-menu-role";

void show_about(MenuTarget& t) {
  const std::string name(t.context->product_name), version(t.context->version), comments(kTagline);
  gtk_show_about_dialog(t.window, "program-name", name.c_str(), "version", version.c_str(), "comments",
                        comments.c_str(), nullptr);
}

void toggle_full_screen(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  const bool full = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN);
  if (full)
    gtk_window_unfullscreen(window);
  else
    gtk_window_fullscreen(window);
}

void on_activate(GtkMenuItem* item, gpointer raw) {
  MenuTarget& t = *static_cast<MenuTarget*>(raw);
  const auto role = static_cast<MenuRole>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kRoleKey)));
  switch (role) {
    case MenuRole::Custom: {
      const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kIdKey));
      forward_menu_event(id ? id : "", *t.events);
      break;
    }
    case MenuRole::About: show_about(t); break;
    case MenuRole::Hide: gtk_window_iconify(t.window); break;
    case MenuRole::Quit: g_application_quit(G_APPLICATION(t.app)); break;
    case MenuRole::Undo: webkit_web_view_execute_editing_command(t.view, WEBKIT_EDITING_COMMAND_UNDO); break;
    case MenuRole::Redo: webkit_web_view_execute_editing_command(t.view, WEBKIT_EDITING_COMMAND_REDO); break;
    case MenuRole::Cut: webkit_web_view_execute_editing_command(t.view, WEBKIT_EDITING_COMMAND_CUT); break;
    case MenuRole::Copy: webkit_web_view_execute_editing_command(t.view, WEBKIT_EDITING_COMMAND_COPY); break;
    case MenuRole::Paste: webkit_web_view_execute_editing_command(t.view, WEBKIT_EDITING_COMMAND_PASTE); break;
    case MenuRole::SelectAll:
      webkit_web_view_execute_editing_command(t.view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
      break;
    case MenuRole::FullScreen: toggle_full_screen(t.window); break;
    case MenuRole::Separator: break;
  }
}

Status attach_accelerator(GtkWidget* item, const MenuItem& spec, GtkAccelGroup* group) {
  if (spec.accelerator.empty()) return Ok{};
  const auto acc = parse_accelerator(spec.accelerator);
  if (!acc) return Error{"malformed accelerator " + std::string(spec.accelerator)};
  const std::string key = acc->key.size() == 1 ? std::string(1, static_cast<char>(g_ascii_tolower(acc->key[0])))
                                               : acc->key;
  const guint keyval = gdk_keyval_from_name(key.c_str());
  if (keyval == GDK_KEY_VoidSymbol || keyval == 0) return Error{"unknown key " + acc->key};
  const auto mods = static_cast<GdkModifierType>((acc->primary ? GDK_CONTROL_MASK : 0) |
                                                 (acc->shift ? GDK_SHIFT_MASK : 0) | (acc->alt ? GDK_MOD1_MASK : 0));
  if (accelerator_reaches_page_first(spec.role)) {
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), keyval, mods);
  } else {
    gtk_widget_add_accelerator(item, "activate", group, keyval, mods, GTK_ACCEL_VISIBLE);
  }
  return Ok{};
}

}  // namespace

Result<GtkWidget*> build_menu_bar(const MenuBar& model, MenuTarget& target) {
  GObjectPtr<GtkAccelGroup> owned = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
  GtkAccelGroup* group = owned.get();  // the window keeps its own reference
  gtk_window_add_accel_group(target.window, group);

  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& sub : model.menus) {
    GtkWidget* top = gtk_menu_item_new_with_label(std::string(sub.title).c_str());
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), group);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    for (const MenuItem& spec : sub.items) {
      if (spec.role == MenuRole::Separator) {
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
        continue;
      }
      GtkWidget* item = gtk_menu_item_new_with_label(std::string(spec.text).c_str());
      g_object_set_data(G_OBJECT(item), kRoleKey, GINT_TO_POINTER(static_cast<int>(spec.role)));
      if (spec.role == MenuRole::Custom)
        g_object_set_data_full(G_OBJECT(item), kIdKey, g_strdup(std::string(spec.id).c_str()), g_free);
      if (const Status accel = attach_accelerator(item, spec, group); !accel) {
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
