#include "core/link_service.hpp"

#include <array>
#include <cctype>

namespace vantrel {

bool is_openable_link(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kPrefixes = {"http://", "https://", "mailto:", "tel:"};
  for (std::string_view prefix : kPrefixes) {
    if (url.size() <= prefix.size()) continue;
    bool match = true;
    for (std::size_t i = 0; i < prefix.size() && match; ++i)
      match = std::tolower(static_cast<unsigned char>(url[i])) == prefix[i];
    if (match) {
      // Whitespace or control characters would let a URL smuggle arguments to a handler.
      for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
      return true;
    }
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
