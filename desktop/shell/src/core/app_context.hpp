#pragma once
// The shell's start-up record, compiled in: nothing is read from disk, environment or
// command line to build it.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/asset_catalogue.hpp"
#include "core/grants.hpp"
#include "core/window_icon.hpp"

namespace vantrel {

inline constexpr std::string_view kProductName = "vantrel";
inline constexpr std::string_view kVersion = "0.1.0";
inline constexpr std::string_view kBundleIdentifier = "app.vantrel.desktop";
inline constexpr std::string_view kTagline = "architecture diagrams you can verify";
inline constexpr std::string_view kDescription = "vantrel — architecture diagrams you can verify";

struct WindowConfig {
  std::string_view label;
  std::string_view url;  // a page of the catalogue
  std::string_view title;
  int width;
  int height;
  int min_width;
  int min_height;
};

struct BuildSettings {
  std::string_view dev_url;        // loaded instead of the catalogue by development builds only
  std::string_view frontend_dist;  // relative to the shell's folder
};

struct PackageInfo {
  std::string_view name;
  std::string_view version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

struct AppContext {
  std::string_view product_name;
  std::string_view version;
  std::string_view bundle_identifier;
  BuildSettings build;
  WindowConfig window;  // the one window
  std::optional<std::string_view> content_security_policy;  // none: pages are served unchanged
  std::array<std::string_view, 5> bundle_icons;
  PackageInfo package;
  std::span<const unsigned char, sizeof(WindowIcon)> window_icon;
  const AssetCatalogue* assets;
  std::span<const Grant> grants;  // what the front end may call
};

// The compiled-in context with the embedded front end.
AppContext build_app_context();

}  // namespace vantrel
