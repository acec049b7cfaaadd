#pragma once
// Text files at paths the grants let through: {path} → text, {path, contents} → null.
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"
#include "core/text_file_limit.hpp"

namespace vantrel {

inline constexpr std::string_view kReadTextFile = "fs.read_text_file";
inline constexpr std::string_view kWriteTextFile = "fs.write_text_file";

// The kinds a read error's message starts with ("not-found: …").
inline constexpr std::string_view kNotFound = "not-found";
inline constexpr std::string_view kTooLarge = "too-large";
inline constexpr std::string_view kUnreadable = "unreadable";

// Reads regular files only (a pipe or a device is "unreadable"). Invalid UTF-8 is replaced, so the page
// always receives text. Blocks on the disk: run it off the window's thread.
Result<Json> read_text_file(const Json& args);

// Replaces the file's content; a write that fails, or is refused for its size ("too-large: …"),
// leaves the old file whole.
Result<Json> write_text_file(const Json& args);

}  // namespace vantrel
