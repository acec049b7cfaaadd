/*
 * Vets a link's text before the system sees it: open_url takes "url" from the arguments, asks
 * is_openable_link, and only then calls the launcher, passing its error back unchanged.
 */
#include "core/link_service.hpp"


namespace vantrel {

bool is_openable_link(std::string_view url) {
  // Whitespace or control characters would let a URL smuggle arguments to a handler.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  for (std::string_view pattern : kLinkUrlPatterns) {
    // Drops the final "*", which every pattern must therefore have: "tel:*" becomes "tel:", and a
    // bare "tel:" is refused because something must follow.
    const std::string_view prefix = pattern.substr(0, pattern.size() - 1);
    if (url.size() > prefix.size() && url.starts_with(prefix)) return true;
  }
  return false;
}

Result<Json> open_url(const Json& args, const UriLauncher& launch) {
  const Json* url = args.get("url");
  if (url == nullptr || url->as_string() == nullptr) return Error{"a URL is required"};
  if (!is_openable_link(*url->as_string())) return Error{"only http, https, mailto and tel links can be opened"};
  const Status launched = launch(*url->as_string());
  if (!launched) return launched.error();
  return Json();
}

}  // namespace vantrel
