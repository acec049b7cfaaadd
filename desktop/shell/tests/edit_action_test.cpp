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
