/*
 * Declares the keyed 128-bit hash as a template over its round counts, with a shorthand for the
 * 1-3 variant.
 */
#pragma once
// SipHash with 128-bit output, parameterised by compression and finalisation rounds.
#include <cstdint>
#include <span>

namespace vantrel {

struct Hash128 {
  std::uint64_t h1;
  std::uint64_t h2;
};

template <int CRounds, int DRounds>
Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::span<const unsigned char> data);

inline Hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::span<const unsigned char> data) {
  return siphash128<1, 3>(k0, k1, data);
}

// Defined in the source file; another pair of round counts would fail to link until instantiated
// there.
extern template Hash128 siphash128<1, 3>(std::uint64_t, std::uint64_t, std::span<const unsigned char>);
extern template Hash128 siphash128<2, 4>(std::uint64_t, std::uint64_t, std::span<const unsigned char>);

}  // namespace vantrel
