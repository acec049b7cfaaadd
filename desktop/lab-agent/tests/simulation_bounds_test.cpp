// Designs whose numbers would otherwise stall, overflow or exhaust the simulation: each runs with
// bounded work per step, its clock moves forward and its memory stays within the run's bound.
#include <gtest/gtest.h>

#include <functional>

#include "design.hpp"
#include "simulation.hpp"

namespace labagent {
namespace {

Json contract(std::initializer_list<std::pair<const char*, double>> values) {
  Json c = Json::object();
  for (const auto& [key, value] : values) c[key] = Json{{"value", value}, {"prov", "assumed"}};
  return c;
}

Json doc(Json nodes, Json edges) {
  return Json{{"docVersion", 1}, {"id", "d"}, {"name", "n"}, {"nodes", std::move(nodes)}, {"edges", std::move(edges)},
              {"meta", {{"createdAt", ""}, {"modifiedAt", ""}}}};
}

Json node(const char* type, Json c = Json::object()) {
  return Json{{"type", type}, {"x", 0}, {"y", 0}, {"label", type}, {"contract", std::move(c)}};
}

Json edge(const std::string& from, const std::string& to) {
  return Json{{"from", from}, {"to", to}, {"fromSide", "right"}, {"toSide", "left"}};
}

Design design_of(const Json& d) {
  auto parsed = parse_design(d);
  if (auto* message = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *message;
  return std::get<Design>(std::move(parsed));
}

/** Advances one simulated second in budgeted steps, as the agent's ticks do; the steps it took. */
int advance_one_second(Simulation& sim, int max_steps) {
  int steps = 1;
  while (!sim.advance_to(1'000'000, 100'000) && steps < max_steps) ++steps;
  return steps;
}

TEST(SimulationBounds, ExtremeRatesAndZeroServiceTimesRunInBoundedSteps) {
  struct Case {
    const char* what;
    Json design;
  };
  const Case cases[] = {
      {"baseRps 1e300", doc({{"c", node("user", contract({{"baseRps", 1e300}}))}, {"s", node("server")}}, {{"e", edge("c", "s")}})},
      {"baseRps 1e-300", doc({{"c", node("user", contract({{"baseRps", 1e-300}}))}, {"s", node("server")}}, {{"e", edge("c", "s")}})},
      {"baseRps 1e9 into a server",
       doc({{"c", node("user", contract({{"baseRps", 1e9}}))}, {"s", node("server")}}, {{"e", edge("c", "s")}})},
      {"a 0 ms queue feeding itself",
       doc({{"c", node("user", contract({{"baseRps", 10}}))}, {"q", node("queue", contract({{"serviceTimeMs", 0}}))}},
           {{"e", edge("c", "q")}, {"loop", edge("q", "q")}})},
  };
  for (const Case& c : cases) {
    Simulation sim(design_of(c.design));
    const std::int64_t before = sim.now_us();
    // Each step stops after its budget; one simulated second must come within a bounded number.
    const int steps = advance_one_second(sim, 2000);
    EXPECT_LT(steps, 2000) << c.what << ": simulated time stalled at " << sim.now_us() << " us";
    EXPECT_GT(sim.now_us(), before) << c.what;
    for (const NodeStats& s : sim.stats()) {
      EXPECT_GE(s.ok, 0) << c.what;
      EXPECT_GE(s.p95_ms, 0) << c.what;
    }
  }
}

TEST(SimulationBounds, TheWholeRunHoldsAtMostTheLiveRequestBound) {
  // 2,000 queues that never serve, each fed at the highest rate: every queue could keep 10,000.
  Json nodes = {{"c", node("user", contract({{"baseRps", 1e5}}))}};
  Json edges = Json::object();
  for (int i = 0; i < 2000; ++i) {
    const std::string id = "q" + std::to_string(i);
    nodes[id] = node("queue", contract({{"concurrencyPerReplica", 0}}));
    edges["e" + std::to_string(i)] = edge("c", id);
  }
  Simulation sim(design_of(doc(nodes, edges)));
  while (!sim.advance_to(2'000'000, 1'000'000)) {
  }
  std::int64_t held = 0, shed = 0;
  for (const NodeStats& s : sim.stats()) {
    held += s.inflight + s.queued;
    shed += s.shed;
  }
  EXPECT_LE(held, static_cast<std::int64_t>(kMaxLiveRequests));
  EXPECT_GT(shed, 0);
}

TEST(SimulationBounds, ACallDeeperThanTheBoundAnswersAtOnce) {
  // A chain of 100 services: the first kMaxCallDepth below the client see traffic, the rest none.
  Json nodes = {{"c", node("user", contract({{"baseRps", 10}}))}};
  Json edges = {{"e0", edge("c", "n0")}};
  for (int i = 0; i < 100; ++i) {
    nodes["n" + std::to_string(i)] = node("server", contract({{"serviceTimeMs", 1}}));
    if (i > 0) edges["e" + std::to_string(i)] = edge("n" + std::to_string(i - 1), "n" + std::to_string(i));
  }
  Simulation sim(design_of(doc(nodes, edges)));
  sim.advance_to(10'000'000);
  const auto stats = sim.stats();
  EXPECT_GT(stats[kMaxCallDepth].ok, 0);  // n63, 64 hops below the client
  EXPECT_EQ(stats[kMaxCallDepth + 1].ok, 0);
  EXPECT_EQ(stats[0].downstream_fail, 0);  // the client sees its calls answered
  EXPECT_GT(stats[0].ok, 0);
}

TEST(SimulationBounds, DesignNumbersAreClampedToRunnableRanges) {
  const Design d = design_of(doc({{"fast", node("user", contract({{"baseRps", 1e300}}))},
                                  {"slow", node("user", contract({{"baseRps", 1e-300}}))},
                                  {"none", node("user", contract({{"baseRps", -5}}))},
                                  {"wide", node("server", contract({{"concurrencyPerReplica", 1e300}, {"replicas", 1e300}}))}},
                                 Json::object()));
  EXPECT_EQ(d.nodes[0].base_rps, kMaxRps);
  EXPECT_EQ(d.nodes[1].base_rps, kMinRps);
  EXPECT_EQ(d.nodes[2].base_rps, 0);
  EXPECT_EQ(d.nodes[3].slots, 1'000'000);
  Json many = Json::object();
  for (std::size_t i = 0; i <= kMaxNodes; ++i) many["n" + std::to_string(i)] = node("server");
  auto refused = parse_design(doc(many, Json::object()));
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused), "doc.nodes: the lab runs at most 10000 nodes");
}

}  // namespace
}  // namespace labagent
