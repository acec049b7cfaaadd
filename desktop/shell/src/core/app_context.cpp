/*
 * Assembles the shell's start-up record in one expression from compile-time constants, string
 * literals and the list that front_end_grants() supplies.
 */
#include "core/app_context.hpp"

#include "core/embedded_assets.hpp"

namespace vantrel {

// The record holds views, spans and a pointer rather than copies, so whatever is put here must
// outlive it: literals do, a view of a local string would dangle.
AppContext build_app_context() {
  return AppContext{
      .product_name = kProductName,
      .version = kVersion,
      .bundle_identifier = kBundleIdentifier,
      .build = {.dev_url = "http://127.0.0.1:5173/", .frontend_dist = "../../web/dist"},
      .window = {.label = "main",
                 .url = "index.html",
                 .title = "vantrel",
                 .width = 1440,
                 .height = 900,
                 .min_width = 900,
                 .min_height = 600},
      .content_security_policy = std::nullopt,
      .bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                       "icons/icon.ico"},
      .package = {.name = "vantrel",
                  .version = kVersion,
                  .authors = "The vantrel developers",
                  .description = kDescription,
                  .package_name = "vantrel-desktop"},
      .window_icon = kWindowIcon,
      .assets = &kEmbeddedAssets,
      .grants = front_end_grants(),
  };
}

}  // namespace vantrel
