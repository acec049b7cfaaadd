#include "core/file_service.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

Result<std::uintmax_t> text_file_size(const std::string& path) {
  std::error_code failed;
  const auto status = std::filesystem::status(path, failed);
  if (failed) return read_error(path, failed.value());
  if (std::filesystem::is_directory(status)) return read_error(path, EISDIR);
  const auto size = std::filesystem::file_size(path, failed);
  // Devices and pipes have no size; they are read up to the limit like any file.
  return failed ? std::uintmax_t{0} : size;
}

}  // namespace

Result<Json> read_text_file(const Json& args) {
  auto path = path_arg(args);
  if (!path) return path.error();
  const auto size = text_file_size(path.value());
  if (!size) return size.error();
  if (!within_text_file_limit(size.value())) return too_large(size.value(), "opened");
  errno = 0;
  std::ifstream in(path.value(), std::ios::binary);
  if (!in) return read_error(path.value());
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size.value()));
  // Reads on past the measured size, but never past the limit: a file that grew meanwhile is refused too.
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (!within_text_file_limit(bytes.size())) return too_large(bytes.size(), "opened");
  }
  if (in.bad()) return read_error(path.value());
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
