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
    return is_page_made_content(uri) ? PolicyVerdict::Download : PolicyVerdict::Allow;
  const bool own_page = is_app_page(uri, dev_origin) || uri == "about:blank" || is_page_made_content(uri);
  if (request.kind == PolicyKind::Navigation && own_page) return PolicyVerdict::Allow;
  // Links the user follows out of the app go to the system's handler instead.
  if (request.user_gesture && is_openable_link(uri)) return PolicyVerdict::OpenExternally;
  return PolicyVerdict::Ignore;
}

}  // namespace vantrel
