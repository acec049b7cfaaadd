#include "design.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "document_schema.hpp"

namespace labagent {
namespace {

// The catalogue's "Clients" category: these kinds generate traffic.
constexpr std::array<std::string_view, 11> kClientKinds = {
    "user", "users", "browser", "mobile", "desktop", "iot", "terminal", "tv", "watch", "kiosk", "partnerapi"};

struct KindDefaults {
  std::string_view kind;
  int concurrency;
  double service_ms;
};

// The capacity model's per-kind defaults, so a run and the static risk findings agree.
constexpr std::array<KindDefaults, 22> kDefaults = {{
    {"k8s", 12, 40},     {"server", 16, 40},  {"container", 16, 35}, {"lambda", 40, 60},    {"worker", 6, 50},
    {"database", 5, 25}, {"nosql", 20, 15},   {"keyvalue", 100, 3},  {"cache", 150, 3},     {"storage", 60, 30},
    {"search", 20, 35},  {"lb", 300, 3},      {"gateway", 150, 8},   {"proxy", 300, 3},     {"dns", 500, 2},
    {"cdn", 400, 5},     {"firewall", 300, 4}, {"queue", 64, 2},     {"bus", 64, 2},        {"auth", 60, 15},
    {"payment", 30, 120}, {"external", 50, 150},
}};
constexpr KindDefaults kOtherKind{"", 8, 20};

// A request waits in a service's queue for at most this many times its slots; a queue kind buffers more.
constexpr int kServiceQueueFactor = 4;
constexpr int kQueueKindBuffer = 10000;

const KindDefaults& defaults_of(std::string_view kind) {
  for (const auto& d : kDefaults)
    if (d.kind == kind) return d;
  return kOtherKind;
}

bool is_client(std::string_view kind) {
  for (auto k : kClientKinds)
    if (k == kind) return true;
  return false;
}

/** The contract value under key, when the node has one (the document rules made it a finite number). */
std::optional<double> contract_value(const Json& node, const char* key) {
  auto c = node.find("contract");
  if (c == node.end()) return std::nullopt;
  auto f = c->find(key);
  if (f == c->end()) return std::nullopt;
  return f->at("value").get<double>();
}

DesignNode node_of(const std::string& id, const Json& n) {
  const std::string& kind = n.at("type").get_ref<const std::string&>();
  DesignNode out;
  out.id = id;
  out.label = n.at("label").get<std::string>();
  const KindDefaults& d = defaults_of(kind);
  if (is_client(kind)) {
    out.role = Role::Generator;
    // Any positive rate runs, at least one request per 100 s and at most kMaxRps: emission times
    // stay whole microseconds apart and far from overflow.
    const double rps = contract_value(n, "baseRps").value_or(30);
    out.base_rps = rps > 0 ? std::clamp(rps, kMinRps, kMaxRps) : 0;
    return out;
  }
  out.role = (kind == "queue" || kind == "bus") ? Role::Queue : Role::Service;
  double concurrency = contract_value(n, "concurrencyPerReplica").value_or(d.concurrency);
  double replicas = contract_value(n, "replicas").value_or(1);
  out.slots = static_cast<int>(std::clamp(std::round(concurrency * replicas), 0.0, 1e6));
  out.service_ms = std::clamp(contract_value(n, "serviceTimeMs").value_or(d.service_ms), 0.0, 600000.0);
  out.queue_max = out.role == Role::Queue ? kQueueKindBuffer : kServiceQueueFactor * out.slots;
  return out;
}

}  // namespace

std::string_view role_name(Role role) {
  switch (role) {
    case Role::Generator: return "generator";
    case Role::Queue: return "queue";
    case Role::Service: return "service";
  }
  return "service";
}

std::variant<Design, std::string> parse_design(const Json& doc) {
  if (auto fault = document_fault(doc)) return *fault;
  const Json& nodes = doc.at("nodes");
  if (nodes.size() > kMaxNodes) return "doc.nodes: the lab runs at most " + std::to_string(kMaxNodes) + " nodes";
  Design design;
  std::unordered_map<std::string, int> index;
  for (const auto& [id, n] : nodes.items()) {
    index.emplace(id, static_cast<int>(design.nodes.size()));
    design.nodes.push_back(node_of(id, n));
  }
  for (const auto& [id, e] : doc.at("edges").items()) {
    auto f = index.find(e.at("from").get_ref<const std::string&>());
    auto t = index.find(e.at("to").get_ref<const std::string&>());
    // An edge to a missing node carries no traffic, as the editor draws nothing for it.
    if (f != index.end() && t != index.end()) design.nodes[f->second].downstream.push_back(t->second);
  }
  return design;
}

}  // namespace labagent
