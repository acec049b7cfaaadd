#pragma once
// The application's menu bar as data: what the platform layer builds, and the events it sends.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_sink.hpp"

namespace vantrel {

enum class MenuRole {
  Custom,     // emits "menu://" + id
  Separator,
  About,
  Hide,
  Quit,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  SelectAll,
  FullScreen,
};

struct MenuItem {
  MenuRole role;
  std::string_view text;         // the platform's standard title when empty
  std::string_view id;           // custom items only
  std::string_view accelerator;  // "CmdOrCtrl+Shift+S"; empty for none
};

struct Submenu {
  std::string_view title;
  std::vector<MenuItem> items;
};

struct MenuBar {
  std::vector<Submenu> menus;
};

// The application menu, "File", "Edit" and "View".
MenuBar build_menu_model();

struct Accelerator {
  bool primary = false;  // Command on macOS, Control elsewhere
  bool shift = false;
  bool alt = false;
  std::string key;  // "N", "F11"
};

// The Edit items' keys reach the page first, so its keyboard map and focused text get them; the
// other items' keys are the window's and win over the page.
bool accelerator_reaches_page_first(MenuRole role);

// Nothing for malformed texts.
std::optional<Accelerator> parse_accelerator(std::string_view text);

inline constexpr std::string_view kMenuEventPrefix = "menu://";

// Sends "menu://" + id with a null payload; an id that makes no valid event name is dropped.
void forward_menu_event(std::string_view id, EventSink& events);

}  // namespace vantrel
