#pragma once
// The catalogue's origin. It is where the web view keeps each user's IndexedDB and local
// storage, so it must never change.
#include <optional>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kAppScheme = "vantrel";
inline constexpr std::string_view kAppHost = "app";
inline constexpr std::string_view kAppOrigin = "vantrel://app";
inline constexpr std::string_view kStartUrl = "vantrel://app/index.html";

// "scheme://authority" of an absolute hierarchical URI, lower-cased scheme; nothing otherwise.
std::optional<std::string_view> uri_origin(std::string_view uri);

// True for pages served from the catalogue, or from `dev_origin` when one is given.
bool is_app_page(std::string_view uri, std::optional<std::string_view> dev_origin);

}  // namespace vantrel
