#pragma once
#include <span>
#include <string_view>

namespace vantrel {

// The type a byte signature identifies, or empty when there is none (plain text included).
std::string_view sniff_content_type(std::span<const unsigned char> bytes);

// The type for a request path's extension; "text/html" when unknown or absent.
std::string_view content_type_for_extension(std::string_view path);

// ".svg" directly, else the signature, else the extension.
std::string_view content_type_for(std::string_view path, std::span<const unsigned char> bytes);

}  // namespace vantrel
