#pragma once
// The largest text file the shell reads or writes. Reads and writes share it, so every file a save
// produces can be opened again.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// A 100,000-node document with notes and flows takes about 41 MB in the canonical form; beyond this
// a file is refused before anything is read or written: the page could not take such a text
// without stalling for long.
inline constexpr std::uintmax_t kMaxTextFileBytes = 64'000'000;
static_assert(kMaxTextFileBytes % 1'000'000 == 0, "the limit is named in whole megabytes");

constexpr bool within_text_file_limit(std::uintmax_t bytes) { return bytes <= kMaxTextFileBytes; }

// "it is 64.1 MB and files of at most 64 MB are <done>": the size is rounded up to a tenth, so a
// file over the limit never reads as the limit itself.
std::string over_limit_text(std::uintmax_t bytes, std::string_view done);

}  // namespace vantrel
