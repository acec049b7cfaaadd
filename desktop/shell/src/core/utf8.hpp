#pragma once
// UTF-8 checks for text that crosses into the page: file contents, paths, arguments.
#include <string>
#include <string_view>

namespace vantrel {

// Replaces each maximal invalid UTF-8 subsequence with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace vantrel
