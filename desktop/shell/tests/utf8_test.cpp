/*
 * Checks that whole two- and four-byte sequences pass validation while malformed input fails, and
 * that lossy conversion leaves valid text unchanged.
 */
#include <gtest/gtest.h>

#include "core/utf8.hpp"

namespace vantrel {
namespace {

TEST(Utf8, Validity) {
  EXPECT_TRUE(is_valid_utf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(is_valid_utf8("\xC3"));
  EXPECT_FALSE(is_valid_utf8("\xF5\x80\x80\x80"));
  EXPECT_FALSE(is_valid_utf8("a\xffz"));
}

TEST(Utf8, LossyReplacesEachInvalidRun) {
  EXPECT_EQ(utf8_lossy("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(utf8_lossy("a\xE2\x82z"), "a\xEF\xBF\xBDz");  // truncated sequence: one replacement
  // Neither byte can start a sequence, so each gets its own replacement.
  EXPECT_EQ(utf8_lossy("\xFF\xFE"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vantrel
