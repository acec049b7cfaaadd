#include "core/file_service.hpp"

#include <cerrno>
#include <cstring>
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

Error io_error(const char* what, const std::string& path) {
  return Error{std::string("cannot ") + what + " " + path + ": " + std::strerror(errno)};
}

}  // namespace

Result<Json> read_text_file(const Json& args) {
  auto path = path_arg(args);
  if (!path) return path.error();
  errno = 0;
  std::ifstream in(path.value(), std::ios::binary);
  if (!in) return io_error("read", path.value());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return io_error("read", path.value());
  return Json(utf8_lossy(bytes));
}

Result<Json> write_text_file(const Json& args) {
  auto path = path_arg(args);
  if (!path) return path.error();
  const Json* contents = args.get("contents");
  if (contents == nullptr || contents->as_string() == nullptr) return Error{"the contents must be text"};
  if (const Status written = replace_file(path.value(), *contents->as_string()); !written) return written.error();
  return Json();
}

}  // namespace vantrel
