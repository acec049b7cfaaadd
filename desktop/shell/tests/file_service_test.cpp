#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/file_service.hpp"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

class FileService : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("vantrel-fs-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  Json args(const fs::path& p, std::optional<std::string> contents = std::nullopt) {
    Json::Object o{{"path", p.string()}};
    if (contents) o.emplace_back("contents", *contents);
    return Json(std::move(o));
  }
};

TEST_F(FileService, WritesThenReadsTextReplacingTheContent) {
  const fs::path file = dir / "plan.vantrel";
  ASSERT_TRUE(write_text_file(args(file, "{\"name\":\"a long first version\"}\n")));
  ASSERT_TRUE(write_text_file(args(file, "{\"name\":\"caf\xC3\xA9\"}\n")));
  EXPECT_EQ(*read_text_file(args(file)).value().as_string(), "{\"name\":\"caf\xC3\xA9\"}\n");
  std::ifstream raw(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(raw), {}), "{\"name\":\"caf\xC3\xA9\"}\n");
}

TEST_F(FileService, ReplacesInvalidUtf8WhenReading) {
  const fs::path file = dir / "latin1.txt";
  std::ofstream(file, std::ios::binary) << "caf\xE9";
  EXPECT_EQ(*read_text_file(args(file)).value().as_string(), "caf\xEF\xBF\xBD");
}

TEST_F(FileService, FailuresAreErrorsNamingThePath) {
  const auto missing = read_text_file(args(dir / "missing.vantrel"));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("missing.vantrel"), std::string::npos);
  EXPECT_FALSE(write_text_file(args(dir / "no-such-dir" / "x.vantrel", "x")));
  EXPECT_FALSE(write_text_file(args(dir / "x.vantrel")));  // no contents
  EXPECT_FALSE(read_text_file(Json(Json::Object{})));
  EXPECT_FALSE(read_text_file(Json(Json::Object{{"path", ""}})));
}

}  // namespace
}  // namespace vantrel
