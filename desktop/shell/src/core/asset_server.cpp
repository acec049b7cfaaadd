#include "core/asset_server.hpp"

#include <array>

#include "core/content_type.hpp"
#include "core/page_origin.hpp"
#include "core/percent_decode.hpp"

namespace vantrel {

std::optional<AssetResponse> serve_asset(const AssetCatalogue& catalogue, std::string_view request_path) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string path = percent_decode_lossy(request_path);
  if (path.empty())
    path = "index.html";
  else if (path.front() == '/')
    path.erase(0, 1);

  const std::array<std::string, 4> candidates = {"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                                 "/index.html"};
  for (const std::string& key : candidates) {
    auto bytes = catalogue.lookup(key);
    if (!bytes) continue;
    // The type follows the path that was asked for, so a missing "/x.js" answered by the page
    // shell is still recognised as HTML by its signature.
    std::string type(content_type_for(path, *bytes));
    return AssetResponse{key, std::move(type), std::move(*bytes)};
  }
  return std::nullopt;
}

std::optional<AssetResponse> serve_app_request(const AssetCatalogue& catalogue, std::string_view uri,
                                               std::string_view request_path) {
  const auto origin = uri_origin(uri);
  if (!origin || *origin != kAppOrigin) return std::nullopt;
  return serve_asset(catalogue, request_path);
}

}  // namespace vantrel
