/*
 * Words the size part of a refusal message, in decimal megabytes.
 */
#include "core/text_file_limit.hpp"

namespace vantrel {

std::string over_limit_text(std::uintmax_t bytes, std::string_view done) {
  // 64,000,001 bytes give 640 + 1 = 641 tenths, printed as 64.1.
  const std::uintmax_t tenths = bytes / 100'000 + (bytes % 100'000 != 0);
  return "it is " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB and files of at most " +
         std::to_string(kMaxTextFileBytes / 1'000'000) + " MB are " + std::string(done);
}

}  // namespace vantrel
