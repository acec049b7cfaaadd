#pragma once
#include "core/asset_catalogue.hpp"

namespace vantrel {

// Generated at build time from the front end's build output.
extern const AssetCatalogue kEmbeddedAssets;

}  // namespace vantrel
