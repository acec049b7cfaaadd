#pragma once
// Turns a front-end build folder into the generated source of the embedded asset catalogue.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_catalogue.hpp"
#include "core/perfect_hash.hpp"
#include "core/result.hpp"

namespace vantrel::catalogue {

struct SourceFile {
  std::string key;  // "/" + path below the folder
  std::vector<unsigned char> bytes;
};

// Every regular file below `root`, sorted by key.
Result<std::vector<SourceFile>> read_folder(const std::filesystem::path& root);

struct PhfLayout {
  std::uint64_t hash_key = 0;
  std::vector<Displacement> displacements;
  std::vector<std::uint32_t> slots;  // slot → index into the keys
};

// Deterministic: the same keys always give the same layout. Found for any distinct keys; a
// repeated key is an error.
Result<PhfLayout> build_phf(std::span<const std::string> keys);

std::vector<unsigned char> brotli_compress(std::span<const unsigned char> bytes, int quality);

struct InlineHash {
  ScriptHashKind kind;
  std::string source;  // "'sha256-<base64>'"
};

// Hashes of the inline <script> and <style> elements of an HTML page, in document order.
std::vector<InlineHash> inline_hashes(std::string_view html);

// A compressed catalogue in memory, laid out in slot order, as the generated source holds it.
struct BuiltCatalogue {
  PhfLayout layout;
  std::vector<std::string> keys;                         // slot order
  std::vector<std::vector<unsigned char>> compressed;    // slot order
  std::vector<std::uint32_t> inflated_sizes;             // slot order; kUnknownInflatedSize above the one-shot cap
  std::vector<InlineHash> script_hashes;
};

Result<BuiltCatalogue> build_catalogue(std::span<const SourceFile> files, int quality);

// The generated C++ source defining vantrel::kEmbeddedAssets.
std::string catalogue_source(const BuiltCatalogue& built);

// Views over `built` (which must outlive them) for lookups without compiling the source.
struct CatalogueView {
  std::vector<AssetEntry> entries;
  AssetCatalogue catalogue;
};
CatalogueView view_of(const BuiltCatalogue& built);

}  // namespace vantrel::catalogue
