#pragma once
// What an Edit menu item does. The page gets the item's key first, exactly as if it had been
// pressed: its keyboard map acts on the diagram and claims the key. When the page leaves the key
// alone (a text field has focus), the web view's editing command edits the text.
#include <optional>
#include <string>
#include <string_view>

#include "core/menu_model.hpp"

namespace vantrel {

struct EditAction {
  std::string_view editing_command;  // WebKit's name: "Undo", "Paste", "DeleteForward", …
  std::string key;                   // KeyboardEvent.key: "z", "Z" with Shift, "Delete"
  std::string code;                  // KeyboardEvent.code: "KeyZ", "Delete"
  bool primary = false;              // Control here; the page's map takes Control or Command
  bool shift = false;
};

// Nothing for items that are not editing items.
std::optional<EditAction> edit_action(const MenuItem& item);

// Dispatches the item's key at the page's focused element; evaluates to true when nothing claimed
// it, which is when the editing command is to run.
std::string edit_key_script(const EditAction& action);

// A key press as the window saw it: the key's name ("z", "Z", "Delete"; letters in either case).
struct KeyPress {
  std::string key;
  bool primary = false;
  bool shift = false;
  bool alt = false;
};

// The editing command for a key press that the page and the web view both left alone. WebKitGTK
// binds no key to its Undo and Redo commands, so in a text field those keys come back unhandled and
// only the Edit item's command undoes the text; the other Edit keys the web view takes itself.
std::optional<std::string_view> unclaimed_key_command(const MenuBar& menu, const KeyPress& press);

}  // namespace vantrel
