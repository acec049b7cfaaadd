/*
 * Pins the built application context to concrete values: identity, window geometry, icon pixels
 * and embedded assets. Each test builds its own context. A change to the product's metadata or its
 * icon has to be matched here.
 */
#include <gtest/gtest.h>

#include <array>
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
  // Compares addresses, not contents: the context has to refer to the very table that
  // front_end_grants() returns, not to a copy.
  EXPECT_EQ(c.grants.data(), front_end_grants().data());
}

TEST(AppContext, WindowIconIsA32By32RgbaPicture) {
  const AppContext c = build_app_context();
  // 32 x 32 pixels of 4 bytes make 4096. This is an assertion because the indexing below relies on
  // it.
  ASSERT_EQ(c.window_icon.size(), 4096u);
  std::set<unsigned> alphas, colours;
  for (std::size_t i = 0; i < c.window_icon.size(); i += 4) {
    alphas.insert(c.window_icon[i + 3]);
    // Packs red, green and blue into one number so that the set counts distinct colours: 0x07,
    // 0x0C, 0x15 becomes 0x070C15.
    colours.insert(c.window_icon[i] << 16 | c.window_icon[i + 1] << 8 | c.window_icon[i + 2]);
  }
  EXPECT_TRUE(alphas.contains(0) && alphas.contains(255));  // transparent corners, opaque tile
  EXPECT_GE(colours.size(), 3u);
  // The product mark: its corners clear, the tile near-black, the peak's apex and the dot cyan.
  const auto rgba = [&](int x, int y) {
    // Pixels lie row by row from the top left, so (16, 18) starts at (18 * 32 + 16) * 4 = 2368.
    const std::size_t i = static_cast<std::size_t>((y * 32 + x) * 4);
    return std::array<unsigned, 4>{c.window_icon[i], c.window_icon[i + 1], c.window_icon[i + 2], c.window_icon[i + 3]};
  };
  EXPECT_EQ(rgba(0, 0)[3], 0u);
  EXPECT_EQ(rgba(31, 31)[3], 0u);
  EXPECT_EQ(rgba(4, 28), (std::array<unsigned, 4>{0x07, 0x0C, 0x15, 255}));
  EXPECT_EQ(rgba(16, 18), (std::array<unsigned, 4>{0x5F, 0xD9, 0xF5, 255}));  // the dot at (12, 14)
  EXPECT_EQ(rgba(15, 8), (std::array<unsigned, 4>{0x5F, 0xD9, 0xF5, 255}));   // the apex at (12, 6)
}

TEST(EmbeddedAssets, EveryEntryInflatesAndThePageShellIsServed) {
  const AppContext c = build_app_context();
  ASSERT_FALSE(c.assets->entries.empty());
  for (const AssetEntry& entry : c.assets->entries) {
    EXPECT_TRUE(entry.key.starts_with("/")) << entry.key;
    // Comparing addresses shows that find() reaches this very entry; of two entries with the same
    // key, one would hide the other and fail here. lookup() then shows that the entry's stream
    // inflates.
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
