#include <gtest/gtest.h>

#include "core/percent_decode.hpp"

namespace vantrel {
namespace {

TEST(PercentDecode, DecodesAndReplacesInvalidUtf8) {
  const std::pair<std::string, std::string> rows[] = {
      {"/a%20b", "/a b"},
      {"%41%62", "Ab"},
      {"%e2%82%ac", "\xE2\x82\xAC"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},        // raw UTF-8 passes
      {"%zz%4", "%zz%4"},                    // malformed escapes stay
      {"100%", "100%"},
      {"%FF", "\xEF\xBF\xBD"},
      {"%E2%82A", "\xEF\xBF\xBD" "A"},       // truncated sequence: one replacement
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong form
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"a%2Fb", "a/b"},
      {"%00", std::string(1, '\0')},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(percent_decode_lossy(in), out) << in;
}

}  // namespace
}  // namespace vantrel
