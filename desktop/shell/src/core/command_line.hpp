#pragma once
#include <optional>
#include <span>
#include <string>

namespace vantrel {

inline constexpr std::string_view kDocumentExtension = ".vantrel";

// The first argument after the program's own path that is valid UTF-8 and ends with
// ".vantrel" (case-sensitive), exactly as given.
std::optional<std::string> find_document_argument(std::span<const std::string> args);

}  // namespace vantrel
