#include <gtest/gtest.h>

#include "core/text_file_limit.hpp"

namespace vantrel {
namespace {

TEST(TextFileLimit, TakesTheLimitItselfAndNotOneByteMore) {
  EXPECT_TRUE(within_text_file_limit(0));
  EXPECT_TRUE(within_text_file_limit(kMaxTextFileBytes));
  EXPECT_FALSE(within_text_file_limit(kMaxTextFileBytes + 1));
}

// A size over the limit is rounded up, so the message never names the limit as the file's size.
TEST(TextFileLimit, NamesASizeOverTheLimitAboveTheLimit) {
  const struct {
    std::uintmax_t bytes;
    const char* text;
  } cases[] = {
      {kMaxTextFileBytes + 1, "it is 64.1 MB and files of at most 64 MB are opened"},
      {kMaxTextFileBytes + 61, "it is 64.1 MB and files of at most 64 MB are opened"},
      {kMaxTextFileBytes + 100'000, "it is 64.1 MB and files of at most 64 MB are opened"},
      {kMaxTextFileBytes + 100'001, "it is 64.2 MB and files of at most 64 MB are opened"},
      {kMaxTextFileBytes + 999'999, "it is 65.0 MB and files of at most 64 MB are opened"},
      {20'000'000'000, "it is 20000.0 MB and files of at most 64 MB are opened"},
  };
  for (const auto& c : cases) EXPECT_EQ(over_limit_text(c.bytes, "opened"), c.text) << c.bytes;
}

}  // namespace
}  // namespace vantrel
