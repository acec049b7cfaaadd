/*
 * Hashes a key once into three 32-bit parts: g picks a displacement pair, which then combines with
 * f1 and f2 to give the slot.
 */
#include "core/perfect_hash.hpp"

#include "core/siphash.hpp"

namespace vantrel {

PhfHashes phf_hash(std::uint64_t hash_key, std::string_view key) {
  const auto bytes = std::span(reinterpret_cast<const unsigned char*>(key.data()), key.size());
  const Hash128 h = siphash13_128(0, hash_key, bytes);
  return {static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
          static_cast<std::uint32_t>(h.h2)};
}

std::uint32_t phf_slot(const PhfHashes& h, std::span<const Displacement> displacements, std::uint32_t len) {
  // Both modulo steps need a non-zero divisor, hence non-empty tables.
  const Displacement& d = displacements[h.g % displacements.size()];
  return phf_displace(h.f1, h.f2, d.d1, d.d2) % len;
}

}  // namespace vantrel
