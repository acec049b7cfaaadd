#include "design.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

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

struct Failure {
  std::string message;
};

/** The contract value under key, when the node has one; a value that is not a finite number fails. */
std::optional<double> contract_value(const Json& node, const std::string& where, const char* key) {
  auto c = node.find("contract");
  if (c == node.end()) return std::nullopt;
  if (!c->is_object()) throw Failure{where + ".contract: expected an object"};
  auto f = c->find(key);
  if (f == c->end()) return std::nullopt;
  auto v = f->is_object() ? f->find("value") : f->end();
  if (v == f->end() || !v->is_number() || !std::isfinite(v->get<double>()))
    throw Failure{where + ".contract." + key + ".value: expected a finite number"};
  return v->get<double>();
}

const std::string& text_member(const Json& record, const std::string& where, const char* key, bool non_empty) {
  auto m = record.find(key);
  if (m == record.end() || !m->is_string() || (non_empty && m->get_ref<const std::string&>().empty()))
    throw Failure{where + "." + key + (non_empty ? ": expected a non-empty string" : ": expected a string")};
  return m->get_ref<const std::string&>();
}

void number_member(const Json& record, const std::string& where, const char* key) {
  auto m = record.find(key);
  if (m == record.end() || !m->is_number()) throw Failure{where + "." + key + ": expected a number"};
}

const Json& object_member(const Json& record, const std::string& where, const char* key) {
  auto m = record.find(key);
  if (m == record.end() || !m->is_object()) throw Failure{where + "." + key + ": expected an object"};
  return *m;
}

DesignNode node_of(const std::string& id, const Json& n, const std::string& where) {
  if (!n.is_object()) throw Failure{where + ": expected an object"};
  const std::string& kind = text_member(n, where, "type", true);
  DesignNode out;
  out.id = id;
  out.label = text_member(n, where, "label", false);
  number_member(n, where, "x");
  number_member(n, where, "y");
  const KindDefaults& d = defaults_of(kind);
  if (is_client(kind)) {
    out.role = Role::Generator;
    out.base_rps = std::max(0.0, contract_value(n, where, "baseRps").value_or(30));
    return out;
  }
  out.role = (kind == "queue" || kind == "bus") ? Role::Queue : Role::Service;
  double concurrency = contract_value(n, where, "concurrencyPerReplica").value_or(d.concurrency);
  double replicas = contract_value(n, where, "replicas").value_or(1);
  out.slots = static_cast<int>(std::clamp(std::round(concurrency * replicas), 0.0, 1e6));
  out.service_ms = std::clamp(contract_value(n, where, "serviceTimeMs").value_or(d.service_ms), 0.0, 600000.0);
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
  try {
    if (!doc.is_object()) throw Failure{"doc: expected an object"};
    const Json& nodes = object_member(doc, "doc", "nodes");
    const Json& edges = object_member(doc, "doc", "edges");
    Design design;
    std::unordered_map<std::string, int> index;
    for (const auto& [id, n] : nodes.items()) {
      index.emplace(id, static_cast<int>(design.nodes.size()));
      design.nodes.push_back(node_of(id, n, "doc.nodes." + id));
    }
    for (const auto& [id, e] : edges.items()) {
      const std::string where = "doc.edges." + id;
      if (!e.is_object()) throw Failure{where + ": expected an object"};
      const std::string& from = text_member(e, where, "from", true);
      const std::string& to = text_member(e, where, "to", true);
      auto f = index.find(from);
      auto t = index.find(to);
      // An edge to a missing node carries no traffic, as the editor draws nothing for it.
      if (f != index.end() && t != index.end()) design.nodes[f->second].downstream.push_back(t->second);
    }
    return design;
  } catch (const Failure& f) {
    return f.message;
  }
}

}  // namespace labagent
