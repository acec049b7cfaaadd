#pragma once
// Text files at paths the grants let through: {path} → text, {path, contents} → null.
#include "core/json.hpp"
#include "core/result.hpp"

namespace vantrel {

inline constexpr std::string_view kReadTextFile = "fs.read_text_file";
inline constexpr std::string_view kWriteTextFile = "fs.write_text_file";

// Invalid UTF-8 is replaced, so the page always receives text.
Result<Json> read_text_file(const Json& args);

// Replaces the file's content; a write that fails leaves the old file whole.
Result<Json> write_text_file(const Json& args);

}  // namespace vantrel
