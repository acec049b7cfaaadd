#pragma once
// Builds small in-memory catalogues the way the generator does.
#include <string>
#include <vector>

#include "tools/catalogue_builder.hpp"

namespace vantrel::testing {

inline catalogue::SourceFile file(std::string key, std::string_view text) {
  return {std::move(key), std::vector<unsigned char>(text.begin(), text.end())};
}

struct TestCatalogue {
  catalogue::BuiltCatalogue built;
  catalogue::CatalogueView view;

  explicit TestCatalogue(std::vector<catalogue::SourceFile> files) {
    auto result = catalogue::build_catalogue(files, 5);
    if (!result) throw std::runtime_error(result.error().message);
    built = std::move(result.value());
    view = catalogue::view_of(built);
  }
  const AssetCatalogue& operator*() const { return view.catalogue; }
  const AssetCatalogue* operator->() const { return &view.catalogue; }

  // Replaces an entry's stream with bytes that are not a valid Brotli stream.
  void corrupt(std::string_view key) {
    for (std::size_t i = 0; i < built.keys.size(); ++i)
      if (built.keys[i] == key) {
        auto& stream = built.compressed[i];
        std::fill(stream.begin(), stream.end(), static_cast<unsigned char>(0xff));
      }
    view = catalogue::view_of(built);
  }
};

}  // namespace vantrel::testing
