#include <gtest/gtest.h>

#include <set>

#include "core/save_target.hpp"

namespace vantrel {
namespace {

const Json kVantrelDialog(Json::Object{
    {"filters", Json(Json::Array{Json(Json::Object{{"name", "vantrel"}, {"extensions", Json(Json::Array{"vantrel"})}})})}});

TEST(SaveTarget, AddsTheFiltersExtensionToANameWithoutOne) {
  const std::set<std::string> existing = {"/d/taken.vantrel"};
  const auto exists = [&](const std::string& p) { return existing.contains(p); };
  const struct {
    const char* chosen;
    const char* path;
    bool ask;
  } cases[] = {
      {"/d/notes", "/d/notes.vantrel", false},
      {"/d/taken", "/d/taken.vantrel", true},  // the chooser only asked about "taken"
      {"/d/taken.vantrel", "/d/taken.vantrel", false},
      {"/d/plan.json", "/d/plan.json", false},
      {"/d/v1.2/notes", "/d/v1.2/notes.vantrel", false},  // a dot in a folder is no extension
      {"/d/.hidden", "/d/.hidden.vantrel", false},
      {"/d/trailing.", "/d/trailing..vantrel", false},
  };
  for (const auto& c : cases) {
    const SaveChoice choice = settle_save_choice(c.chosen, kVantrelDialog, exists);
    EXPECT_EQ(choice.path, c.path) << c.chosen;
    EXPECT_EQ(choice.ask_to_replace, c.ask) << c.chosen;
  }
}

TEST(SaveTarget, KeepsTheChosenPathWhenTheDialogOffersNoExtension) {
  const auto never = [](const std::string&) { return true; };
  for (const Json& args : {Json(Json::Object{}), Json(Json::Object{{"filters", Json(Json::Array{})}}),
                           Json(Json::Object{{"filters", "vantrel"}})}) {
    const SaveChoice choice = settle_save_choice("/d/notes", args, never);
    EXPECT_EQ(choice.path, "/d/notes");
    EXPECT_FALSE(choice.ask_to_replace);
  }
}

TEST(SaveTarget, StartsInTheFolderOfTheDefaultPath) {
  const struct {
    const char* default_path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"untitled-architecture.vantrel", "", "untitled-architecture.vantrel"},
      {"/home/ada/designs/shop.vantrel", "/home/ada/designs", "shop.vantrel"},
      {"designs/shop.vantrel", "/work/designs", "shop.vantrel"},
      {"/shop.vantrel", "/", "shop.vantrel"},
  };
  for (const auto& c : cases) {
    const SaveDialogStart start = save_dialog_start(c.default_path, "/work");
    EXPECT_EQ(start.folder, c.folder) << c.default_path;
    EXPECT_EQ(start.name, c.name) << c.default_path;
  }
}

TEST(SaveTarget, TheReplaceQuestionNamesTheFile) {
  EXPECT_EQ(replace_question("/d/taken.vantrel"), "A file named “taken.vantrel” already exists. Do you want to replace it?");
}

}  // namespace
}  // namespace vantrel
