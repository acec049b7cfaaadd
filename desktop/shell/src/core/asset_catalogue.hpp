#pragma once
// The front end compiled into the executable: every file of its build output as one Brotli
// stream, keyed by URL path ("/index.html") in a compile-time perfect hash. Each entry records
// its inflated size so that a lookup decodes it in one pass into a buffer of exactly that size.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/perfect_hash.hpp"

namespace vantrel {

// Entries inflating to more than this are stored without their size and inflated by streaming,
// so no lookup allocates a large buffer up front on the catalogue's word alone.
inline constexpr std::uint32_t kMaxOneShotSize = 16u << 20;
inline constexpr std::uint32_t kUnknownInflatedSize = UINT32_MAX;

struct AssetEntry {
  std::string_view key;
  std::span<const unsigned char> brotli;
  std::uint32_t inflated_size = kUnknownInflatedSize;  // at most kMaxOneShotSize, or unknown
};

enum class ScriptHashKind { Script, Style };

struct ScriptHash {
  ScriptHashKind kind;
  std::string_view source;  // "'sha256-<base64>'"
};

struct AssetCatalogue {
  std::uint64_t hash_key = 0;
  std::span<const Displacement> displacements;
  std::span<const AssetEntry> entries;  // in slot order
  std::span<const ScriptHash> script_hashes;

  // The compressed entry for an exact key, or nullptr.
  const AssetEntry* find(std::string_view key) const;
  // The inflated file for an exact key; nothing when absent or when its stream is corrupt.
  std::optional<std::vector<unsigned char>> lookup(std::string_view key) const;
};

// Streaming inflate with fixed 4 KiB buffers; nothing on a decoder error or a truncated stream.
std::optional<std::vector<unsigned char>> inflate_brotli(std::span<const unsigned char> stream);

// One decoder pass into a buffer of `size` bytes; nothing unless the stream is whole, clean and
// inflates to exactly `size` bytes.
std::optional<std::vector<unsigned char>> inflate_brotli_sized(std::span<const unsigned char> stream,
                                                               std::size_t size);

}  // namespace vantrel
