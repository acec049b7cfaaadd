/*
 * Tests what happens to a path on both sides of the save dialog. start_save_dialog_at fills a
 * request's selected_path or suggested_name from a default path; settle_save_choice takes the path
 * that was chosen, adds a missing extension and says whether to ask before replacing a file;
 * replace_question words that question. Whether a file exists is answered by a function the test
 * passes in, so the cases need no real files.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/save_target.hpp"

namespace vantrel {
namespace {

const std::vector<FileFilter> kVantrelDialog = {{"vantrel", {"vantrel"}}};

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
    // A path that is left unchanged needs no question even if the file exists, as
    // "/d/taken.vantrel" shows.
    EXPECT_EQ(choice.ask_to_replace, c.ask) << c.chosen;
  }
}

TEST(SaveTarget, KeepsTheChosenPathWhenTheDialogOffersNoExtension) {
  // Reports any path as existing, so a question raised for an unchanged path would show.
  const auto never = [](const std::string&) { return true; };
  for (const std::vector<FileFilter>& filters : {std::vector<FileFilter>{}, std::vector<FileFilter>{{"any", {}}}}) {
    const SaveChoice choice = settle_save_choice("/d/notes", filters, never);
    EXPECT_EQ(choice.path, "/d/notes");
    EXPECT_FALSE(choice.ask_to_replace);
  }
}

TEST(SaveTarget, StartsInTheFolderOfTheDefaultPath) {
  const struct {
    const char* default_path;
    std::optional<std::string> selected, suggested;
  } cases[] = {
      {"untitled-architecture.vantrel", std::nullopt, "untitled-architecture.vantrel"},
      {"/home/ada/designs/shop.vantrel", "/home/ada/designs/shop.vantrel", std::nullopt},
      {"designs/shop.vantrel", "/work/designs/shop.vantrel", std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // The stale values prove that both fields are reset: an empty default path must leave neither.
    // A relative path with a folder is joined to "/work", while a bare name becomes just a
    // suggestion.
    FileDialogRequest request{FileDialogKind::Save, "Save", {}, "/stale", "stale"};
    start_save_dialog_at(request, c.default_path, "/work");
    EXPECT_EQ(request.selected_path, c.selected) << c.default_path;
    EXPECT_EQ(request.suggested_name, c.suggested) << c.default_path;
  }
}

TEST(SaveTarget, TheReplaceQuestionNamesTheFile) {
  const ConfirmRequest question = replace_question("/d/taken.vantrel");
  EXPECT_EQ(question.question, "A file named “taken.vantrel” already exists. Do you want to replace it?");
  EXPECT_EQ(question.accept, "_Replace");
}

}  // namespace
}  // namespace vantrel
