// The posted document against the editor's rules: the first fault, by path, in field order.
#include <gtest/gtest.h>

#include <functional>

#include "document_schema.hpp"

namespace labagent {
namespace {

// Holds an entry in each map that the cases reach into, and already sits at the lenient edge of
// the rules: the name and the topic's text are empty, its parent is null, and the edge leads to a
// node that does not exist. It has to pass as it is, which the first case checks, or the other
// rows would report a fault they did not cause.
Json valid_doc() {
  return Json::parse(R"({
    "docVersion": 1, "id": "d", "name": "",
    "nodes": {"a": {"type": "server", "x": 0, "y": 0, "label": "A",
                    "contract": {"replicas": {"value": 2, "prov": "assumed"}}}},
    "edges": {"e": {"from": "a", "to": "ghost", "fromSide": "right", "toSide": "left"}},
    "texts": {"t": {"x": 0, "y": 0, "text": "note"}},
    "boxes": {"b": {"x": 0, "y": 0, "w": 10, "h": 10}},
    "decisions": {"k": {"target": "a", "kind": "node", "text": "why", "date": "any"}},
    "flows": {"f": {"name": "Checkout", "steps": [{"node": "a", "effects": [{"kind": "charge", "target": "card"}]}]}},
    "mind": {"r": {"text": "", "parent": null, "order": 0}},
    "meta": {"createdAt": "x", "modifiedAt": "y"}})");
}

TEST(DocumentSchema, AcceptsWhatTheEditorsReaderAcceptsAndNamesTheFirstFaultOtherwise) {
  // `change` edits a valid document in place. `fault` is the whole expected message, path
  // included, so a change of wording in the rules has to be made here too.
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    const char* fault;  // nullptr: valid
  };
  // Some limits are tried from both sides: w 39.9 fails and 40 passes, 13 points fail and 12 pass.
  // A null `kind` is a fault although leaving the key out is not. Array entries appear in a path
  // by their index, as in steps.0. The last row breaks meta first and the node second, yet the
  // node is named, because nodes come before meta in field order.
  const Case cases[] = {
      {"the valid document", [](Json&) {}, nullptr},
      {"an unknown key anywhere", [](Json& d) { d["nodes"]["a"]["extra"] = {{"deep", 1}}; }, nullptr},
      {"dangling references", [](Json& d) { d["boxes"]["b"]["members"] = {"nobody"}; }, nullptr},
      {"docVersion 2", [](Json& d) { d["docVersion"] = 2; }, "doc.docVersion: expected 1"},
      {"docVersion as text", [](Json& d) { d["docVersion"] = "1"; }, "doc.docVersion: expected 1"},
      {"no meta", [](Json& d) { d.erase("meta"); }, "doc.meta: expected an object"},
      {"no edges", [](Json& d) { d.erase("edges"); }, "doc.edges: expected an object"},
      {"an empty id", [](Json& d) { d["id"] = ""; }, "doc.id: expected a non-empty string"},
      {"kind null", [](Json& d) { d["kind"] = nullptr; }, "doc.kind: expected one of architecture, mindmap"},
      {"fromSide north", [](Json& d) { d["edges"]["e"]["fromSide"] = "north"; },
       "doc.edges.e.fromSide: expected one of top, right, bottom, left"},
      {"prov guessed", [](Json& d) { d["nodes"]["a"]["contract"]["replicas"]["prov"] = "guessed"; },
       "doc.nodes.a.contract.replicas.prov: expected one of preset, assumed, measured, config"},
      {"a node without x", [](Json& d) { d["nodes"]["a"].erase("x"); }, "doc.nodes.a.x: expected a number"},
      {"w 39.9", [](Json& d) { d["nodes"]["a"]["w"] = 39.9; }, "doc.nodes.a.w: expected a number of at least 40"},
      {"w 40", [](Json& d) { d["nodes"]["a"]["w"] = 40; }, nullptr},
      {"opacity 0.1", [](Json& d) { d["nodes"]["a"]["opacity"] = 0.1; }, "doc.nodes.a.opacity: expected a number from 0.2 to 1"},
      {"9 patterns", [](Json& d) { d["nodes"]["a"]["patterns"] = Json(std::vector<std::string>(9, "p")); },
       "doc.nodes.a.patterns: expected at most 8 entries"},
      {"13 points", [](Json& d) { d["edges"]["e"]["points"] = Json(std::vector<Json>(13, {{"x", 0}, {"y", 0}})); },
       "doc.edges.e.points: expected at most 12 entries"},
      {"12 points", [](Json& d) { d["edges"]["e"]["points"] = Json(std::vector<Json>(12, {{"x", 0}, {"y", 0}})); }, nullptr},
      {"fromPos 1.01", [](Json& d) { d["edges"]["e"]["fromPos"] = 1.01; }, "doc.edges.e.fromPos: expected a number from 0 to 1"},
      {"box opacity 0.6", [](Json& d) { d["boxes"]["b"]["opacity"] = 0.6; }, "doc.boxes.b.opacity: expected a number from 0 to 0.5"},
      {"box w 0", [](Json& d) { d["boxes"]["b"]["w"] = 0; }, "doc.boxes.b.w: expected a number above 0"},
      {"retries 2.5", [](Json& d) { d["flows"]["f"]["steps"][0]["retries"] = 2.5; },
       "doc.flows.f.steps.0.retries: expected an integer from 0 to 5"},
      {"retries 6", [](Json& d) { d["flows"]["f"]["steps"][0]["retries"] = 6; },
       "doc.flows.f.steps.0.retries: expected an integer from 0 to 5"},
      {"an effect of no kind", [](Json& d) { d["flows"]["f"]["steps"][0]["effects"][0]["kind"] = "pay"; },
       "doc.flows.f.steps.0.effects.0.kind: expected one of write, delete, publish, consume, charge, refund, reserve, "
       "release, notify, call"},
      {"a decision without text", [](Json& d) { d["decisions"]["k"]["text"] = ""; },
       "doc.decisions.k.text: expected a non-empty string"},
      {"a topic without parent", [](Json& d) { d["mind"]["r"].erase("parent"); }, "doc.mind.r.parent: expected a string or null"},
      {"a note of size 0", [](Json& d) { d["texts"]["t"]["size"] = 0; }, "doc.texts.t.size: expected a number above 0"},
      {"budgets over 100 %", [](Json& d) { d["budgets"] = {{"availabilityPct", 101}}; },
       "doc.budgets.availabilityPct: expected a number from 0 to 100"},
      {"the first fault in field order", [](Json& d) { d["meta"] = 1; d["nodes"]["a"]["y"] = "top"; },
       "doc.nodes.a.y: expected a number"},
  };
  // The checks in this loop are EXPECT_*, so a failing row does not keep the later ones from
  // running; `what` tells which row it was.
  for (const Case& c : cases) {
    // Parsed anew for each row, so that one row's change cannot reach the next.
    Json doc = valid_doc();
    c.change(doc);
    const auto fault = document_fault(doc);
    if (c.fault) {
      // With value_or, a document that passes against expectation shows up as "(none)" beside the
      // expected message, and an empty optional is not read.
      EXPECT_EQ(fault.value_or("(none)"), c.fault) << c.what;
    } else {
      // The streamed text is evaluated only when the check fails, so `*fault` is read only when
      // there is a fault.
      EXPECT_FALSE(fault) << c.what << ": " << *fault;
    }
  }
}

}  // namespace
}  // namespace labagent
