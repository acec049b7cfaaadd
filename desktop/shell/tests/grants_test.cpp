/*
 * Checks the decision whether a call from a page may run. `check_call` weighs an operation, its
 * arguments and whether the shell served the page against the grant table and the paths approved
 * so far. The remaining tests cover the table's own consistency and the wildcard matcher.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/grants.hpp"

namespace vantrel {
namespace {

// `args` is JSON text that the loop parses for each row, and `allowed` is the expected verdict.
struct GrantCase {
  const char* operation;
  const char* args;
  bool allowed;
};

TEST(Grants, AllowExactlyWhatTheFrontEndIsGranted) {
  ApprovedPaths approved;
  // Approval covers this one path and nothing reached through it: the row that starts with it and
  // climbs out with `..` is refused.
  approved.approve("/home/u/plan.vantrel");
  // Both spellings mean single backslashes: the C++ literal escapes them here, and in the raw
  // strings below the JSON parser does the unescaping, so the two paths compare equal.
  approved.approve("C:\\docs\\b.vantrel.json");
  // An operation that is not in the table is refused, the empty name included. The script URL
  // needs the `j` delimiter because its text contains a parenthesis followed by a quote, which
  // would end a plain raw string.
  const GrantCase cases[] = {
      // the application's own commands need no grant
      {"frontend_ready", "{}", true},
      {"read_credential", "{}", true},
      {"store_credential", "{}", true},
      // text files at a path the user chose
      {"fs.read_text_file", R"({"path":"/home/u/plan.vantrel"})", true},
      {"fs.write_text_file", R"({"path":"/home/u/plan.vantrel"})", true},
      {"fs.write_text_file", R"({"path":"C:\\docs\\b.vantrel.json"})", true},
      {"fs.read_text_file", R"({"path":"/etc/passwd"})", false},
      {"fs.read_text_file", R"({"path":"/home/u/plan.vantrel/../../../etc/passwd"})", false},
      {"fs.read_text_file", R"({})", false},
      // binary reads and directory listings: service-wide scope only, which allows no path
      {"fs.read_file", R"({"path":"/home/u/plan.vantrel"})", false},
      {"fs.read_dir", R"({"path":"/home/u/plan.vantrel"})", false},
      {"fs.remove", R"({"path":"/home/u/plan.vantrel"})", false},
      // window: title and queries yes, changes no
      {"window.set_title", "{}", true},
      {"window.inner_size", "{}", true},
      {"window.internal_toggle_maximize", "{}", true},
      {"window.set_size", "{}", false},
      {"window.set_position", "{}", false},
      {"window.close", "{}", false},
      {"window.set_fullscreen", "{}", false},
      // dialogs: no confirmation or question boxes
      {"dialog.open", "{}", true},
      {"dialog.save", "{}", true},
      {"dialog.message", "{}", true},
      {"dialog.confirm", "{}", false},
      {"dialog.ask", "{}", false},
      // links: four schemes only
      {"link.open_url", R"({"url":"https://example.com/x"})", true},
      {"link.open_url", R"({"url":"mailto:a@example.com"})", true},
      {"link.open_url", R"({"url":"tel:+1555"})", true},
      {"link.open_url", R"({"url":"http://example.com"})", true},
      {"link.open_url", R"({"url":"file:///etc/passwd"})", false},
      {"link.open_url", R"j({"url":"javascript:alert(1)"})j", false},
      {"link.open_url", R"({"url":7})", false},
      {"link.open_path", R"({"path":"/home/u/plan.vantrel"})", false},
      {"link.reveal_item_in_dir", R"({"path":"/home/u/plan.vantrel"})", false},
      // the rest of the table, and what is not in it
      {"event.listen", "{}", true},
      {"menu.set_as_app_menu", "{}", true},
      {"app.version", "{}", true},
      {"app.hide", "{}", false},
      {"webview.set_size", "{}", false},
      {"", "{}", false},
  };
  for (const GrantCase& c : cases) {
    const Json args = Json::parse(c.args).value();
    EXPECT_EQ(check_call({c.operation, "main", true, args}, front_end_grants(), approved).ok(), c.allowed) << c.operation << " " << c.args;
  }
}

TEST(Grants, PagesNotServedByTheShellGetNothingButTheAppCommands) {
  const ApprovedPaths approved;
  const Json none(Json::Object{});
  // This operation and the next are allowed above with the same empty arguments, so only the
  // `false` for a page the shell did not serve makes the difference.
  EXPECT_FALSE(check_call({"window.set_title", "main", false, none}, front_end_grants(), approved));
  EXPECT_FALSE(check_call({"event.listen", "main", false, none}, front_end_grants(), approved));
  // Needs no grant, so it passes even with the flag false.
  EXPECT_TRUE(check_call({"frontend_ready", "main", false, none}, front_end_grants(), approved));
}

TEST(Grants, TheTableNamesEachOperationOnce) {
  std::set<std::string_view> seen;
  // `insert` reports false in `second` when the name is already in the set, so a repeated
  // operation fails with its own name.
  for (const Grant& g : front_end_grants()) EXPECT_TRUE(seen.insert(g.operation).second) << g.operation;
  // Without a lower bound an empty table would pass the loop above unnoticed.
  EXPECT_GT(seen.size(), 100u);
}

TEST(Glob, StarsMatchAnyRun) {
  EXPECT_TRUE(glob_match("**", ""));
  EXPECT_TRUE(glob_match("**", "/any/path"));
  // A star also crosses slashes and takes `?` as an ordinary character.
  EXPECT_TRUE(glob_match("https://*", "https://a/b?c"));
  EXPECT_FALSE(glob_match("https://*", "http://a"));
  // The stars take `xx` and `yy`. Without the closing `c`, as in the next line, the last literal
  // finds no place and the match fails.
  EXPECT_TRUE(glob_match("a*b*c", "axxbyyc"));
  EXPECT_FALSE(glob_match("a*b*c", "axxbyy"));
  // A star may match nothing at all, so the bare scheme is enough.
  EXPECT_TRUE(glob_match("tel:*", "tel:"));
}

}  // namespace
}  // namespace vantrel
