#include <gtest/gtest.h>

#include "core/menu_model.hpp"

namespace vantrel {
namespace {

// Copies the name, since a string_view may point at text that is gone once emit returns.
class Recorder final : public EventSink {
 public:
  std::vector<std::pair<std::string, Json>> sent;
  void emit(std::string_view name, const Json& payload) override { sent.emplace_back(std::string(name), payload); }
};

TEST(MenuModel, HasTheFourMenusAndTheSixFileItems) {
  const MenuBar bar = build_menu_model();
  std::vector<std::string_view> titles;
  for (const auto& m : bar.menus) titles.push_back(m.title);
  EXPECT_EQ(titles, (std::vector<std::string_view>{"vantrel", "File", "Edit", "View"}));

  struct Row {
    std::string_view text, id, accelerator;
  };
  std::vector<Row> file;
  // Index 1 is File in the title order checked above. Items with a standard role are left out, so
  // the expected rows list just the ones whose id is sent as an event.
  for (const MenuItem& item : bar.menus[1].items)
    if (item.role == MenuRole::Custom) file.push_back({item.text, item.id, item.accelerator});
  const std::vector<Row> expected = {
      {"New Diagram", "new", "CmdOrCtrl+N"},     {"Open\xE2\x80\xA6", "open", "CmdOrCtrl+O"},
      {"Save", "save", "CmdOrCtrl+S"},           {"Save As\xE2\x80\xA6", "save-as", "CmdOrCtrl+Shift+S"},
      {"Export PNG", "export-png", ""},          {"Export SVG", "export-svg", ""},
  };
  // ASSERT rather than EXPECT, because the loop below indexes both vectors up to file.size().
  ASSERT_EQ(file.size(), expected.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    EXPECT_EQ(file[i].text, expected[i].text);
    EXPECT_EQ(file[i].id, expected[i].id);
    EXPECT_EQ(file[i].accelerator, expected[i].accelerator);
  }
  // Only File items send events; every other item is a standard one acting natively.
  for (const auto& m : bar.menus)
    for (const MenuItem& item : m.items) {
      if (m.title != "File") {
        EXPECT_NE(item.role, MenuRole::Custom) << item.text;
      }
    }
}

TEST(MenuModel, EveryAcceleratorParses) {
  for (const auto& m : build_menu_model().menus)
    for (const MenuItem& item : m.items) {
      // An empty accelerator means the item has none, as with Export PNG. parse_accelerator
      // rejects an empty string, so such items are skipped.
      if (!item.accelerator.empty()) {
        EXPECT_TRUE(parse_accelerator(item.accelerator)) << item.accelerator;
      }
    }
}

TEST(Accelerators, Parse) {
  const auto save_as = parse_accelerator("CmdOrCtrl+Shift+S");
  ASSERT_TRUE(save_as);
  EXPECT_TRUE(save_as->primary && save_as->shift && !save_as->alt);
  EXPECT_EQ(save_as->key, "S");
  // Plus is both separator and key: the last one in "CmdOrCtrl++" is the key, while "CmdOrCtrl+"
  // below ends after the separator and is refused for want of a key.
  const auto plus = parse_accelerator("CmdOrCtrl++");
  ASSERT_TRUE(plus);
  EXPECT_EQ(plus->key, "+");
  EXPECT_EQ(parse_accelerator("F11")->key, "F11");
  for (const char* bad : {"", "CmdOrCtrl+", "Hyper+S", "Shift"}) EXPECT_FALSE(parse_accelerator(bad)) << bad;
}

TEST(MenuModel, OnlyTheEditItemsKeysReachThePageFirst) {
  for (const Submenu& sub : build_menu_model().menus)
    for (const MenuItem& item : sub.items) {
      const bool edit = item.role == MenuRole::Undo || item.role == MenuRole::Redo || item.role == MenuRole::Cut ||
                        item.role == MenuRole::Copy || item.role == MenuRole::Paste ||
                        item.role == MenuRole::SelectAll;
      // Comparing with edit tests both directions: the six roles must yield true and the others
      // false.
      EXPECT_EQ(accelerator_reaches_page_first(item.role), edit) << sub.title << " " << item.text;
    }
}

TEST(MenuEvents, ForwardEachIdWithANullPayloadAndDropInvalidNames) {
  Recorder r;
  forward_menu_event("save-as", r);
  forward_menu_event("export-png", r);
  forward_menu_event("bad id", r);
  forward_menu_event("caf\xC3\xA9", r);
  // Four ids go in and two events come out: the space in "bad id" and the non-ASCII bytes in the
  // last id drop the other two.
  ASSERT_EQ(r.sent.size(), 2u);
  EXPECT_EQ(r.sent[0].first, "menu://save-as");
  EXPECT_TRUE(r.sent[0].second.is_null());
  EXPECT_EQ(r.sent[1].first, "menu://export-png");
}

TEST(MenuEvents, GoOnlyToTheAppsOwnPages) {
  const std::tuple<const char*, const char*, bool> rows[] = {
      {"menu://save", "vantrel://app/index.html", true},
      {"menu://save", "about:blank", false},
      {"menu://save", "https://example.com/", false},
      {"menu://save", "http://127.0.0.1:5173/", true},  // the development server, when given
      {"menu://bad id", "vantrel://app/index.html", false},
  };
  for (const auto& [name, page, delivered] : rows)
    EXPECT_EQ(may_deliver_event(name, page, std::string_view("http://127.0.0.1:5173")), delivered) << name << page;
  EXPECT_FALSE(may_deliver_event("menu://save", "http://127.0.0.1:5173/", std::nullopt));
}

}  // namespace
}  // namespace vantrel
