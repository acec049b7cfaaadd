#include "core/navigation_policy.hpp"

#include <string>

#include "core/link_service.hpp"
#include "core/page_origin.hpp"

namespace vantrel {

bool is_page_made_content(std::string_view uri) {
  return uri.starts_with("data:") || uri.starts_with("blob:" + std::string(kAppOrigin) + "/");
}

PolicyVerdict decide_policy(const PolicyRequest& request, std::optional<std::string_view> dev_origin) {
  const std::string_view uri = request.uri;
  if (request.kind == PolicyKind::Response)
    return is_page_made_content(uri) ? PolicyVerdict::Ignore : PolicyVerdict::Allow;
  if (request.kind == PolicyKind::Navigation) {
    if (is_app_page(uri, dev_origin) || uri == "about:blank") return PolicyVerdict::Allow;
    // A link's download attribute makes WebKit save what it points at; without one the response
    // below is refused.
    if (is_page_made_content(uri)) return request.link_click ? PolicyVerdict::Allow : PolicyVerdict::Ignore;
  }
  // Links the user follows out of the app go to the system's handler instead.
  if (request.user_gesture && is_openable_link(uri)) return PolicyVerdict::OpenExternally;
  return PolicyVerdict::Ignore;
}

}  // namespace vantrel
