#include <gtest/gtest.h>

#include <set>

#include "core/app_context.hpp"
#include "core/asset_server.hpp"

namespace vantrel {
namespace {

TEST(AppContext, CarriesTheIdentityAndTheOneWindow) {
  const AppContext c = build_app_context();
  EXPECT_EQ(c.product_name, "vantrel");
  EXPECT_EQ(c.version, "0.1.0");
  EXPECT_TRUE(c.bundle_identifier.ends_with(".desktop"));
  EXPECT_EQ(c.window.label, "main");
  EXPECT_EQ(c.window.title, "vantrel");
  EXPECT_EQ(c.window.url, "index.html");
  EXPECT_EQ(std::pair(c.window.width, c.window.height), std::pair(1440, 900));
  EXPECT_EQ(std::pair(c.window.min_width, c.window.min_height), std::pair(900, 600));
  EXPECT_EQ(c.build.dev_url, "http://127.0.0.1:5173/");
  EXPECT_FALSE(c.content_security_policy);
  EXPECT_EQ(c.package.package_name, "vantrel-desktop");
  EXPECT_TRUE(c.package.description.starts_with("vantrel — "));
  EXPECT_EQ(c.grants.data(), front_end_grants().data());
}

TEST(AppContext, WindowIconIsA32By32RgbaPicture) {
  const AppContext c = build_app_context();
  ASSERT_EQ(c.window_icon.size(), 4096u);
  std::set<unsigned> alphas, colours;
  for (std::size_t i = 0; i < c.window_icon.size(); i += 4) {
    alphas.insert(c.window_icon[i + 3]);
    colours.insert(c.window_icon[i] << 16 | c.window_icon[i + 1] << 8 | c.window_icon[i + 2]);
  }
  EXPECT_TRUE(alphas.contains(0) && alphas.contains(255));  // transparent corners, opaque tile
  EXPECT_GE(colours.size(), 3u);
}

TEST(EmbeddedAssets, EveryEntryInflatesAndThePageShellIsServed) {
  const AppContext c = build_app_context();
  ASSERT_FALSE(c.assets->entries.empty());
  for (const AssetEntry& entry : c.assets->entries) {
    EXPECT_TRUE(entry.key.starts_with("/")) << entry.key;
    EXPECT_EQ(c.assets->find(entry.key), &entry) << entry.key;
    EXPECT_TRUE(c.assets->lookup(entry.key)) << entry.key;
  }
  const auto shell = serve_asset(*c.assets, "/");
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->key, "/index.html");
  EXPECT_EQ(shell->content_type, "text/html");
  EXPECT_NE(std::string(shell->body.begin(), shell->body.end()).find("id=\"root\""), std::string::npos);
}

}  // namespace
}  // namespace vantrel
