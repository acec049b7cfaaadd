#pragma once
// The lab agent's HTTP interface on the loopback interface, under "/api": /health, /run, /stats,
// /stop and /ctl. Every reply carries a JSON body: 2xx on success, 4xx with {"error": text} on bad
// input. Before acting it refuses any request whose Host is not this agent's own loopback address
// (DNS rebinding), whose Origin is present and not one of the app's, and any POST that is not JSON
// (a page may send a text/plain POST without a preflight), and it does so from the request's head,
// before any body is read. A body is read up to the limit however it is framed (length, chunks,
// compression) and must nest at most kMaxJsonDepth levels; a run's work is bounded per tick, so
// every request is answered while a run is under way.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <map>

#include "deadline_server.hpp"
#include "simulation.hpp"

namespace labagent {

struct AgentOptions {
  int port = 7099;  // 0: any free port (tests)
  std::vector<std::string> extra_origins;
  // Script mode: simulated time moves only by POST /api/script/advance, and POST /api/script/reply
  // queues the next reply of a path (any status, any body), for tests of the client's failure paths.
  bool script = false;
  std::size_t body_limit = 16 * 1024 * 1024;
  RequestDeadlines deadlines;
};

constexpr int kMaxJsonDepth = 64;
// The longest run a durationSec asks for (about 31 years): longer ones are clamped to it.
constexpr double kMaxDurationSec = 1e9;

class LabAgent {
 public:
  explicit LabAgent(AgentOptions options);
  ~LabAgent();
  LabAgent(const LabAgent&) = delete;
  LabAgent& operator=(const LabAgent&) = delete;

  /** Binds 127.0.0.1 at the configured port; the bound port, or nothing when it is taken. */
  std::optional<int> bind();
  /** Serves until stop(); call after bind(). */
  void serve();
  void stop();

  /** The origins whose pages may call the agent. */
  static const std::vector<std::string>& app_origins();

 private:
  struct ScriptedReply {
    std::string path;
    int status;
    std::string body;
  };
  using Handler = void (LabAgent::*)(const std::string& body, httplib::Response&);
  struct Route {
    bool post;
    Handler handler;
  };

  void route(const char* path, bool post, Handler handler);
  /** Answers from the request's head alone when it is refused, unknown or of the wrong method. */
  bool gate(const httplib::Request& req, httplib::Response& res) const;
  bool refused(const httplib::Request& req, httplib::Response& res) const;
  bool origin_allowed(const std::string& origin) const;
  void allow_cors(const httplib::Request& req, httplib::Response& res) const;
  bool scripted(const std::string& path, httplib::Response& res);

  void health(const std::string&, httplib::Response&);
  void start_run(const std::string&, httplib::Response&);
  void stats(const std::string&, httplib::Response&);
  void stop_run(const std::string&, httplib::Response&);
  void control(const std::string&, httplib::Response&);
  void script_reply(const std::string&, httplib::Response&);
  void script_advance(const std::string&, httplib::Response&);

  // Under mutex_.
  void tick_locked();
  void refresh_stats_locked();
  std::int64_t elapsed_sec_locked() const;

  AgentOptions options_;
  int port_ = 0;
  DeadlineServer server_;
  std::map<std::string, Route> routes_;

  mutable std::mutex mutex_;
  std::unique_ptr<Simulation> sim_;
  bool running_ = false;
  std::int64_t duration_us_ = 0;  // 0: until stopped
  std::chrono::steady_clock::time_point started_;
  std::int64_t clock_us_ = 0;  // simulated time of the run
  std::shared_ptr<const std::string> stats_body_;
  std::deque<ScriptedReply> script_;

  std::condition_variable wake_;
  bool quit_ = false;
  std::thread ticker_;
};

}  // namespace labagent
