#pragma once
// Which shell-service operations the window's pages may call, checked before each call runs.
#include <span>
#include <string_view>

#include "core/approved_paths.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace vantrel {

// How an operation's argument is checked against the scopes it is granted.
enum class ScopeKind { None, Path, Url };

struct Grant {
  std::string_view operation;
  ScopeKind scope;
  int command_scope;  // 0: only the service-wide scope; 1 or 2: a numbered scope allowing "**"
};

// The resolved grants of the front end, every entry for local pages in the windows "*" and "main".
std::span<const Grant> front_end_grants();

struct PageCall {
  std::string_view operation;
  std::string_view window_label;
  bool local_page;  // served from the catalogue
  const Json& args;
};

// The application's own commands, allowed from every page of the application.
bool is_app_command(std::string_view name);

// Ok when the call may run. Path-scoped operations additionally need a path the user approved.
Status check_call(const PageCall& call, std::span<const Grant> grants, const ApprovedPaths& approved);

// "*" matches any run of characters, "/" included.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace vantrel
