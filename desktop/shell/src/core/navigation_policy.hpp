#pragma once
// What the window does with each navigation and response: it shows only the app's own pages,
// opens no second window, and saves only the downloads the user starts (the image exports).
#include <optional>
#include <string_view>

namespace vantrel {

enum class PolicyKind {
  Navigation,  // a frame is about to load an address
  NewWindow,   // the page asks for a new window
  Response,    // a frame has received its document
};

struct PolicyRequest {
  PolicyKind kind;
  std::string_view uri;
  bool user_gesture = false;  // navigations only: started by a click or key
  bool link_click = false;    // navigations only: a link was followed (a script's click counts)
};

enum class PolicyVerdict {
  Allow,
  OpenExternally,  // refused here, handed to the system's handler
  Ignore,
};

// blob: URLs of the app's own origin and data: URLs: what exports hand to the download machinery.
// An export follows a download link to it (a script's click counts); frames and script navigations
// to it are refused, and nothing the page made is shown or saved from a response, so a frame with
// a data: address cannot bring up the save dialog.
bool is_page_made_content(std::string_view uri);

PolicyVerdict decide_policy(const PolicyRequest& request, std::optional<std::string_view> dev_origin);

}  // namespace vantrel
