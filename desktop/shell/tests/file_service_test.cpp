/*
 * Runs the text file reads and writes against a real temporary folder, so links, permissions,
 * pipes and size limits behave as the system makes them. Arguments go in as JSON, and what a save
 * did is checked on disk: by the raw bytes, by the kind of entry left at the path, and by the
 * number of entries in the folder, which gives away a leftover temporary file. Reading and writing
 * share one size limit, and tests on both sides of it pin the exact boundary.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <future>

#include <filesystem>
#include <fstream>

#include "core/file_service.hpp"

namespace vantrel {
namespace {
namespace fs = std::filesystem;

class FileService : public ::testing::Test {
 protected:
  // The process id keeps test programs that run at the same time apart. `TearDown` removes the
  // folder after each test, which the tests that count its entries rely on.
  fs::path dir = fs::temp_directory_path() / ("vantrel-fs-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // Leaves `contents` out when none is given, so the same helper serves reads and the write that
  // must be refused for lacking it.
  Json args(const fs::path& p, std::optional<std::string> contents = std::nullopt) {
    Json::Object o{{"path", p.string()}};
    if (contents) o.emplace_back("contents", *contents);
    return Json(std::move(o));
  }
};

TEST_F(FileService, WritesThenReadsTextReplacingTheContent) {
  const fs::path file = dir / "plan.vantrel";
  ASSERT_TRUE(write_text_file(args(file, "{\"name\":\"a long first version\"}\n")));
  // Shorter than the first text, so any rest of the old content would show at the end.
  ASSERT_TRUE(write_text_file(args(file, "{\"name\":\"caf\xC3\xA9\"}\n")));
  EXPECT_EQ(*read_text_file(args(file)).value().as_string(), "{\"name\":\"caf\xC3\xA9\"}\n");
  std::ifstream raw(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(raw), {}), "{\"name\":\"caf\xC3\xA9\"}\n");
}

TEST_F(FileService, ReplacesInvalidUtf8WhenReading) {
  const fs::path file = dir / "latin1.txt";
  // E9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence that never
  // follows, so one U+FFFD (EF BF BD) takes its place.
  std::ofstream(file, std::ios::binary) << "caf\xE9";
  EXPECT_EQ(*read_text_file(args(file)).value().as_string(), "caf\xEF\xBF\xBD");
}

// Files larger than `limit` bytes cannot be written while it lives, as on a nearly full disk.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, so anything else that writes a file meanwhile is bound
  // by it too; keep the object's scope short. The signal is ignored before the limit drops,
  // because its default action ends the process.
  explicit FileSizeLimit(rlim_t limit) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Lowers the soft limit only. A process without privileges cannot raise its hard limit again,
    // so the destructor could not restore a lowered one.
    const rlimit small{limit, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // Undoes the steps in reverse: with the handler restored first, a write past the limit could
  // still raise the signal.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

// Reads the file without the service, so a fault shared by its reader and writer cannot hide.
std::string bytes_of(const fs::path& file) {
  std::ifstream raw(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(raw), {});
}

TEST_F(FileService, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  const fs::path file = dir / "plan.vantrel";
  const std::string old = "{\"name\":\"the old plan\"}\n";
  std::ofstream(file, std::ios::binary) << old;
  // Starts as a success, so the check for failure below can pass only if the write itself reported
  // one.
  Result<Json> written = Json();
  {
    // The text has 65536 bytes against a limit of 4096, so a new file can still be opened and
    // begun before the failure comes. The block ends the limit before the checks run.
    FileSizeLimit full(4096);
    written = write_text_file(args(file, std::string(64 * 1024, 'x')));
  }
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().message.find("plan.vantrel"), std::string::npos) << written.error().message;
  EXPECT_EQ(bytes_of(file), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file was left";
}

TEST_F(FileService, ReplacingKeepsThePermissionsAndWritesThroughALink) {
  const fs::path real = dir / "real.vantrel", link = dir / "link.vantrel";
  std::ofstream(real, std::ios::binary) << "old";
  // Mode 0640 gives others no access. A replacement created with the usual umask of 022 would get
  // 0644 and fail the comparison below.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, link);
  ASSERT_TRUE(write_text_file(args(link, "new")));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(bytes_of(real), "new");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The two entries are the link and the file it names.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileService, WritingThroughADanglingLinkCreatesTheFileItNames) {
  fs::create_directories(dir / "sub");
  // A relative name counts from the link's own folder, not from the working directory:
  // `sub/up.vantrel` holds `../made-up.vantrel` and so names a file directly in `dir`.
  const struct {
    fs::path link, target;
    fs::path named;  // what the link holds
  } cases[] = {
      {dir / "absolute.vantrel", dir / "made-absolute.vantrel", dir / "made-absolute.vantrel"},
      {dir / "relative.vantrel", dir / "sub" / "made-relative.vantrel", "sub/made-relative.vantrel"},
      {dir / "sub" / "up.vantrel", dir / "made-up.vantrel", "../made-up.vantrel"},
  };
  for (const auto& c : cases) {
    fs::create_symlink(c.named, c.link);
    ASSERT_TRUE(write_text_file(args(c.link, "new"))) << c.link;
    EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
    EXPECT_EQ(bytes_of(c.target), "new") << c.target;
  }
  // Two links that name each other are refused, and neither is replaced.
  fs::create_symlink(dir / "loop-b", dir / "loop-a");
  fs::create_symlink(dir / "loop-a", dir / "loop-b");
  const auto looped = write_text_file(args(dir / "loop-a", "x"));
  ASSERT_FALSE(looped);
  EXPECT_NE(looped.error().message.find("loop-a"), std::string::npos) << looped.error().message;
  EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
  EXPECT_TRUE(fs::is_symlink(dir / "loop-b"));
}

TEST_F(FileService, FailuresAreErrorsNamingThePath) {
  const auto missing = read_text_file(args(dir / "missing.vantrel"));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("missing.vantrel"), std::string::npos);
  // A save creates the file but not the folders above it.
  EXPECT_FALSE(write_text_file(args(dir / "no-such-dir" / "x.vantrel", "x")));
  EXPECT_FALSE(write_text_file(args(dir / "x.vantrel")));  // no contents
  EXPECT_FALSE(read_text_file(Json(Json::Object{})));
  EXPECT_FALSE(read_text_file(Json(Json::Object{{"path", ""}})));
}

// The page tells the user what happened from the kind a read error starts with.
TEST_F(FileService, ReadFailuresStartWithTheirKind) {
  const fs::path locked = dir / "locked.vantrel";
  std::ofstream(locked) << "{}";
  fs::permissions(locked, fs::perms::none);
  const fs::path big = dir / "big.vantrel";
  // The comma expression creates the file and then yields its path. The resize extends it without
  // writing 64 MB of data, and the stream, which closes at the end of the statement, has nothing
  // to flush over it.
  fs::resize_file((std::ofstream(big), big), kMaxTextFileBytes + 1);
  const fs::path at_limit = dir / "at-limit.vantrel";
  fs::resize_file((std::ofstream(at_limit), at_limit), kMaxTextFileBytes);

  // One byte over the limit is reported as 64.1 MB; rounded to 64.0, the message would contradict
  // itself.
  const struct {
    fs::path path;
    std::string starts;
  } cases[] = {
      {dir / "missing.vantrel", "not-found: "},
      {dir / "no-such-dir" / "x.vantrel", "not-found: "},
      {dir, "unreadable: Is a directory"},
      {big, "too-large: it is 64.1 MB and files of at most 64 MB are opened"},
  };
  for (const auto& c : cases) {
    const auto read = read_text_file(args(c.path));
    ASSERT_FALSE(read) << c.path;
    EXPECT_EQ(read.error().message.substr(0, c.starts.size()), c.starts) << read.error().message;
  }
  if (::geteuid() != 0) {  // root reads every file
    const auto read = read_text_file(args(locked));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, "unreadable: Permission denied");
  }
  // A file of exactly the limit is still read. Its zero bytes are valid UTF-8, so none is replaced
  // by a longer sequence and the size stays the same.
  const auto whole = read_text_file(args(at_limit));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole.value().as_string()->size(), kMaxTextFileBytes);
}

// A pipe or a device is refused at once; before, a pipe held the reading thread until a writer came.
TEST_F(FileService, ReadsOnlyRegularFiles) {
  const fs::path fifo = dir / "pipe.vantrel", link = dir / "link-to-pipe.vantrel";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, link);
  // The link is judged by what it points to, and `/dev/zero` has no end, so reading it to the end
  // would never finish.
  for (const fs::path& path : {fifo, link, fs::path("/dev/zero")}) {
    // Runs on its own thread so that a blocked open becomes a failure after 5 s instead of a hang.
    // The future's destructor waits for that thread, so a blocked reader must be released before
    // the loop goes on.
    auto read = std::async(std::launch::async, [&] { return read_text_file(args(path)); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      std::ofstream{fifo};  // a writer that closes at once lets the waiting open return
      read.wait();
      ADD_FAILURE() << path << " was still being read after 5 s";
      continue;
    }
    const auto result = read.get();
    ASSERT_FALSE(result) << path;
    EXPECT_EQ(result.error().message, "unreadable: it is not a regular file") << path;
  }
}

TEST_F(FileService, RefusesAFileOverTheLimitWithoutReadingIt) {
  const fs::path huge = dir / "huge.vantrel";
  fs::resize_file((std::ofstream(huge), huge), 50'000'000'000);  // sparse: reading it would take minutes
  const auto read = read_text_file(args(huge));
  ASSERT_FALSE(read);
  // A MB is a million bytes here: 50,000,000,000 bytes give 50000.0.
  EXPECT_EQ(read.error().message, "too-large: it is 50000.0 MB and files of at most 64 MB are opened");
}

// Every file a save writes opens again: the largest text a save takes reads back whole, and one byte
// more is refused before the old file is touched.
TEST_F(FileService, WritesWhatItReadsAndRefusesToWriteBeyondTheLimit) {
  const fs::path file = dir / "plan.vantrel";
  std::string text(kMaxTextFileBytes, 'x');
  ASSERT_TRUE(write_text_file(args(file, text)));
  const auto read = read_text_file(args(file));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read.value().as_string()->size(), kMaxTextFileBytes);

  // The text is now one byte over the limit, while the file on disk still holds the largest text
  // allowed.
  text.push_back('x');
  const auto refused = write_text_file(args(file, text));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "too-large: it is 64.1 MB and files of at most 64 MB are saved");
  // An unchanged size shows that the refusal came before the old file was truncated or replaced.
  EXPECT_EQ(fs::file_size(file), kMaxTextFileBytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file was left";
}

}  // namespace
}  // namespace vantrel
