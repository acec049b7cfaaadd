#pragma once
// The part of a diagram document the lab runs: nodes with their role, slots and service time, and
// the edges traffic follows. Built from the run copy the editor sends (generic kinds as types).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace labagent {

using Json = nlohmann::ordered_json;

enum class Role { Generator, Queue, Service };

std::string_view role_name(Role role);

struct DesignNode {
  std::string id;
  std::string label;
  Role role = Role::Service;
  double base_rps = 0;          // generators only
  int slots = 0;                // concurrency × replicas; 0 for generators
  int queue_max = 0;            // most requests that wait for a slot
  double service_ms = 0;        // own work per request
  std::vector<int> downstream;  // indices of the nodes its edges lead to, in edge order
};

struct Design {
  std::vector<DesignNode> nodes;  // in the document's node order
};

// Bounds on what a document may ask of a run, so any document runs in bounded time and memory.
constexpr double kMinRps = 0.01;
constexpr double kMaxRps = 100000;
constexpr std::size_t kMaxNodes = 10000;

/** The design of a document, or the first reason it cannot be run ("doc.nodes.a.type: …"): a
 *  document the editor's rules refuse, or one of more than kMaxNodes nodes. Numbers are clamped to
 *  what the simulation runs. */
std::variant<Design, std::string> parse_design(const Json& doc);

}  // namespace labagent
