#pragma once
// Compress-hash-displace perfect hash: one SipHash-1-3 (128-bit) per key, one displacement pair
// per bucket, slot = (d1 * f1 + d2 + f2) mod n in wrapping 32-bit arithmetic.
#include <cstdint>
#include <span>
#include <string_view>

namespace vantrel {

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

struct PhfHashes {
  std::uint32_t g;
  std::uint32_t f1;
  std::uint32_t f2;
};

PhfHashes phf_hash(std::uint64_t hash_key, std::string_view key);

constexpr std::uint32_t phf_displace(std::uint32_t f1, std::uint32_t f2, std::uint32_t d1, std::uint32_t d2) {
  return d1 * f1 + d2 + f2;
}

// The slot a key must occupy; only meaningful for non-empty maps.
std::uint32_t phf_slot(const PhfHashes& h, std::span<const Displacement> displacements, std::uint32_t len);

}  // namespace vantrel
