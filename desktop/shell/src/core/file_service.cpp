#include "core/file_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/replace_file.hpp"
#include "core/utf8.hpp"

namespace vantrel {
namespace {

Result<std::string> path_arg(const Json& args) {
  const Json* path = args.get("path");
  if (path == nullptr || path->as_string() == nullptr || path->as_string()->empty())
    return Error{"a file path is required"};
  return *path->as_string();
}

// Read failures start with their kind, so the page can say what happened.
Error read_error(const std::string& path, int code = errno) {
  if (code == ENOENT || code == ENOTDIR) return Error{std::string(kNotFound) + ": " + path + " doesn't exist"};
  return Error{std::string(kUnreadable) + ": " + std::strerror(code)};
}

Error too_large(std::uintmax_t bytes, std::string_view done) {
  return Error{std::string(kTooLarge) + ": " + over_limit_text(bytes, done)};
}

// Closes the file it holds when the read ends, whichever way.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

// Only regular files are read: a pipe would hold the reading thread until some writer came, and a
// device may never end. Opening without blocking and judging the opened file leaves no moment in which
// the path could be swapped for one.
Result<Json> read_text_file(const Json& args) {
  auto path = path_arg(args);
  if (!path) return path.error();
  const int fd = ::open(path.value().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return read_error(path.value());
  const OpenFile file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return read_error(path.value());
  if (S_ISDIR(st.st_mode)) return read_error(path.value(), EISDIR);
  if (!S_ISREG(st.st_mode)) return Error{std::string(kUnreadable) + ": it is not a regular file"};
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (!within_text_file_limit(size)) return too_large(size, "opened");
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  // Reads on past the measured size, but never past the limit: a file that grew meanwhile is refused too.
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return read_error(path.value());
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (!within_text_file_limit(bytes.size())) return too_large(bytes.size(), "opened");
  }
  return Json(utf8_lossy(bytes));
}

Result<Json> write_text_file(const Json& args) {
  auto path = path_arg(args);
  if (!path) return path.error();
  const Json* contents = args.get("contents");
  if (contents == nullptr || contents->as_string() == nullptr) return Error{"the contents must be text"};
  if (!within_text_file_limit(contents->as_string()->size())) return too_large(contents->as_string()->size(), "saved");
  if (const Status written = replace_file(path.value(), *contents->as_string()); !written) return written.error();
  return Json();
}

}  // namespace vantrel
