#pragma once
// Replacing a file's content so that a failure part-way (a full disk, a removed folder) leaves
// the old file whole: the bytes go to a temporary file in the same folder, are flushed to disk,
// and only then renamed over the target.
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace vantrel {

// The target keeps its permissions; a symbolic link is followed, so the file it names is replaced, or
// created when the link dangles.
// On failure the temporary file is removed and the error names the path.
Status replace_file(const std::string& path, std::string_view bytes);

}  // namespace vantrel
