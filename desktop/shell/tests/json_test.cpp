/*
 * Tests the JSON parser and writer, mostly by parsing a text and comparing the decoded value or
 * the text written back. Malformed text is refused as a whole, while lone surrogate escapes, and
 * invalid UTF-8 in strings given to the writer, become U+FFFD.
 */
#include <gtest/gtest.h>

#include "core/json.hpp"

namespace vantrel {
namespace {

TEST(Json, RoundTrips) {
  // Each text is already in the writer's own form, without spaces and with exponents like
  // `1e+300`; other valid spellings would not come back byte for byte.
  const char* texts[] = {
      "null", "true", "false", "0", "-1.5", "1e+300", "\"\"", "\"a\\\"b\\\\c\\n\"", "[]", "[1,[2,[3]]]",
      "{}", "{\"cmd\":\"read_credential\",\"args\":{\"name\":\"pellorn-lm-key\"}}", "\"caf\xC3\xA9\"",
  };
  for (const char* text : texts) {
    auto v = Json::parse(text);
    ASSERT_TRUE(v) << text << ": " << v.error().message;
    EXPECT_EQ(v.value().dump(), text);
  }
}

TEST(Json, RejectsMalformedText) {
  // `1e999` is well formed but exceeds the largest double, about 1.8e308, and is refused rather
  // than turned into infinity.
  const char* texts[] = {"", "nul", "[1,]", "{\"a\":1,}", "{a:1}", "01", "1.", "\"abc", "\"a\x01\"",
                         "\"\\x\"", "[1] 2", "\"\\u12\"", "1e999", "\"\xff\""};
  for (const char* text : texts) EXPECT_FALSE(Json::parse(text)) << text;
  // The brackets balance, so only the depth of 200 can be the reason for the refusal.
  EXPECT_FALSE(Json::parse(std::string(200, '[') + std::string(200, ']')));
}

TEST(Json, DecodesEscapesAndSurrogates) {
  // The pair D83D DE00 joins to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is F0 9F 98 80 in
  // UTF-8.
  EXPECT_EQ(*Json::parse("\"\\u00e9\\ud83d\\ude00\\/\"").value().as_string(), "\xC3\xA9\xF0\x9F\x98\x80/");
  EXPECT_EQ(*Json::parse("\"\\ud800x\"").value().as_string(), "\xEF\xBF\xBDx");
  EXPECT_EQ(Json(std::string("a\x01\xE2\x80\xA8")).dump(), "\"a\\u0001\\u2028\"");
}

TEST(Json, ReplacesOnlyLoneSurrogateEscapes) {
  // A null `decoded` marks the row whose value is an array; its content is compared after the
  // loop.
  const std::pair<const char*, const char*> rows[] = {
      {"\"\\udc00\"", "\xEF\xBF\xBD"},                   // a lone low half
      {"\"a\\ud83d\"", "a\xEF\xBF\xBD"},                 // a high half at the end
      {"\"\\ud83d\\u0041\"", "\xEF\xBF\xBD" "A"},        // a high half before another escape
      {"\"\\\\ud800\"", "\\ud800"},                     // an escaped backslash, then text
      {"[\"\\ud83d\\ude00\",\"\\ud800\"]", nullptr},  // a pair stays a pair
  };
  for (const auto& [text, decoded] : rows) {
    auto v = Json::parse(text);
    ASSERT_TRUE(v) << text << ": " << v.error().message;
    if (decoded) {
      EXPECT_EQ(*v.value().as_string(), decoded) << text;
    }
  }
  EXPECT_EQ(Json::parse("[\"\\ud83d\\ude00\",\"\\ud800\"]").value().dump(), "[\"\xF0\x9F\x98\x80\",\"\xEF\xBF\xBD\"]");
}

TEST(Json, WritesWholeNumbersAsIntegersAndInvalidUtf8AsReplacement) {
  // 1e21 is whole too, but large enough to be written with an exponent.
  EXPECT_EQ(Json(Json::Array{Json(3.0), Json(-0.5), Json(1e21), Json(123456789.0)}).dump(), "[3,-0.5,1e+21,123456789]");
  // The literal is split because `b` is a hex digit and would otherwise join the escape before it.
  EXPECT_EQ(Json(std::string("a\xFF" "b")).dump(), "\"a\xEF\xBF\xBD" "b\"");
}

TEST(Json, ErrorsNameTheOffsetButNotTheText) {
  // The stray `x` follows a complete string, so a message that quoted the text around the fault
  // would reveal that string.
  const auto bad = Json::parse("{\"text\":\"s3cret\" x}");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("offset"), std::string::npos) << bad.error().message;
  EXPECT_EQ(bad.error().message.find("s3cret"), std::string::npos) << bad.error().message;
}

TEST(Json, MemberLookupTakesTheLastOfRepeatedKeys) {
  auto v = Json::parse("{\"a\":1,\"a\":2}");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v.value().get("a")->as_number(), 2);
  EXPECT_EQ(v.value().get("b"), nullptr);
  // Looking up a member of something that is no object gives null, just like a missing key.
  EXPECT_EQ(Json(1).get("a"), nullptr);
}

}  // namespace
}  // namespace vantrel
