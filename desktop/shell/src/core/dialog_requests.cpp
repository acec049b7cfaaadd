/*
 * Turns a call's JSON arguments into plain request structs for the native dialogs. Wrongly typed
 * fields don't fail the call: they fall back to a default or are dropped.
 */
#include "core/dialog_requests.hpp"

namespace vantrel {
namespace {

std::string text_arg(const Json& args, std::string_view key, std::string fallback = {}) {
  const Json* v = args.get(key);
  return v && v->as_string() ? *v->as_string() : fallback;
}

std::vector<FileFilter> filters_arg(const Json& args) {
  std::vector<FileFilter> out;
  const Json* filters = args.get("filters");
  if (filters == nullptr || filters->as_array() == nullptr) return out;
  for (const Json& f : *filters->as_array()) {
    const Json* exts = f.get("extensions");
    // A filter without an extensions array is dropped whole, but single bad entries only shrink
    // it: ["png", 5] leaves "png".
    if (exts == nullptr || exts->as_array() == nullptr) continue;
    FileFilter filter{text_arg(f, "name"), {}};
    for (const Json& e : *exts->as_array())
      if (e.as_string()) filter.extensions.push_back(*e.as_string());
    out.push_back(std::move(filter));
  }
  return out;
}

}  // namespace

FileDialogRequest file_dialog_request(FileDialogKind kind, const Json& args) {
  FileDialogRequest request{kind, text_arg(args, "title", kind == FileDialogKind::Open ? "Open" : "Save"),
                            filters_arg(args), std::nullopt, std::nullopt};
  std::string default_path = text_arg(args, "defaultPath");
  if (default_path.empty()) return request;
  // For a save, "plan.txt" becomes the suggested name and "/tmp/plan.txt" the selected path. An
  // open dialog takes either as the selected path.
  if (kind == FileDialogKind::Save && !default_path.starts_with('/'))
    request.suggested_name = std::move(default_path);
  else
    request.selected_path = std::move(default_path);
  return request;
}

MessageRequest message_request(const Json& args) {
  const std::string kind = text_arg(args, "kind", "info");
  // An unknown kind, say "fatal", is shown as Info.
  return {text_arg(args, "title", "vantrel"), text_arg(args, "message"),
          kind == "error" ? MessageKind::Error : kind == "warning" ? MessageKind::Warning : MessageKind::Info};
}

}  // namespace vantrel
