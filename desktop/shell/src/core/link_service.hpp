#pragma once
// Opens web, mail and telephone links with the system's handlers.
#include <array>
#include <functional>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace vantrel {

inline constexpr std::string_view kOpenUrlOperation = "link.open_url";
inline constexpr std::array<std::string_view, 4> kLinkUrlPatterns = {"mailto:*", "tel:*", "http://*", "https://*"};

bool is_openable_link(std::string_view url);

using UriLauncher = std::function<Status(std::string_view url)>;

// {url} → null; refuses any URL outside the four schemes before the launcher sees it.
Result<Json> open_url(const Json& args, const UriLauncher& launch);

}  // namespace vantrel
