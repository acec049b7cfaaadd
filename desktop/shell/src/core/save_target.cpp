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
  return dot != std::string_view::npos && dot > 0 && dot + 1 < name.size();
}

std::string first_extension(const Json& args) {
  const Json* filters = args.get("filters");
  if (filters == nullptr || filters->as_array() == nullptr) return {};
  for (const Json& filter : *filters->as_array()) {
    const Json* exts = filter.get("extensions");
    if (exts == nullptr || exts->as_array() == nullptr) continue;
    for (const Json& ext : *exts->as_array())
      if (ext.as_string() && !ext.as_string()->empty()) return *ext.as_string();
  }
  return {};
}

}  // namespace

SaveDialogStart save_dialog_start(std::string_view default_path, std::string_view working_dir) {
  const auto slash = default_path.rfind('/');
  if (slash == std::string_view::npos) return {{}, std::string(default_path)};
  std::string folder;
  if (!default_path.starts_with('/')) folder.append(working_dir).append("/");
  folder.append(default_path.substr(0, slash));
  if (folder.empty()) folder.push_back('/');  // the root itself
  return {std::move(folder), std::string(default_path.substr(slash + 1))};
}

SaveChoice settle_save_choice(std::string_view chosen, const Json& dialog_args,
                              const std::function<bool(const std::string&)>& exists) {
  const std::string extension = first_extension(dialog_args);
  if (extension.empty() || has_extension(base_name(chosen))) return {std::string(chosen), false};
  std::string path = std::string(chosen) + "." + extension;
  const bool ask = exists(path);
  return {std::move(path), ask};
}

std::string replace_question(std::string_view path) {
  return "A file named “" + std::string(base_name(path)) + "” already exists. Do you want to replace it?";
}

}  // namespace vantrel
