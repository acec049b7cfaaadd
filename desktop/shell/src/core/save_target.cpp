/*
 * Works on path text alone to set where a save dialog opens, then turns the user's choice into the
 * final path. The file system is consulted only through the caller's exists callback, and only
 * when an extension was added.
 */
#include "core/save_target.hpp"

namespace vantrel {
namespace {

std::string_view base_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A leading dot names a hidden file, not an extension.
bool has_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  // "plan.txt" passes; ".plan" (dot at 0) and "plan." (nothing after the dot) do not.
  return dot != std::string_view::npos && dot > 0 && dot + 1 < name.size();
}

std::string first_extension(const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters)
    for (const std::string& extension : filter.extensions)
      if (!extension.empty()) return extension;
  return {};
}

}  // namespace

void start_save_dialog_at(FileDialogRequest& request, std::string_view path, std::string_view working_dir) {
  // Cleared first, so an empty path leaves neither field set and at most one is set afterwards.
  request.selected_path.reset();
  request.suggested_name.reset();
  if (path.empty()) return;
  if (path.find('/') == std::string_view::npos) {
    request.suggested_name = std::string(path);
    return;
  }
  std::string absolute;
  // "docs/a.txt" under "/home/u" becomes "/home/u/docs/a.txt"; dot segments are not resolved.
  if (!path.starts_with('/')) absolute.append(working_dir).append("/");
  absolute.append(path);
  request.selected_path = std::move(absolute);
}

SaveChoice settle_save_choice(std::string_view chosen, const std::vector<FileFilter>& filters,
                              const std::function<bool(const std::string&)>& exists) {
  const std::string extension = first_extension(filters);
  // Only the last component is tested, so the dot in "/v1.2/plan" does not count as an extension.
  if (extension.empty() || has_extension(base_name(chosen))) return {std::string(chosen), false};
  std::string path = std::string(chosen) + "." + extension;
  const bool ask = exists(path);
  return {std::move(path), ask};
}

ConfirmRequest replace_question(std::string_view path) {
  return {"Replace file", "A file named “" + std::string(base_name(path)) + "” already exists. Do you want to replace it?",
          "_Replace"};
}

}  // namespace vantrel
