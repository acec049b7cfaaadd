/*
 * Scans the arguments in order and stops at the first document path, so later ones are ignored.
 */
#include "core/command_line.hpp"

#include "core/utf8.hpp"

namespace vantrel {

std::optional<std::string> find_document_argument(std::span<const std::string> args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (is_valid_utf8(arg) && arg.ends_with(kDocumentExtension)) return arg;
  }
  return std::nullopt;
}

}  // namespace vantrel
