/*
 * Cuts a URI down to its scheme and authority and compares that exactly with the app's origin or
 * the optional development one, so a longer host or an added port does not match.
 */
#include "core/page_origin.hpp"

namespace vantrel {

std::optional<std::string_view> uri_origin(std::string_view uri) {
  const auto sep = uri.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  for (std::size_t i = 0; i < sep; ++i) {
    const char c = uri[i];
    const bool ok = (c >= 'a' && c <= 'z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return std::nullopt;  // also refuses upper case: the web view hands out lower-case schemes
  }
  const auto end = uri.find_first_of("/?#", sep + 3);
  return uri.substr(0, end == std::string_view::npos ? uri.size() : end);
}

bool is_app_page(std::string_view uri, std::optional<std::string_view> dev_origin) {
  const auto origin = uri_origin(uri);
  if (!origin) return false;
  return *origin == kAppOrigin || (dev_origin && *origin == *dev_origin);
}

}  // namespace vantrel
