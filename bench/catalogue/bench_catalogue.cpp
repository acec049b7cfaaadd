// Inflating every embedded entry through the catalogue lookup against decoding the same streams
// directly with libbrotli's one-shot decoder, plus the catalogue's sizes.
#include <brotli/decode.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/embedded_assets.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double time_ms(F&& pass) {
  const auto start = Clock::now();
  pass();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  const vantrel::AssetCatalogue& cat = vantrel::kEmbeddedAssets;
  std::size_t compressed = 0, inflated = 0;
  for (const auto& e : cat.entries) {
    compressed += e.brotli.size();
    inflated += cat.lookup(e.key).value().size();
  }
  std::vector<std::size_t> sizes;
  for (const auto& e : cat.entries) sizes.push_back(cat.lookup(e.key)->size());

  // The lookup must give what the direct decode gives, byte for byte.
  std::size_t mismatched = 0;
  for (std::size_t i = 0; i < cat.entries.size(); ++i) {
    std::vector<unsigned char> out(sizes[i]);
    std::size_t size = out.size();
    BrotliDecoderDecompress(cat.entries[i].brotli.size(), cat.entries[i].brotli.data(), &size, out.data());
    if (cat.lookup(cat.entries[i].key) != out) ++mismatched;
  }

  volatile std::size_t sink = 0;
  constexpr int kRounds = 21;
  // Rounds alternate between the three, so a busy spell on the machine hits each alike, and each round
  // starts with the next one: a pass that follows the streaming one takes fresh pages from the system
  // for its large buffers (the allocator has handed back what that pass grew), which would otherwise
  // always count against the same one.
  double lookup_ms = 1e300, direct_ms = 1e300, streaming_ms = 1e300;
  const std::function<void()> passes[] = {
      [&] {
        lookup_ms = std::min(lookup_ms, time_ms([&] {
          for (const auto& e : cat.entries) sink = sink + cat.lookup(e.key)->size();
        }));
      },
      [&] {
        direct_ms = std::min(direct_ms, time_ms([&] {
          for (std::size_t i = 0; i < cat.entries.size(); ++i) {
            std::vector<unsigned char> out(sizes[i] + 1);
            std::size_t size = out.size();
            BrotliDecoderDecompress(cat.entries[i].brotli.size(), cat.entries[i].brotli.data(), &size, out.data());
            sink = sink + size;
          }
        }));
      },
      [&] {
        streaming_ms = std::min(streaming_ms, time_ms([&] {
          for (const auto& e : cat.entries) sink = sink + vantrel::inflate_brotli(e.brotli)->size();
        }));
      },
  };
  constexpr int kPasses = 3;
  for (int r = 0; r < kRounds; ++r)
    for (int p = 0; p < kPasses; ++p) passes[(r + p) % kPasses]();

  std::printf("catalogue: %zu entries, %zu bytes compressed, %zu bytes inflated (%.2fx)\n", cat.entries.size(),
              compressed, inflated, compressed ? static_cast<double>(inflated) / compressed : 0.0);
  // The shipped product's catalogue, the figure this build is compared with.
  constexpr std::size_t kShippedEntries = 133, kShippedCompressed = 539864, kShippedInflated = 2104933;
  std::printf("shipped:   %zu entries, %zu bytes compressed, %zu bytes inflated; this build %+lld entries, %+.1f%% compressed\n",
              kShippedEntries, kShippedCompressed, kShippedInflated,
              static_cast<long long>(cat.entries.size()) - static_cast<long long>(kShippedEntries),
              100.0 * (static_cast<double>(compressed) - kShippedCompressed) / kShippedCompressed);
  std::printf("entries whose lookup differs from the direct decode: %zu\n", mismatched);
  std::printf("inflate all via lookup:     %8.3f ms (best of %d, alternating)\n", lookup_ms, kRounds);
  std::printf("decode all direct libbrotli: %8.3f ms (best of %d, alternating)\n", direct_ms, kRounds);
  std::printf("inflate all by 4 KiB streaming: %8.3f ms (best of %d, alternating; for entries without a size)\n",
              streaming_ms, kRounds);
  std::printf("ratio streaming/direct: %.2f\n", direct_ms > 0 ? streaming_ms / direct_ms : 0.0);
  std::printf("ratio lookup/direct: %.2f\n", direct_ms > 0 ? lookup_ms / direct_ms : 0.0);
  return 0;
}
