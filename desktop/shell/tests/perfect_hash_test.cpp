/*
 * Tests the lookup table for asset keys from the hash up: first SipHash, then the layout that
 * build_phf computes from a key list, then find on a whole catalogue. A layout holds a hash key,
 * displacement pairs and a slots array; phf_hash and phf_slot use the first two to turn a key into
 * a slot, and slots[slot] gives that key's index in the input. The tests repeat this calculation
 * and demand that n keys fill n slots without a collision. Keys are literals, counters or drawn
 * from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/perfect_hash.hpp"
#include "core/siphash.hpp"
#include "test_catalogue.hpp"

namespace vantrel {
namespace {

// Reference vectors of SipHash-2-4 with 128-bit output, key 00..0f: the 1-3 variant shares
// every step but the round counts.
TEST(SipHash, MatchesReference128BitVectors) {
  // The sixteen key bytes are read as two little-endian words, so bytes 00 to 07 become
  // 0x0706050403020100.
  const std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
  const Hash128 empty = siphash128<2, 4>(k0, k1, {});
  EXPECT_EQ(empty.h1, 0xe6a825ba047f81a3ULL);
  EXPECT_EQ(empty.h2, 0x930255c71472f66dULL);
  const unsigned char one[] = {0x00};
  const Hash128 single = siphash128<2, 4>(k0, k1, one);
  EXPECT_EQ(single.h1, 0x44af996bd8c187daULL);
  EXPECT_EQ(single.h2, 0x45fc229b11597634ULL);
}

TEST(SipHash, OneThreeDiffersFromTwoFourAndCoversTailLengths) {
  // Length len hashes the bytes 0 to len-1, so the loop covers up to two full eight-byte blocks
  // and tails of zero to seven bytes. A tail left out of the hash would show up as a repeated
  // value.
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  std::vector<unsigned char> data;
  for (int len = 0; len < 20; ++len) {
    const Hash128 h = siphash13_128(0, 0xe207de9eb6020399ULL, data);
    EXPECT_TRUE(seen.insert({h.h1, h.h2}).second) << "length " << len;
    const Hash128 other = siphash128<2, 4>(0, 0xe207de9eb6020399ULL, data);
    EXPECT_NE(h.h1, other.h1);
    data.push_back(static_cast<unsigned char>(len));
  }
}

// Draws until count different keys exist; the set discards repeats and hands the keys back sorted.
// A key is a slash followed by 1 to 40 printable ASCII characters other than the space.
std::vector<std::string> random_keys(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> len(1, 40), ch(0x21, 0x7e);
  std::set<std::string> keys;
  while (keys.size() < count) {
    std::string k = "/";
    for (int i = len(rng); i > 0; --i) k.push_back(static_cast<char>(ch(rng)));
    keys.insert(k);
  }
  return {keys.begin(), keys.end()};
}

TEST(PerfectHash, PlacesEveryKeyOfALargeSetInItsOwnSlot) {
  const auto keys = random_keys(5000, 7);
  auto layout = catalogue::build_phf(keys);
  ASSERT_TRUE(layout) << layout.error().message;
  const auto& l = layout.value();
  EXPECT_EQ(l.displacements.size(), 1000u);  // five keys per displacement pair
  // -1 marks a free slot. With as many slots as keys, the absence of collisions also means that no
  // slot stays empty.
  std::vector<int> owner(keys.size(), -1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto slot = phf_slot(phf_hash(l.hash_key, keys[i]), l.displacements, static_cast<std::uint32_t>(keys.size()));
    ASSERT_EQ(owner[slot], -1) << keys[i] << " collides with " << keys[owner[slot]];
    owner[slot] = static_cast<int>(i);
    EXPECT_EQ(l.slots[slot], i);
  }
}

TEST(PerfectHash, LookupFindsPresentKeysAndRejectsAbsentOnes) {
  const auto keys = random_keys(2000, 11);
  std::vector<catalogue::SourceFile> files;
  for (const auto& k : keys) files.push_back(testing::file(k, k));
  const testing::TestCatalogue cat(files);
  for (const auto& k : keys) {
    const AssetEntry* e = cat->find(k);
    ASSERT_NE(e, nullptr) << k;
    EXPECT_EQ(e->key, k);
  }
  const std::set<std::string> present(keys.begin(), keys.end());
  for (const auto& k : random_keys(2000, 99)) {
    // A different seed may still draw a key that is in the catalogue, so such keys are passed
    // over.
    if (!present.contains(k)) {
      EXPECT_EQ(cat->find(k), nullptr) << k;
    }
  }
  EXPECT_EQ(cat->find(""), nullptr);
  EXPECT_EQ(cat->find(keys.front() + "x"), nullptr);
}

TEST(PerfectHash, SameKeysGiveTheSameLayout) {
  const auto keys = random_keys(300, 3);
  auto a = catalogue::build_phf(keys), b = catalogue::build_phf(keys);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a.value().hash_key, b.value().hash_key);
  EXPECT_EQ(a.value().slots, b.value().slots);
  ASSERT_EQ(a.value().displacements.size(), b.value().displacements.size());
  for (std::size_t i = 0; i < a.value().displacements.size(); ++i) {
    EXPECT_EQ(a.value().displacements[i].d1, b.value().displacements[i].d1);
    EXPECT_EQ(a.value().displacements[i].d2, b.value().displacements[i].d2);
  }
}

/** Every key in its own slot, each slot's recorded key the one that lands there. */
void expect_perfect(const std::vector<std::string>& keys) {
  // keys must not be empty, because the failure message below reads keys.front().
  auto layout = catalogue::build_phf(keys);
  ASSERT_TRUE(layout) << layout.error().message << " for " << keys.size() << " keys from " << keys.front();
  const auto& l = layout.value();
  ASSERT_EQ(l.slots.size(), keys.size());
  std::vector<bool> taken(keys.size(), false);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto slot = phf_slot(phf_hash(l.hash_key, keys[i]), l.displacements, static_cast<std::uint32_t>(keys.size()));
    ASSERT_FALSE(taken[slot]) << keys[i] << " shares slot " << slot;
    taken[slot] = true;
    ASSERT_EQ(l.slots[slot], i) << keys[i];
  }
}

TEST(PerfectHash, SetsThatDefeatEveryDisplacementSearchStillGetALayout) {
  // The displacement search fails on these five for all its hash keys: within one bucket only d1
  // separates keys, and none of the five values of d1 does.
  expect_perfect({"/k156206-0", "/k156206-1", "/k156206-2", "/k156206-3", "/k156206-4"});
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> size(1, 12);
  for (int set = 0; set < 20000; ++set) {
    std::vector<std::string> keys;
    const int n = size(rng);
    for (int i = 0; i < n; ++i) keys.push_back("/s" + std::to_string(set) + "/" + std::to_string(i));
    expect_perfect(keys);
    // An ASSERT inside expect_perfect returns from that helper alone, so the loop has to ask for
    // the failure in order to stop. The leading :: is needed because plain testing names
    // vantrel::testing here.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(PerfectHash, DuplicateKeysAreAnErrorAndAnEmptySetFindsNothing) {
  const std::vector<std::string> dup = {"/a", "/b", "/a"};
  auto layout = catalogue::build_phf(dup);
  // Equal keys hash alike, so no displacement can part them; build_phf has to name the repeated
  // key instead of returning a layout.
  ASSERT_FALSE(layout);
  EXPECT_EQ(layout.error().message, "duplicate key /a");
  const testing::TestCatalogue empty({});
  EXPECT_EQ(empty->find("/index.html"), nullptr);
  EXPECT_FALSE(empty->lookup("/index.html"));
}

}  // namespace
}  // namespace vantrel
