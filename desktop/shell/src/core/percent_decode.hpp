#pragma once
#include <string>
#include <string_view>

namespace vantrel {

// Decodes %XX escapes to bytes (malformed escapes stay as they are), then reads the bytes as
// UTF-8, replacing every invalid sequence with U+FFFD.
std::string percent_decode_lossy(std::string_view text);

}  // namespace vantrel
