#include "core/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vantrel {
namespace {

Error io_error(const std::string& path, int error) {
  return Error{"cannot write " + path + ": " + std::strerror(error)};
}

// The file a path names, through any symbolic links, also when the last link names a file that does not
// exist yet: that file is created, as a write through the link would create it. A path that names
// nothing is itself the target; a chain of links longer than the system follows is an error.
Result<std::string> resolved(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    char real[PATH_MAX];
    if (::realpath(current.c_str(), real)) return std::string(real);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n < 0) return current;
    const std::string_view link(target, static_cast<std::size_t>(n));
    const auto slash = current.rfind('/');
    current = link.front() == '/' || slash == std::string::npos ? std::string(link)
                                                                : current.substr(0, slash + 1) + std::string(link);
  }
  return io_error(path, ELOOP);
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Error{std::strerror(n < 0 ? errno : ENOSPC)};
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Ok{};
}

}  // namespace

Status replace_file(const std::string& path, std::string_view bytes) {
  const auto resolved_target = resolved(path);
  if (!resolved_target) return resolved_target.error();
  const std::string& target = resolved_target.value();
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // 0666 under the umask, as a newly created file would get.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return io_error(path, errno);
  }
  if (fd < 0) return io_error(path, EEXIST);

  struct stat existing{};
  Status written = Ok{};
  if (::stat(target.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0)
    written = Error{std::strerror(errno)};
  if (written) written = write_all(fd, bytes);
  if (written && ::fsync(fd) != 0) written = Error{std::strerror(errno)};
  if (::close(fd) != 0 && written) written = Error{std::strerror(errno)};
  if (written && ::rename(temp.c_str(), target.c_str()) != 0) written = Error{std::strerror(errno)};
  if (!written) {
    ::unlink(temp.c_str());
    return Error{"cannot write " + path + ": " + written.error().message};
  }
  return Ok{};
}

}  // namespace vantrel
