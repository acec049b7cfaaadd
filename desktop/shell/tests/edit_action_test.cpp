#include <gtest/gtest.h>

#include "core/edit_action.hpp"
#include "core/quit_sequence.hpp"

namespace vantrel {
namespace {

const MenuItem* edit_item(const MenuBar& bar, std::string_view text) {
  for (const Submenu& menu : bar.menus)
    if (menu.title == "Edit")
      for (const MenuItem& item : menu.items)
        if (item.text == text) return &item;
  return nullptr;
}

// Each Edit item presses the key the page's keyboard map knows, and falls back on the text command.
TEST(EditAction, EachEditItemPressesItsKeyThenEditsText) {
  const MenuBar bar = build_menu_model();
  const struct {
    std::string_view text, command, key, code;
    bool primary, shift;
  } cases[] = {
      {"Undo", "Undo", "z", "KeyZ", true, false},      {"Redo", "Redo", "Z", "KeyZ", true, true},
      {"Cut", "Cut", "x", "KeyX", true, false},        {"Copy", "Copy", "c", "KeyC", true, false},
      {"Paste", "Paste", "v", "KeyV", true, false},    {"Delete", "DeleteForward", "Delete", "Delete", false, false},
      {"Select All", "SelectAll", "a", "KeyA", true, false},
  };
  for (const auto& c : cases) {
    const MenuItem* item = edit_item(bar, c.text);
    ASSERT_NE(item, nullptr) << c.text;
    const auto action = edit_action(*item);
    ASSERT_TRUE(action) << c.text;
    EXPECT_EQ(action->editing_command, c.command);
    EXPECT_EQ(action->key, c.key);
    EXPECT_EQ(action->code, c.code);
    EXPECT_EQ(action->primary, c.primary) << c.text;
    EXPECT_EQ(action->shift, c.shift) << c.text;
  }
}

TEST(EditAction, OtherItemsAreNoEditingItems) {
  for (const Submenu& menu : build_menu_model().menus)
    for (const MenuItem& item : menu.items) {
      if (menu.title != "Edit") {
        EXPECT_FALSE(edit_action(item)) << item.text;
      }
    }
}

TEST(EditAction, TheScriptDispatchesACancelableKeyAtTheFocusedElement) {
  const auto action = edit_action(*edit_item(build_menu_model(), "Redo"));
  const std::string script = edit_key_script(*action);
  EXPECT_NE(script.find("document.activeElement || document.body"), std::string::npos);
  EXPECT_NE(script.find(R"("key":"Z","code":"KeyZ","ctrlKey":true,"shiftKey":true,"bubbles":true,"cancelable":true)"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("return target.dispatchEvent(new KeyboardEvent('keydown', "), std::string::npos);
}

// Only Undo and Redo come back from the web view unhandled in a text field; every other key is left
// to the web view, which has its own bindings for the rest of the Edit items.
TEST(EditAction, AnUnclaimedUndoOrRedoKeyRunsItsEditingCommand) {
  const MenuBar bar = build_menu_model();
  const struct {
    KeyPress press;
    std::optional<std::string_view> command;
  } cases[] = {
      {{"z", true, false, false}, "Undo"},
      {{"Z", true, false, false}, "Undo"},  // Caps Lock
      {{"Z", true, true, false}, "Redo"},
      {{"z", true, true, false}, "Redo"},
      {{"z", false, false, false}, std::nullopt},  // typing a z
      {{"z", true, false, true}, std::nullopt},
      {{"Z", false, true, false}, std::nullopt},
      {{"y", true, false, false}, std::nullopt},
      {{"c", true, false, false}, std::nullopt},  // the web view copies by itself
      {{"a", true, false, false}, std::nullopt},
      {{"Delete", false, false, false}, std::nullopt},
      {{"s", true, false, false}, std::nullopt},  // a window accelerator, never unclaimed here
      {{"", true, false, false}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unclaimed_key_command(bar, c.press), c.command)
        << c.press.key << (c.press.primary ? " primary" : "") << (c.press.shift ? " shift" : "")
        << (c.press.alt ? " alt" : "");
  }
}

TEST(QuitSequence, AsksThePageOnceAndQuitsOnTheFirstOfAnswerAndBound) {
  QuitSequence quit;
  EXPECT_FALSE(quit.settle());  // nothing asked yet: a stray timer quits nothing
  EXPECT_EQ(quit.request(), QuitSequence::Step::AskPage);
  EXPECT_EQ(quit.request(), QuitSequence::Step::Wait);  // Ctrl+Q again, or the close button
  EXPECT_TRUE(quit.settle());
  EXPECT_FALSE(quit.settle());  // the bound after the answer
  EXPECT_EQ(quit.request(), QuitSequence::Step::Wait);
}

}  // namespace
}  // namespace vantrel
