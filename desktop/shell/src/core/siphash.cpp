/*
 * Computes a keyed 128-bit hash by feeding eight-byte words into a four-word state, then a last
 * word with the leftover bytes and length, and running two finalisation passes, one per output
 * half.
 */
#include "core/siphash.hpp"

#include <bit>

namespace vantrel {
namespace sip {

struct State {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  template <int Rounds>
  void compress(std::uint64_t m) {
    v3 ^= m;
    for (int i = 0; i < Rounds; ++i) round();
    v0 ^= m;
  }
};

// Builds the word by shifts, so the result is the same on any byte order and needs no alignment; n
// must be at most 8.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

}  // namespace sip

using sip::State;
using sip::load_le;

template <int CRounds, int DRounds>
Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::span<const unsigned char> data) {
  // The 0xee here, with 0xee and 0xdd below, belongs to the 128-bit variant; the 64-bit form
  // differs.
  State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL ^ 0xee, k0 ^ 0x6c7967656e657261ULL,
          k1 ^ 0x7465646279746573ULL};
  const std::size_t whole = data.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) s.compress<CRounds>(load_le(data.data() + i, 8));
  // This word is added even for empty input. For 11 bytes, whole is 8, the last three bytes fill
  // the low end and the top byte is 11.
  s.compress<CRounds>((std::uint64_t{data.size() & 0xff} << 56) | load_le(data.data() + whole, data.size() - whole));

  s.v2 ^= 0xee;
  for (int i = 0; i < DRounds; ++i) s.round();
  const std::uint64_t h1 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  s.v1 ^= 0xdd;
  for (int i = 0; i < DRounds; ++i) s.round();
  const std::uint64_t h2 = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
  return {h1, h2};
}

// The template body is visible only here, so each round count in use must be instantiated here and
// declared extern in the header.
template Hash128 siphash128<1, 3>(std::uint64_t, std::uint64_t, std::span<const unsigned char>);
template Hash128 siphash128<2, 4>(std::uint64_t, std::uint64_t, std::span<const unsigned char>);

}  // namespace vantrel
