/*
 * Finds a front-end file by its exact key in a perfect-hash table and inflates its Brotli stream.
 * lookup() goes through find() and then picks a decoder by the recorded size: a single call into a
 * buffer of that size, or a streaming loop for anything larger or unknown. A missing key or a bad
 * stream comes back as nullopt, not as partial output. The catalogue is only read, and each
 * inflation creates its own decoder.
 */
#include "core/asset_catalogue.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace vantrel {

const AssetEntry* AssetCatalogue::find(std::string_view key) const {
  if (entries.empty() || displacements.empty()) return nullptr;
  const auto slot = phf_slot(phf_hash(hash_key, key), displacements, static_cast<std::uint32_t>(entries.size()));
  const AssetEntry& entry = entries[slot];
  // The hash yields a slot for unknown keys as well, so only comparing the stored key tells a hit
  // from a miss.
  return entry.key == key ? &entry : nullptr;
}

std::optional<std::vector<unsigned char>> AssetCatalogue::lookup(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  // kUnknownInflatedSize is UINT32_MAX, above the 16 MiB limit, so entries without a recorded size
  // fall through to streaming.
  if (entry->inflated_size <= kMaxOneShotSize) return inflate_brotli_sized(entry->brotli, entry->inflated_size);
  return inflate_brotli(entry->brotli);
}

namespace {

using DecoderPtr = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;

DecoderPtr make_decoder() {
  return DecoderPtr(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
}

}  // namespace

std::optional<std::vector<unsigned char>> inflate_brotli_sized(std::span<const unsigned char> stream,
                                                               std::size_t size) {
  DecoderPtr decoder = make_decoder();
  if (!decoder) return std::nullopt;
  std::vector<unsigned char> out(size);
  std::size_t avail_in = stream.size();
  const unsigned char* next_in = stream.data();
  std::size_t avail_out = out.size();
  unsigned char* next_out = out.data();
  // The whole stream and the whole buffer in one call: anything but a clean end with both used up
  // (more output than recorded, a short or trailing stream, a decoder error) means a bad entry.
  const auto rc = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || avail_in != 0 || avail_out != 0) return std::nullopt;
  return out;
}

std::optional<std::vector<unsigned char>> inflate_brotli(std::span<const unsigned char> stream) {
  constexpr std::size_t kBufferSize = 4096;
  DecoderPtr decoder = make_decoder();
  if (!decoder) return std::nullopt;

  std::vector<unsigned char> out;
  out.reserve(stream.size());
  std::array<unsigned char, kBufferSize> in_buf{};
  std::array<unsigned char, kBufferSize> out_buf{};
  std::size_t consumed = 0;

  std::size_t avail_in = 0;
  const unsigned char* next_in = in_buf.data();
  for (;;) {
    // Refills only once the decoder has used up in_buf, since copying earlier would overwrite
    // unread input. A 10,000-byte stream goes in as 4096, 4096 and 1808 bytes.
    if (avail_in == 0 && consumed < stream.size()) {
      const std::size_t n = std::min(kBufferSize, stream.size() - consumed);
      std::copy_n(stream.data() + consumed, n, in_buf.data());
      consumed += n;
      avail_in = n;
      next_in = in_buf.data();
    }
    std::size_t avail_out = out_buf.size();
    unsigned char* next_out = out_buf.data();
    const auto rc = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    // Appended before looking at the result, because the call that reports success can also
    // deliver the last bytes.
    out.insert(out.end(), out_buf.data(), next_out);
    switch (rc) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Trailing bytes after the stream's end mean the entry is not one clean stream.
        if (avail_in != 0 || consumed != stream.size()) return std::nullopt;
        return out;
      // out_buf has been emptied into `out`, so the next pass offers it whole again and continues
      // with the input still unread.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (consumed == stream.size()) return std::nullopt;  // truncated
        break;
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return std::nullopt;
    }
  }
}

}  // namespace vantrel
