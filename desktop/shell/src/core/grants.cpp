/*
 * Decides whether a page may run a named operation, refusing whatever it finds no grant for.
 * check_call lets the application's own commands through first, then requires a local page, a
 * grant with that exact name, a matching window label and an argument that passes check_scope.
 * Path arguments must both fall in a numbered scope and be among the user's approved paths, while
 * URL arguments are matched against the link service's patterns. Labels, paths and URLs all go
 * through glob_match, and the functions keep no state between calls.
 */
#include "core/grants.hpp"

#include <array>

#include "core/commands.hpp"
#include "core/link_service.hpp"

namespace vantrel {
namespace {

using enum ScopeKind;

// Names are compared exactly and an operation without a row is refused, so a new page operation
// needs a row here. The first row with a name decides, so a second row for it would have no
// effect. The last number counts only for Path rows: None returns before it is read, and Url
// returns from its own branch.
constexpr std::array kGrants = std::to_array<Grant>({
    // Events
    {"event.listen", None, 0}, {"event.unlisten", None, 0}, {"event.emit", None, 0}, {"event.emit_to", None, 0},
    // Application information
    {"app.name", None, 0}, {"app.version", None, 0}, {"app.identifier", None, 0}, {"app.shell_version", None, 0},
    {"app.bundle_type", None, 0}, {"app.supports_multiple_windows", None, 0}, {"app.register_listener", None, 0},
    {"app.remove_listener", None, 0},
    // Window: the title, read-only queries and the shell's own maximise toggle
    {"window.set_title", None, 0}, {"window.title", None, 0}, {"window.theme", None, 0},
    {"window.inner_size", None, 0}, {"window.outer_size", None, 0}, {"window.inner_position", None, 0},
    {"window.outer_position", None, 0}, {"window.scale_factor", None, 0}, {"window.current_monitor", None, 0},
    {"window.primary_monitor", None, 0}, {"window.available_monitors", None, 0},
    {"window.monitor_from_point", None, 0}, {"window.cursor_position", None, 0}, {"window.all_windows", None, 0},
    {"window.activity_name", None, 0}, {"window.scene_identifier", None, 0}, {"window.is_always_on_top", None, 0},
    {"window.is_closable", None, 0}, {"window.is_decorated", None, 0}, {"window.is_enabled", None, 0},
    {"window.is_focused", None, 0}, {"window.is_fullscreen", None, 0}, {"window.is_maximizable", None, 0},
    {"window.is_maximized", None, 0}, {"window.is_minimizable", None, 0}, {"window.is_minimized", None, 0},
    {"window.is_resizable", None, 0}, {"window.is_visible", None, 0}, {"window.internal_toggle_maximize", None, 0},
    // Web view
    {"webview.all_webviews", None, 0}, {"webview.position", None, 0}, {"webview.size", None, 0},
    {"webview.internal_toggle_devtools", None, 0},
    // Menu: the whole service
    {"menu.new", None, 0}, {"menu.default", None, 0}, {"menu.items", None, 0}, {"menu.get", None, 0},
    {"menu.append", None, 0}, {"menu.prepend", None, 0}, {"menu.insert", None, 0}, {"menu.remove", None, 0},
    {"menu.remove_at", None, 0}, {"menu.popup", None, 0}, {"menu.set_as_app_menu", None, 0},
    {"menu.set_as_window_menu", None, 0}, {"menu.set_as_help_menu", None, 0}, {"menu.set_as_windows_menu", None, 0},
    {"menu.text", None, 0}, {"menu.set_text", None, 0}, {"menu.is_enabled", None, 0}, {"menu.set_enabled", None, 0},
    {"menu.is_checked", None, 0}, {"menu.set_checked", None, 0}, {"menu.set_accelerator", None, 0},
    {"menu.set_icon", None, 0},
    // Tray
    {"tray.new", None, 0}, {"tray.get_by_id", None, 0}, {"tray.remove_by_id", None, 0}, {"tray.set_icon", None, 0},
    {"tray.set_icon_as_template", None, 0}, {"tray.set_menu", None, 0}, {"tray.set_title", None, 0},
    {"tray.set_tooltip", None, 0}, {"tray.set_visible", None, 0}, {"tray.set_temp_dir_path", None, 0},
    {"tray.set_show_menu_on_left_click", None, 0},
    // Image
    {"image.new", None, 0}, {"image.from_bytes", None, 0}, {"image.from_path", None, 0}, {"image.rgba", None, 0},
    {"image.size", None, 0},
    // Path
    {"path.resolve", None, 0}, {"path.resolve_directory", None, 0}, {"path.join", None, 0},
    {"path.normalize", None, 0}, {"path.basename", None, 0}, {"path.dirname", None, 0}, {"path.extname", None, 0},
    {"path.is_absolute", None, 0},
    // Resources
    {"resources.close", None, 0},
    // Dialog
    {"dialog.open", None, 0}, {"dialog.save", None, 0}, {"dialog.message", None, 0},
    // File system: text files through the numbered scopes; the rest only under the service-wide
    // scope, which allows no path
    {"fs.read_text_file", Path, 1}, {"fs.write_text_file", Path, 2}, {"fs.exists", Path, 0}, {"fs.mkdir", Path, 0},
    {"fs.read_dir", Path, 0}, {"fs.read_file", Path, 0}, {"fs.read_text_file_lines", Path, 0},
    {"fs.read_text_file_lines_next", Path, 0},
    // Link service
    {"link.open_url", Url, 0}, {"link.reveal_item_in_dir", Path, 0},
});

constexpr std::array<std::string_view, 2> kWindowPatterns = {"*", "main"};
// glob_match treats two stars like one, so this matches every path text; for the numbered scopes
// it is the approved-path test that narrows the choice.
constexpr std::array<std::string_view, 1> kNumberedScopeAllow = {"**"};

// A name without a dot comes back whole, because substr takes npos as "to the end";
// "link.open_url" gives "link".
std::string_view service_of(std::string_view operation) { return operation.substr(0, operation.find('.')); }

bool any_match(std::span<const std::string_view> patterns, std::string_view text) {
  for (std::string_view p : patterns)
    if (glob_match(p, text)) return true;
  return false;
}

// Ok when the one argument the grant cares about passes. For {"fs.read_text_file", Path, 1} the
// "path" text must match "**" and be approved; for {"fs.exists", Path, 0} the scope test fails
// whatever the path, so approval cannot help.
Status check_scope(const Grant& grant, const Json& args, const ApprovedPaths& approved) {
  if (grant.scope == None) return Ok{};
  const char* key = grant.scope == Path ? "path" : "url";
  const Json* value = args.get(key);
  if (value == nullptr || value->as_string() == nullptr) return Error{std::string("a ") + key + " is required"};
  const std::string& text = *value->as_string();
  if (grant.scope == Url) {
    // The link service's service-wide URL patterns.
    if (service_of(grant.operation) == "link" && any_match(kLinkUrlPatterns, text)) return Ok{};
    return Error{"not allowed for this URL"};
  }
  // Paths: the numbered scopes allow "**"; the service-wide file-system scope allows none.
  const bool in_scope = grant.command_scope != 0 && any_match(kNumberedScopeAllow, text);
  if (!in_scope || !approved.contains(text)) return Error{"not allowed for this path"};
  return Ok{};
}

}  // namespace

std::span<const Grant> front_end_grants() { return kGrants; }

bool is_app_command(std::string_view name) {
  return name == kFrontendReady || name == kReadCredential || name == kStoreCredential;
}

// A star first matches nothing and grows by one character at each later mismatch. With "*ab" on
// "aab", the first "a" matches, "b" fails against the second "a", so the star takes one character
// and "ab" then matches the rest. The comparison is case-sensitive.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative wildcard match with backtracking to the last star.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up here, so only trailing stars may be left over, as they can match nothing:
  // "tel:*" matches "tel:".
  return p == pattern.size();
}

Status check_call(const PageCall& call, std::span<const Grant> grants, const ApprovedPaths& approved) {
  if (is_app_command(call.operation)) return Ok{};
  const std::string refused = "not allowed: " + std::string(call.operation);
  // Comes after the test for the application's own commands, which therefore do not depend on the
  // page being local.
  if (!call.local_page) return Error{refused};
  for (const Grant& grant : grants) {
    if (grant.operation != call.operation) continue;
    if (!any_match(kWindowPatterns, call.window_label)) return Error{refused};
    const Status scoped = check_scope(grant, call.args, approved);
    // A refused path reads, for example, "not allowed: fs.exists (not allowed for this path)".
    if (!scoped) return Error{refused + " (" + scoped.error().message + ")"};
    return Ok{};
  }
  return Error{refused};
}

}  // namespace vantrel
