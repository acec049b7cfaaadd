#pragma once
// Turns a request path of the window's pages into a response from the catalogue.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_catalogue.hpp"

namespace vantrel {

struct AssetResponse {
  std::string key;  // the catalogue entry served
  std::string content_type;
  std::vector<unsigned char> body;
};

// Nothing when no candidate (the page shell included) can be served.
std::optional<AssetResponse> serve_asset(const AssetCatalogue& catalogue, std::string_view request_path);

// A request on the app scheme: only the app's own origin is served.
std::optional<AssetResponse> serve_app_request(const AssetCatalogue& catalogue, std::string_view uri,
                                               std::string_view request_path);

}  // namespace vantrel
