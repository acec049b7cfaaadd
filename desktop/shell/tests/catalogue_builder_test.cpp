#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "test_catalogue.hpp"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

TEST(CatalogueBuilder, ReadsEveryFileBelowTheFolderSortedByUrlPath) {
  const fs::path root = fs::temp_directory_path() / ("vantrel-cat-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "templates/assets");
  std::ofstream(root / "index.html") << "<html></html>";
  std::ofstream(root / "templates/assets/x.json") << "{}";
  std::ofstream(root / "a b.txt") << "t";
  auto files = catalogue::read_folder(root);
  fs::remove_all(root);
  ASSERT_TRUE(files) << files.error().message;
  std::vector<std::string> keys;
  for (const auto& f : files.value()) keys.push_back(f.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"/a b.txt", "/index.html", "/templates/assets/x.json"}));
  EXPECT_FALSE(catalogue::read_folder(root));
}

TEST(CatalogueBuilder, ASymbolicLinkLoopIsAnErrorNamingTheLink) {
  const fs::path root = fs::temp_directory_path() / ("vantrel-cat-loop-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "index.html") << "<html></html>";
  fs::create_symlink("loop", root / "loop");
  auto files = catalogue::read_folder(root);
  fs::remove_all(root);
  ASSERT_FALSE(files);
  EXPECT_NE(files.error().message.find("cannot read " + (root / "loop").string()), std::string::npos)
      << files.error().message;
  EXPECT_NE(files.error().message.find("symbolic links"), std::string::npos) << files.error().message;
}

TEST(CatalogueBuilder, GeneratedSourceCompilesWhateverTheFileNamesHold) {
  // A name's newline would end the key's comment and a trailing backslash would carry it over the
  // data line: the compiler is the judge of what the generated source means.
  std::vector<catalogue::SourceFile> files = {
      testing::file("/index.html", "<html></html>"),
      testing::file("/a\nint broken = ;\n.js", "x"),
      testing::file("/ends-in-backslash\\", "y"),
      testing::file("/trigraph??/ and \"quote\" and \xc3\xa9", "z"),
  };
  auto built = catalogue::build_catalogue(files, 1);
  ASSERT_TRUE(built);
  const fs::path source = fs::temp_directory_path() / ("vantrel-cat-src-" + std::to_string(::getpid()) + ".cpp");
  std::ofstream(source) << catalogue::catalogue_source(built.value());
  const std::string command = std::string(VANTREL_CXX) + " -std=c++20 -fsyntax-only -I" VANTREL_SHELL_SRC " " +
                              source.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) output += buf;
  const int status = ::pclose(pipe);
  fs::remove(source);
  EXPECT_EQ(status, 0) << output;
}

TEST(CatalogueBuilder, GeneratedSourceIsByteIdenticalForTheSameInput) {
  std::vector<catalogue::SourceFile> files = {
      testing::file("/index.html", "<!doctype html><script>console.log(\"boot\")</script>"),
      testing::file("/assets/app-1a2b.js", "export const x = 1;\n"),
      testing::file("/templates/\"q\".json", "{\"a\":1}"),
  };
  auto a = catalogue::build_catalogue(files, 11);
  auto b = catalogue::build_catalogue(files, 11);
  ASSERT_TRUE(a && b);
  const std::string source = catalogue::catalogue_source(a.value());
  EXPECT_EQ(source, catalogue::catalogue_source(b.value()));
  EXPECT_NE(source.find("std::string_view(\"/templates/\\\"q\\\".json\", 19)"), std::string::npos);
  EXPECT_NE(source.find(", 20u},"), std::string::npos) << "the inflated size of the script";
  EXPECT_NE(source.find("'sha256-Qlc5sq10+s1fdgSs8VdAa0rJLjc3uawXwu8m2FD/VH8='"), std::string::npos);
}

TEST(CatalogueBuilder, EntriesAreOneBrotliStreamEachThatInflatesBack) {
  const std::string big(100000, 'x');
  const testing::TestCatalogue cat({testing::file("/index.html", "<p>hi</p>"), testing::file("/big.txt", big),
                                    testing::file("/empty.txt", "")});
  const auto inflated = cat->lookup("/big.txt");
  ASSERT_TRUE(inflated);
  EXPECT_EQ(std::string(inflated->begin(), inflated->end()), big);
  EXPECT_LT(cat->find("/big.txt")->brotli.size(), 1000u);
  const auto empty = cat->lookup("/empty.txt");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(CatalogueBuilder, EntriesAboveTheOneShotCapAreStreamedWithoutARecordedSize) {
  const std::string huge(std::size_t{kMaxOneShotSize} + 1, 'y');
  const testing::TestCatalogue cat({testing::file("/index.html", "<p>hi</p>"), testing::file("/huge.bin", huge)});
  EXPECT_EQ(cat->find("/huge.bin")->inflated_size, kUnknownInflatedSize);
  EXPECT_EQ(cat->find("/index.html")->inflated_size, 9u);
  const auto inflated = cat->lookup("/huge.bin");
  ASSERT_TRUE(inflated);
  EXPECT_EQ(inflated->size(), huge.size());
  EXPECT_EQ(std::string(inflated->begin(), inflated->end()), huge);
}

TEST(CatalogueBuilder, HashesInlineScriptsAndStylesOfThePageShell) {
  const auto hashes = catalogue::inline_hashes(
      "<head><SCRIPT type=\"module\" src=\"/assets/a.js\"></SCRIPT>"
      "<script>console.log(\"boot\")</script><scripts>no</scripts>"
      "<style>body{margin:0}</style><script></script></head>");
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_EQ(hashes[0].kind, ScriptHashKind::Script);
  EXPECT_EQ(hashes[0].source, "'sha256-Qlc5sq10+s1fdgSs8VdAa0rJLjc3uawXwu8m2FD/VH8='");
  EXPECT_EQ(hashes[0].source.size(), 53u);
  EXPECT_EQ(hashes[1].kind, ScriptHashKind::Style);
  EXPECT_EQ(hashes[1].source, "'sha256-IAdwN3biDCQ3brrgp1m8kBEsPQYyqfREKOEfeoREopc='");
  EXPECT_TRUE(catalogue::inline_hashes("<script src=x></script>").empty());
}

}  // namespace
}  // namespace vantrel
