#include <gtest/gtest.h>

#include "core/navigation_policy.hpp"

namespace vantrel {
namespace {

using enum PolicyKind;
using enum PolicyVerdict;

struct Row {
  PolicyKind kind;
  const char* uri;
  bool gesture;
  PolicyVerdict verdict;
  bool link_click = false;
};

TEST(NavigationPolicy, ShowsOnlyTheAppsPagesAndHandsLinksTheUserFollowsToTheSystem) {
  const Row rows[] = {
      {Navigation, "vantrel://app/index.html", false, Allow},
      {Navigation, "vantrel://app/s/abc", true, Allow},
      {Navigation, "about:blank", false, Allow},
      // An export: a followed download link to what the page made.
      {Navigation, "blob:vantrel://app/3f2a", false, Allow, true},
      {Navigation, "data:image/png;base64,AAAA", false, Allow, true},
      // A frame or a script's navigation to what the page made is refused.
      {Navigation, "blob:vantrel://app/3f2a", false, Ignore},
      {Navigation, "data:image/png;base64,AAAA", false, Ignore},
      {Navigation, "data:text/html,<p>hi</p>", true, Ignore},
      {Navigation, "blob:https://example.com/3f2a", false, Ignore, true},
      {Navigation, "vantrel://other/index.html", false, Ignore},
      {Navigation, "https://example.com/", false, Ignore},        // a script's redirect
      {Navigation, "https://example.com/", true, OpenExternally},  // a link the user clicked
      {Navigation, "mailto:team@example.com", true, OpenExternally},
      {Navigation, "file:///etc/passwd", true, Ignore},
      {Navigation, "javascript:alert(1)", true, Ignore},
      {NewWindow, "vantrel://app/index.html", true, Ignore},  // never a second window
      {NewWindow, "https://example.com/", true, OpenExternally},
      {NewWindow, "https://example.com/", false, Ignore},
      {NewWindow, "tel:+15550100", true, OpenExternally},
      {Response, "vantrel://app/index.html", false, Allow},
      // Nothing the page made is shown or saved from a response.
      {Response, "blob:vantrel://app/3f2a", false, Ignore},
      {Response, "data:image/svg+xml,%3Csvg%3E", false, Ignore},
  };
  for (const Row& row : rows)
    EXPECT_EQ(decide_policy({row.kind, row.uri, row.gesture, row.link_click}, std::nullopt), row.verdict)
        << static_cast<int>(row.kind) << " " << row.uri << " gesture=" << row.gesture << " link=" << row.link_click;
}

TEST(NavigationPolicy, ShowsTheDevelopmentServerOnlyWhenGiven) {
  const PolicyRequest dev{Navigation, "http://127.0.0.1:5173/", false};
  EXPECT_EQ(decide_policy(dev, std::string_view("http://127.0.0.1:5173")), Allow);
  EXPECT_EQ(decide_policy(dev, std::nullopt), Ignore);
}

}  // namespace
}  // namespace vantrel
