#pragma once
// The editor's document rules, checked on a posted document before it runs: the same records,
// types, enumerations and bounds that the editor's reader accepts, so the lab runs exactly the
// documents the editor could open. Keys the rules do not list are ignored, as the reader drops them.
#include <optional>
#include <string>

#include "design.hpp"

namespace labagent {

/** The first rule `doc` breaks, as "doc.nodes.a.x: expected a number", in field order; nothing when it fits. */
std::optional<std::string> document_fault(const Json& doc);

}  // namespace labagent
