// The lab agent on a generated 500-node design (50 clients at 30 rps, 450 services and queues in
// four layers with a fan-out of 2): how fast the simulation runs against real time, the CPU share
// the running agent takes while it keeps up, and the /stats requests per second it answers
// meanwhile, against /health (no simulation state) as the baseline of the same server.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "agent.hpp"
#include "design.hpp"
#include "simulation.hpp"

namespace {

using labagent::Json;
using Clock = std::chrono::steady_clock;

Json generated_design() {
  const int layers[] = {50, 100, 150, 150};
  Json nodes = Json::object();
  Json edges = Json::object();
  int edge = 0;
  auto link = [&](const std::string& from, const std::string& to) {
    edges["e" + std::to_string(edge++)] = Json{{"from", from}, {"to", to}, {"fromSide", "right"}, {"toSide", "left"}};
  };
  auto name = [](int layer, int i) { return "l" + std::to_string(layer) + "n" + std::to_string(i); };
  for (int i = 0; i < 50; ++i) {
    const std::string id = "c" + std::to_string(i);
    nodes[id] = Json{{"type", "user"}, {"label", id}, {"x", 0}, {"y", i * 120},
                     {"contract", {{"baseRps", {{"value", 30}, {"prov", "assumed"}}}}}};
    link(id, name(0, (2 * i) % layers[0]));
    link(id, name(0, (2 * i + 1) % layers[0]));
  }
  for (int l = 0; l < 4; ++l) {
    for (int i = 0; i < layers[l]; ++i) {
      const std::string id = name(l, i);
      nodes[id] = Json{{"type", i % 5 == 4 ? "queue" : "server"}, {"label", id}, {"x", 240 * (l + 1)}, {"y", i * 120}};
      if (l + 1 < 4) {
        link(id, name(l + 1, (2 * i) % layers[l + 1]));
        link(id, name(l + 1, (2 * i + 1) % layers[l + 1]));
      }
    }
  }
  return Json{{"docVersion", 1}, {"id", "bench"}, {"name", "bench"}, {"nodes", nodes}, {"edges", edges},
              {"meta", {{"createdAt", "2024-01-01T00:00:00.000Z"}, {"modifiedAt", "2024-01-01T00:00:00.000Z"}}}};
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

/** Requests per second that `clients` keep-alive clients get answered on `path` for `seconds`. */
double hammer(int port, const char* path, int clients, double seconds) {
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      while (!stop) {
        auto r = client.Get(path);
        if (r && r->status == 200) ++done;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  return static_cast<double>(done) / seconds;
}

}  // namespace

int main() {
  const Json doc = generated_design();
  auto parsed = labagent::parse_design(doc);
  auto design = std::get<labagent::Design>(parsed);

  // 1. The simulation alone, as fast as it goes, over 20 simulated seconds.
  labagent::Simulation sim(design);
  const auto t0 = Clock::now();
  sim.advance_to(20'000'000);
  const double wall = seconds_since(t0);
  const double arrivals_per_sim_s = static_cast<double>(sim.arrivals()) / 20;

  // 2. The agent in real time: CPU share while it runs the design with nobody asking.
  labagent::LabAgent agent(labagent::AgentOptions{0, {}, false});
  const int port = *agent.bind();
  std::thread server([&] { agent.serve(); });
  httplib::Client client("127.0.0.1", port);
  while (!client.Get("/api/health")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto run = client.Post("/api/run", Json{{"doc", doc}, {"durationSec", 0}}.dump(), "application/json");
  if (!run || run->status != 200) {
    std::fprintf(stderr, "run failed\n");
    return 1;
  }
  const auto started = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));  // past the first fill of the queues
  const double cpu0 = cpu_seconds();
  const auto idle0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const double cpu_share = (cpu_seconds() - cpu0) / seconds_since(idle0);

  // 3. /stats and /health under load from four clients while the run goes on.
  const double health_rps = hammer(port, "/api/health", 4, 3);
  const double stats_rps = hammer(port, "/api/stats", 4, 3);
  auto stats = Json::parse(client.Get("/api/stats")->body);
  const double lag = seconds_since(started) - stats["elapsedSec"].get<double>();
  std::int64_t ok = 0;
  for (const auto& n : stats["nodes"]) ok += n["ok"].get<std::int64_t>();
  agent.stop();
  server.join();

  std::printf("lab agent on a 500-node design (50 clients x 30 rps, 450 services and queues, fan-out 2)\n");
  std::printf("  simulated arrivals per simulated second     %10.0f\n", arrivals_per_sim_s);
  std::printf("  simulation speed, no server                 %10.0f arrivals/s = %.1f x real time\n",
              static_cast<double>(sim.arrivals()) / wall, 20 / wall);
  std::printf("  CPU share running in real time              %9.1f %% of one core (goal < 10 %%)\n", cpu_share * 100);
  std::printf("  /stats answered during the run              %10.0f req/s (goal >= 2000), %.2f x /health\n", stats_rps,
              stats_rps / health_rps);
  std::printf("  baseline /health                            %10.0f req/s\n", health_rps);
  std::printf("  run clock behind wall clock after the load  %10.1f s (whole seconds reported); %lld requests ok\n",
              lag, static_cast<long long>(ok));
  return 0;
}
