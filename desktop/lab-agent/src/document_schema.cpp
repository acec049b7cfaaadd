/*
 * Checks a parsed JSON document against the editor's rules and reports the first mismatch as a
 * path plus what was expected there. document_fault wraps the root in a Record and walks down;
 * each nested object becomes a Record of its own with a longer path, handed to the function for
 * its kind. A failed check throws Fault, which unwinds the whole walk to document_fault, so checks
 * need no return values but must run beneath it. Members that no check names are ignored, and the
 * document is never changed. parse_design relies on this pass before it reads members without
 * testing them.
 */
#include "document_schema.hpp"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace labagent {
namespace {

// Not derived from std::exception, so a handler for that type would not catch it; document_fault
// does.
struct Fault {
  std::string message;
};

using Names = std::initializer_list<std::string_view>;

// An initializer_list does not own its entries. These live as long as the program, while a list
// written inside a call ends with that call, so one_of must not keep its argument.
const Names kSide = {"top", "right", "bottom", "left"};
const Names kColor = {"blue", "green", "amber", "red", "purple", "gray"};
const Names kProvenance = {"preset", "assumed", "measured", "config"};
const Names kEffectKind = {"write", "delete", "publish", "consume", "charge",
                               "refund", "reserve", "release", "notify", "call"};
const Names kSolidOrDashed = {"solid", "dashed"};
const Names kWeight = {"normal", "bold"};

[[noreturn]] void fault(const std::string& where, std::string_view what) {
  throw Fault{where + ": expected " + std::string(what)};
}

/** One record being checked: its path and its value; absent members are skipped by the optional checks. */
class Record {
 public:
  // Keeps a reference to the value, so the document must outlive the Record. Refusing a non-object
  // here is what lets the checks below look up members without testing the type again.
  Record(const Json& value, std::string where) : value_(value), where_(std::move(where)) {
    if (!value_.is_object()) fault(where_, "an object");
  }

  /** The member under `key`; a missing one is nothing, or the fault `expected <what>` when required. */
  const Json* member(const char* key, bool required, std::string_view what) const {
    // Only a missing key counts as absent. An explicit null is returned like other values, so an
    // optional string set to null is a fault.
    auto it = value_.find(key);
    if (it == value_.end()) {
      if (required) fault(at(key), what);
      return nullptr;
    }
    return &*it;
  }
  std::string at(const char* key) const { return where_ + "." + key; }

  void string(const char* key, bool required = true, bool non_empty = false) const {
    const char* what = non_empty ? "a non-empty string" : "a string";
    const Json* v = member(key, required, what);
    if (v && (!v->is_string() || (non_empty && v->get_ref<const std::string&>().empty()))) fault(at(key), what);
  }
  void optional_string(const char* key) const { string(key, false); }
  /** A number within [min, max]; `above_min` makes the lower bound exclusive. */
  void number(const char* key, bool required, double min = -INFINITY, double max = INFINITY,
              bool above_min = false, bool integer = false) const {
    std::string what = integer ? "an integer" : "a number";
    // The wording follows the bounds: 0 and 1 give "a number from 0 to 1", a lone minimum of 40
    // gives "a number of at least 40", and an exclusive 0 gives "a number above 0".
    if (std::isfinite(min) && std::isfinite(max)) what += " from " + plain(min) + " to " + plain(max);
    else if (above_min) what += " above " + plain(min);
    else if (std::isfinite(min)) what += " of at least " + plain(min);
    const Json* v = member(key, required, what);
    if (!v) return;
    // Anything that is not a number becomes NaN, so a wrong type and a value out of range fail the
    // same test with the same message.
    const double d = v->is_number() ? v->get<double>() : NAN;
    // The integer test looks at the value, not at how it was written: 2.0 passes and 2.5 does not.
    const bool fits = !std::isnan(d) && (above_min ? d > min : d >= min) && d <= max &&
                      (!integer || (std::isfinite(d) && d == std::floor(d)));
    if (!fits) fault(at(key), what);
  }
  void boolean(const char* key) const {
    const Json* v = member(key, false, "a boolean");
    if (v && !v->is_boolean()) fault(at(key), "a boolean");
  }
  void one_of(const char* key, Names names, bool required = false) const {
    std::string what;
    for (std::string_view n : names) what += (what.empty() ? "one of " : ", ") + std::string(n);
    const Json* v = member(key, required, what);
    if (!v) return;
    // The match is exact, including case. A value that is not a string falls through to the same
    // fault as an unknown name.
    if (v->is_string())
      for (std::string_view n : names)
        if (n == v->get_ref<const std::string&>()) return;
    fault(at(key), what);
  }
  void record(const char* key, bool required, const std::function<void(const Record&)>& check) const {
    if (const Json* v = member(key, required, "an object")) check(Record(*v, at(key)));
  }
  /** A map keyed by element id whose every value is a record of one kind. */
  void map(const char* key, bool required, const std::function<void(const Record&)>& check) const {
    const Json* v = member(key, required, "an object");
    if (!v) return;
    if (!v->is_object()) fault(at(key), "an object");
    // The keys are free and become part of the path, as in "doc.nodes.a.type"; an empty map
    // passes.
    for (const auto& [id, item] : v->items()) check(Record(item, at(key) + "." + id));
  }
  /** A list of at most `max` entries, each checked by `check` (value, its path). */
  void list(const char* key, bool required, std::size_t max,
            const std::function<void(const Json&, const std::string&)>& check) const {
    const Json* v = member(key, required, "an array");
    if (!v) return;
    if (!v->is_array()) fault(at(key), "an array");
    // Checked before the entries, so an overlong list is refused without walking it. Entries are
    // numbered from 0 in the path: the fourth point of edge e1 is "doc.edges.e1.points.3".
    if (v->size() > max) fault(at(key), "at most " + std::to_string(max) + " entries");
    for (std::size_t i = 0; i < v->size(); ++i) check((*v)[i], at(key) + "." + std::to_string(i));
  }
  void strings(const char* key, std::size_t max = SIZE_MAX) const {
    list(key, false, max, [](const Json& v, const std::string& where) {
      if (!v.is_string()) fault(where, "a string");
    });
  }

 private:
  // Turns the six decimals of to_string into a short form: 0.2 goes from "0.200000" to "0.2", and
  // 40 from "40.000000" to "40." and then "40". The point stops the stripping of zeros, so 40
  // cannot shrink to 4. Meant for finite values, which the callers test first.
  static std::string plain(double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }

  const Json& value_;
  std::string where_;
};

void point(const Record& p) {
  p.number("x", true);
  p.number("y", true);
}

// Shared by a step's effects, its compensation and the expected effect of a delivery guarantee, so
// a change here touches all three.
void effect(const Record& e) {
  e.one_of("kind", kEffectKind, true);
  e.string("target", true, true);
}

void effects(const Record& r, const char* key, bool required) {
  r.list(key, required, SIZE_MAX, [](const Json& v, const std::string& where) { effect(Record(v, where)); });
}

void node(const Record& n) {
  // Any non-empty text will do: parse_design gives a kind it does not know default capacity. It
  // reads both type and label with at(), so neither may become optional here alone.
  n.string("type", true, true);
  n.number("x", true);
  n.number("y", true);
  n.number("w", false, 40);
  n.number("h", false, 32);
  n.string("label");
  n.map("contract", false, [](const Record& c) {
    const Json* v = c.member("value", true, "a finite number");
    // node_of multiplies and clamps these values and casts the result to int. A NaN would pass
    // through std::clamp unchanged and make that cast undefined.
    if (!v->is_number() || !std::isfinite(v->get<double>())) fault(c.at("value"), "a finite number");
    c.one_of("prov", kProvenance, true);
    c.optional_string("source");
  });
  for (const char* key : {"notes", "instType", "runtime"}) n.optional_string(key);
  n.one_of("color", kColor);
  n.one_of("style", kSolidOrDashed);
  n.number("opacity", false, 0.2, 1);
  n.optional_string("owner");
  n.record("links", false, [](const Record& l) {
    for (const char* key : {"repo", "dashboard", "runbook", "docs"}) l.optional_string(key);
  });
  n.strings("patterns", 8);
}

void edge(const Record& e) {
  // Only the form of the two ids is checked. An edge whose end names no node is accepted here, and
  // parse_design leaves it out of the traffic.
  e.string("from", true, true);
  e.string("to", true, true);
  e.one_of("fromSide", kSide, true);
  e.one_of("toSide", kSide, true);
  e.number("fromPos", false, 0, 1);
  e.number("toPos", false, 0, 1);
  e.optional_string("label");
  // The object may be absent, but once present it needs both x and y.
  e.record("labelOffset", false, point);
  e.one_of("labelWeight", kWeight);
  e.one_of("style", kSolidOrDashed);
  e.boolean("animated");
  e.one_of("flowSpeed", {"slow", "mid", "fast"});
  e.one_of("dir", {"both", "none"});
  e.one_of("color", kColor);
  e.one_of("curve", {"orthogonal", "curved", "straight"});
  e.record("via", false, point);
  e.list("points", false, 12, [](const Json& v, const std::string& where) { point(Record(v, where)); });
  e.optional_string("notes");
  e.strings("patterns", 8);
}

void text(const Record& t) {
  t.number("x", true);
  t.number("y", true);
  t.string("text");
  // The last argument makes 0 itself invalid, while the upper end stays open.
  t.number("size", false, 0, INFINITY, true);
  t.one_of("color", kColor);
  t.one_of("weight", kWeight);
  t.one_of("font", {"sans", "mono"});
  t.optional_string("notes");
}

void box(const Record& b) {
  b.number("x", true);
  b.number("y", true);
  // Any size above 0 is accepted, unlike a node, which has minimum dimensions.
  b.number("w", true, 0, INFINITY, true);
  b.number("h", true, 0, INFINITY, true);
  b.optional_string("label");
  b.one_of("labelWeight", kWeight);
  b.one_of("color", kColor);
  b.number("opacity", false, 0, 0.5);
  b.one_of("style", kSolidOrDashed);
  b.boolean("collapsed");
  b.strings("members");
  b.optional_string("notes");
}

void flow(const Record& f) {
  f.string("name", true, true);
  f.list("steps", true, SIZE_MAX, [](const Json& v, const std::string& where) {
    const Record s(v, where);
    s.string("node", true, true);
    // The list must be present but may be empty, so a step without effects says so explicitly;
    // compensation may be left out.
    effects(s, "effects", true);
    s.one_of("delivery", {"sync", "atLeastOnce"});
    s.one_of("ack", {"before", "after"});
    s.boolean("idempotent");
    // The two flags after the bounds mean "not exclusive" and "integer", so the whole numbers 0 to
    // 5 are accepted, both ends included.
    s.number("retries", false, 0, 5, false, true);
    effects(s, "compensation", false);
  });
  f.boolean("saga");
  f.record("guarantees", false, [](const Record& g) {
    for (const char* key : {"noDoubleCharge", "exactlyOnce", "allOrCompensated"}) g.boolean(key);
    g.record("eventualDelivery", false, [](const Record& d) {
      d.record("expect", true, effect);
      d.number("withinMs", true, 0, INFINITY, true);
    });
  });
}

void decision(const Record& d) {
  d.string("target", true, true);
  d.one_of("kind", {"node", "edge", "box"}, true);
  d.string("text", true, true);
  d.optional_string("author");
  d.optional_string("link");
  // Must be present, but any string passes, even an empty one; its format is not checked.
  d.string("date");
}

void mind_node(const Record& m) {
  m.string("text");
  // The key is required even for a node without a parent, which has to say null; leaving it out is
  // a fault.
  const Json* parent = m.member("parent", true, "a string or null");
  if (!parent->is_string() && !parent->is_null()) fault(m.at("parent"), "a string or null");
  m.number("order", true);
  m.one_of("color", kColor);
  m.one_of("side", {"left", "right"});
  m.number("x", false);
  m.number("y", false);
  m.one_of("state", {"chosen", "rejected"});
  m.boolean("collapsed");
  m.optional_string("notes");
}

}  // namespace

std::optional<std::string> document_fault(const Json& value) {
  try {
    // Built inside the try because the constructor itself may throw: an array as the root gives
    // "doc: expected an object".
    const Record doc(value, "doc");
    const Json* version = doc.member("docVersion", true, "1");
    // Tested before the other members, so a document of another version is reported as that and
    // not as some mismatch further down. The number 1.0 passes, the string "1" does not.
    if (!version->is_number() || version->get<double>() != 1) fault(doc.at("docVersion"), "1");
    doc.string("id", true, true);
    doc.string("name");
    doc.one_of("kind", {"architecture", "mindmap"});
    doc.map("mind", false, mind_node);
    doc.optional_string("purpose");
    // Nodes and edges are required even when empty, because parse_design fetches both with at(),
    // which throws on a missing key.
    doc.map("nodes", true, node);
    doc.map("edges", true, edge);
    doc.map("texts", false, text);
    doc.map("boxes", false, box);
    doc.map("decisions", false, decision);
    doc.map("flows", false, flow);
    doc.record("budgets", false, [](const Record& b) {
      b.number("sloP95Ms", false, 0, INFINITY, true);
      b.number("availabilityPct", false, 0, 100);
    });
    doc.optional_string("scenarioRef");
    doc.record("meta", true, [](const Record& m) {
      m.string("createdAt");
      m.string("modifiedAt");
    });
    return std::nullopt;
  } catch (const Fault& f) {
    return f.message;
  }
}

}  // namespace labagent
