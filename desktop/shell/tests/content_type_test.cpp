/*
 * Checks how a content type is picked from a path's extension, from the first bytes of the data,
 * and from both together. In the combined choice the bytes go first and the extension decides when
 * they match no signature, while an svg path keeps its type whatever the bytes are.
 */
#include <gtest/gtest.h>

#include "core/content_type.hpp"

namespace vantrel {
namespace {

// The span only borrows the characters, so the string behind it must live until the call that uses
// the span returns.
std::span<const unsigned char> bytes(std::string_view s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(ContentType, ExtensionTable) {
  // Case is ignored and only the last extension counts, so `x/a.tar.js` is a script. A dot in a
  // folder name is no extension: `dir.d/file` gets `text/html`, the fallback for names the table
  // does not know.
  const std::pair<const char*, const char*> rows[] = {
      {"a.css", "text/css"},          {"a.less", "text/css"},        {"a.sass", "text/css"},
      {"a.styl", "text/css"},         {"a.csv", "text/csv"},         {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"}, {"a.js", "text/javascript"}, {"a.mjs", "text/javascript"},
      {"a.json", "application/json"}, {"a.jsonld", "application/ld+json"}, {"a.mp4", "video/mp4"},
      {"a.rtf", "application/rtf"},   {"a.svg", "image/svg+xml"},    {"a.txt", "text/plain"},
      {"a.bin", "application/octet-stream"}, {"a.wasm", "text/html"}, {"README", "text/html"},
      {"dir.d/file", "text/html"},    {"a.JSON", "application/json"}, {"x/a.tar.js", "text/javascript"},
  };
  for (const auto& [path, type] : rows) EXPECT_EQ(content_type_for_extension(path), type) << path;
}

TEST(ContentType, SignatureBeforeExtensionExceptForSvg) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR";
  EXPECT_EQ(content_type_for("a.json", bytes(png)), "image/png");
  EXPECT_EQ(content_type_for("a.js", bytes("  \n<!DOCTYPE html><html>")), "text/html");
  EXPECT_EQ(content_type_for("a.svg", bytes("<html><body>")), "image/svg+xml");
  // The tag has to open the data, apart from leading white space as in the doctype case above;
  // inside a script's string it is no signature.
  EXPECT_EQ(content_type_for("a.js", bytes("export const a = '<html>';")), "text/javascript");
  EXPECT_EQ(content_type_for("a.json", bytes("{\"a\":1}")), "application/json");
}

TEST(ContentType, Signatures) {
  // Rows with zero bytes give their length, as a plain literal would stop at the first zero: the
  // RIFF row would shrink from 16 bytes to 4. An empty type means that no signature matched.
  const std::pair<std::string, const char*> rows[] = {
      {std::string("\x89PNG\r\n\x1a\n", 8), "image/png"},
      {"\xff\xd8\xff\xe0", "image/jpeg"},
      {"GIF89a..", "image/gif"},
      {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"},
      {std::string("\x00\x00\x01\x00\x01\x00", 6), "image/vnd.microsoft.icon"},
      {"wOF2....", "font/woff2"},
      {"%PDF-1.7", "application/pdf"},
      {"<html lang=en>", "text/html"},
      {"<!-- c -->", "text/html"},
      {"<p>x</p>", "text/html"},
      {"<abbr>x</abbr>", ""},
      {"<?xml version=\"1.0\"?>", ""},
      {"plain text", ""},
      {"", ""},
  };
  for (const auto& [data, type] : rows) EXPECT_EQ(sniff_content_type(bytes(data)), type) << data;
}

}  // namespace
}  // namespace vantrel
