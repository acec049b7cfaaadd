/*
 * Picks a MIME type for a path and its bytes. A path ending in ".svg" decides at once; otherwise
 * the leading bytes are matched against binary signatures, then against HTML tags, and the
 * extension counts only when neither matches. The results are views of string literals, so they
 * stay valid after the path and the bytes are gone.
 */
#include "core/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vantrel {
namespace {

bool starts_with(std::span<const unsigned char> b, std::string_view sig, std::size_t at = 0) {
  // Input too short for the signature is no match; this also keeps the comparison below inside the
  // buffer.
  if (b.size() < at + sig.size()) return false;
  // Where char is signed, a signature byte such as \x89 is negative and would never equal the
  // unsigned 0x89 without the cast.
  return std::equal(sig.begin(), sig.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char s, unsigned char c) { return static_cast<unsigned char>(s) == c; });
}

// Tags whose opening marks a document as HTML, followed by a space or ">".
bool looks_like_html(std::span<const unsigned char> b) {
  std::size_t i = 0;
  while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\n' || b[i] == '\r' || b[i] == '\f')) ++i;
  static constexpr std::array<std::string_view, 17> kTags = {
      "<!doctype html", "<html", "<head", "<script", "<iframe", "<h1", "<div", "<font", "<table",
      "<a", "<style", "<title", "<b", "<body", "<br", "<p", "<!--"};
  for (std::string_view tag : kTags) {
    // The extra 1 is for the byte after the tag, read below; input that ends right after "<html"
    // therefore doesn't match.
    if (b.size() < i + tag.size() + 1) continue;
    bool match = true;
    for (std::size_t k = 0; k < tag.size() && match; ++k)
      match = std::tolower(b[i + k]) == static_cast<unsigned char>(tag[k]);
    // The closing byte keeps short tags from matching longer names: "<pre>" begins with "<p", but
    // the next byte is "r", so it isn't taken for a paragraph.
    const unsigned char end = b[i + tag.size()];
    if (match && (end == ' ' || end == '>')) return true;
  }
  return false;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view sniff_content_type(std::span<const unsigned char> b) {
  using namespace std::string_view_literals;
  if (starts_with(b, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (starts_with(b, "\xff\xd8\xff"sv)) return "image/jpeg";
  if (starts_with(b, "GIF87a"sv) || starts_with(b, "GIF89a"sv)) return "image/gif";
  // Bytes 4 to 7 hold the RIFF size, which varies, so they are skipped.
  if (starts_with(b, "RIFF"sv) && starts_with(b, "WEBP"sv, 8)) return "image/webp";
  // The sv suffix keeps the zero bytes. Read as a C string, this signature would have length 0 and
  // match every input.
  if (starts_with(b, "\x00\x00\x01\x00"sv)) return "image/vnd.microsoft.icon";
  if (starts_with(b, "wOF2"sv)) return "font/woff2";
  if (starts_with(b, "wOFF"sv)) return "font/woff";
  if (starts_with(b, "\x00\x01\x00\x00\x00"sv)) return "font/ttf";
  if (starts_with(b, "OTTO"sv)) return "font/otf";
  if (starts_with(b, "%PDF-"sv)) return "application/pdf";
  // The literal is split because "\x00a" would be read as a single hex escape.
  if (starts_with(b, "\x00" "asm"sv)) return "application/wasm";
  if (starts_with(b, "\x1f\x8b"sv)) return "application/gzip";
  if (starts_with(b, "PK\x03\x04"sv)) return "application/zip";
  if (starts_with(b, "ftyp"sv, 4)) return "video/mp4";
  if (looks_like_html(b)) return "text/html";
  return {};
}

std::string_view content_type_for_extension(std::string_view path) {
  // Only the last segment is searched for a dot, so "v1.2/readme" has no extension and yields
  // "text/html".
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  const std::string ext = lower(name.substr(dot + 1));
  struct Row {
    std::string_view ext, type;
  };
  static constexpr std::array<Row, 16> kTable = {{
      {"css", "text/css"},         {"less", "text/css"},
      {"sass", "text/css"},        {"styl", "text/css"},
      {"csv", "text/csv"},         {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},   {"mjs", "text/javascript"},
      {"json", "application/json"}, {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},        {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},    {"txt", "text/plain"},
      {"bin", "application/octet-stream"},
  }};
  for (const Row& row : kTable)
    if (row.ext == ext) return row.type;
  return "text/html";
}

std::string_view content_type_for(std::string_view path, std::span<const unsigned char> bytes) {
  // This comes before sniffing because an SVG that opens with "<!-- " would be taken for HTML. The
  // test is case-sensitive: "A.SVG" is sniffed first and gets its type from the table only if no
  // signature matches.
  if (path.ends_with(".svg")) return "image/svg+xml";
  const std::string_view sniffed = sniff_content_type(bytes);
  return sniffed.empty() ? content_type_for_extension(path) : sniffed;
}

}  // namespace vantrel
