/*
 * Describes the menu bar as plain data and turns shortcut texts and item ids into what the
 * platform layer and the page use. build_menu_model gives the items, parse_accelerator splits a
 * shortcut into modifiers and a key, and forward_menu_event makes an event name from an id. None
 * of them keeps state between calls.
 */
#include "core/menu_model.hpp"


namespace vantrel {
namespace {

bool is_modifier(std::string_view part) {
  return part == "CmdOrCtrl" || part == "CommandOrControl" || part == "Shift" || part == "Alt" || part == "Option";
}

}  // namespace

MenuBar build_menu_model() {
  // The items hold string views, which stay valid after the return because they point at string
  // literals; a text built at run time would dangle.
  const MenuItem separator{MenuRole::Separator, {}, {}, {}};
  return MenuBar{{
      {"vantrel",
       {{MenuRole::About, "About vantrel", {}, {}},
        separator,
        {MenuRole::Hide, "Hide vantrel", {}, {}},
        separator,
        {MenuRole::Quit, "Quit vantrel", {}, "CmdOrCtrl+Q"}}},
      {"File",
       {{MenuRole::Custom, "New Diagram", "new", "CmdOrCtrl+N"},
        {MenuRole::Custom, "Open…", "open", "CmdOrCtrl+O"},
        separator,
        {MenuRole::Custom, "Save", "save", "CmdOrCtrl+S"},
        {MenuRole::Custom, "Save As…", "save-as", "CmdOrCtrl+Shift+S"},
        separator,
        {MenuRole::Custom, "Export PNG", "export-png", {}},
        {MenuRole::Custom, "Export SVG", "export-svg", {}}}},
      {"Edit",
       {{MenuRole::Undo, "Undo", {}, "CmdOrCtrl+Z"},
        {MenuRole::Redo, "Redo", {}, "CmdOrCtrl+Shift+Z"},
        separator,
        {MenuRole::Cut, "Cut", {}, "CmdOrCtrl+X"},
        {MenuRole::Copy, "Copy", {}, "CmdOrCtrl+C"},
        {MenuRole::Paste, "Paste", {}, "CmdOrCtrl+V"},
        {MenuRole::SelectAll, "Select All", {}, "CmdOrCtrl+A"}}},
      {"View", {{MenuRole::FullScreen, "Full Screen", {}, "F11"}}},
  }};
}

bool accelerator_reaches_page_first(MenuRole role) {
  switch (role) {
    case MenuRole::Undo:
    case MenuRole::Redo:
    case MenuRole::Cut:
    case MenuRole::Copy:
    case MenuRole::Paste:
    case MenuRole::SelectAll:
      return true;
    default:
      return false;
  }
}

std::optional<Accelerator> parse_accelerator(std::string_view text) {
  Accelerator acc;
  // For "CmdOrCtrl+Shift+S" the passes see "CmdOrCtrl", "Shift" and "S"; for "CmdOrCtrl++" the
  // last pass sees the lone "+" as the key.
  while (!text.empty()) {
    const auto plus = text.find('+', 1);  // a lone "+" key is a key, not a separator
    const std::string_view part = text.substr(0, plus);
    text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    if (plus != std::string_view::npos && text.empty()) return std::nullopt;  // trailing "+"
    if (plus != std::string_view::npos) {
      if (part == "CmdOrCtrl" || part == "CommandOrControl") {
        acc.primary = true;
      } else if (part == "Shift") {
        acc.shift = true;
      } else if (part == "Alt" || part == "Option") {
        acc.alt = true;
      } else {
        // A part before a separator must be a modifier, so "S+Shift" is refused.
        return std::nullopt;
      }
      continue;
    }
    // The last part must be the key, so "Shift" alone is refused.
    if (part.empty() || is_modifier(part)) return std::nullopt;
    acc.key = std::string(part);
  }
  // Only an empty text gets here without a key, because it skips the loop.
  if (acc.key.empty()) return std::nullopt;
  return acc;
}

void forward_menu_event(std::string_view id, EventSink& events) {
  const std::string name = std::string(kMenuEventPrefix) + std::string(id);
  if (!is_valid_event_name(name)) return;
  events.emit(name, Json());
}

}  // namespace vantrel
