/*
 * Links Edit menu items to key events and editing commands. edit_action turns an item's role and
 * accelerator into one record, and edit_key_script renders that record as JavaScript that offers
 * the key to the page. unclaimed_key_command goes the other way, from a pressed key to the command
 * of the matching item.
 */
#include "core/edit_action.hpp"

#include "core/json.hpp"

namespace vantrel {
namespace {

std::optional<std::string_view> editing_command(MenuRole role) {
  switch (role) {
    case MenuRole::Undo: return "Undo";
    case MenuRole::Redo: return "Redo";
    case MenuRole::Cut: return "Cut";
    case MenuRole::Copy: return "Copy";
    case MenuRole::Paste: return "Paste";
    case MenuRole::Delete: return "DeleteForward";  // what the Delete key does in text
    case MenuRole::SelectAll: return "SelectAll";
    default: return std::nullopt;
  }
}

// Folds ASCII letters only, so "Z" equals "z" while names such as "Delete" must agree in length
// too.
bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<EditAction> edit_action(const MenuItem& item) {
  const auto command = editing_command(item.role);
  const auto accelerator = parse_accelerator(item.accelerator);
  if (!command || !accelerator) return std::nullopt;
  EditAction action{*command, accelerator->key, accelerator->key, accelerator->primary, accelerator->shift};
  // A capital letter gets separate values: "Z" becomes code "KeyZ" and key "z", or keeps key "Z"
  // with Shift. Longer names such as "Delete" serve as both.
  if (action.key.size() == 1 && action.key[0] >= 'A' && action.key[0] <= 'Z') {
    action.code = "Key" + action.key;
    if (!action.shift) action.key[0] = static_cast<char>(action.key[0] - 'A' + 'a');
  }
  return action;
}

std::string edit_key_script(const EditAction& action) {
  // cancelable must be true: dispatchEvent returns false only when a listener could cancel the
  // event and did, and that result tells whether the page claimed the key.
  const Json init(Json::Object{{"key", action.key},
                               {"code", action.code},
                               {"ctrlKey", action.primary},
                               {"shiftKey", action.shift},
                               {"bubbles", true},
                               {"cancelable", true},
                               {"composed", true}});
  return "(() => { const target = document.activeElement || document.body; "
         "return target.dispatchEvent(new KeyboardEvent('keydown', " +
         init.dump() + ")); })()";
}

std::optional<std::string_view> unclaimed_key_command(const MenuBar& menu, const KeyPress& press) {
  for (const Submenu& sub : menu.menus)
    for (const MenuItem& item : sub.items) {
      if (item.role != MenuRole::Undo && item.role != MenuRole::Redo) continue;
      const auto action = edit_action(item);
      // Parsed again because EditAction carries no alt. All three modifiers must agree, so a press
      // with Shift doesn't trigger an item bound to the same key without it.
      const auto acc = parse_accelerator(item.accelerator);
      if (action && acc && same_key(acc->key, press.key) && acc->primary == press.primary &&
          acc->shift == press.shift && acc->alt == press.alt)
        return action->editing_command;
    }
  return std::nullopt;
}

}  // namespace vantrel
