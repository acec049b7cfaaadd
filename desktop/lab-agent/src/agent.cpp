/*
 * Runs the lab agent: an HTTP server on the loopback address that simulates one design at a time
 * and reports its statistics as JSON. A request passes the gate, then the wrapper that route()
 * registered for its path, then a handler method. Outside script mode, a ticker thread started by
 * bind() moves the simulation along with the wall clock; in script mode only the script's advance
 * call does. The mutex guards the simulation, its clock, the cached statistics text and the
 * scripted replies, and methods ending in _locked expect the caller to hold it. Call bind() first,
 * then serve(), which blocks until stop().
 */
#include "agent.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace labagent {
namespace {

using httplib::Request;
using httplib::Response;

// The pause between ticks. The ticker gives up the mutex while it waits, so requests get their
// turn.
constexpr auto kTick = std::chrono::milliseconds(20);
// The most wall time one tick spends simulating, in chunks of work between clock readings: a run
// that cannot keep up falls behind the wall clock instead of holding the lock.
constexpr auto kTickWork = std::chrono::milliseconds(8);
constexpr std::uint64_t kWorkChunk = 4096;
// Measured on the run's clock, not the wall clock: tick_locked() drops the cached statistics when
// a tick crosses a multiple of this.
constexpr std::int64_t kStatsEveryUs = 100'000;
// One hour. In microseconds that is 3.6e9, past 32 bits, which is why the run's clock is counted
// in 64.
constexpr double kMaxScriptAdvanceMs = 3'600'000;

/** JSON text that never throws: bytes of a request that are not UTF-8 (a path, a header) are replaced. */
std::string json_text(const Json& body) { return body.dump(-1, ' ', false, Json::error_handler_t::replace); }

void reply(Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(json_text(body), "application/json");
}

void fail(Response& res, int status, const std::string& message) { reply(res, status, Json{{"error", message}}); }

/** The media type of a Content-Type value: before any parameter, trimmed, lower-cased. */
std::string media_type(std::string value) {
  // Without a semicolon find() gives npos and substr() keeps the whole value. "Application/JSON ;
  // charset=utf-8" becomes "Application/JSON ", then loses its trailing blank and its capitals.
  value = value.substr(0, value.find(';'));
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  std::size_t start = value.find_first_not_of(" \t");
  // A blank value is empty by now, so start is npos, and substr(npos) would throw on it.
  value = start == std::string::npos ? "" : value.substr(start);
  // The cast to unsigned char matters: tolower() is undefined for the negative values that
  // non-ASCII bytes can have as plain char.
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value;
}

// A type of its own, so the catch in json_object() takes the depth refusal and nothing else.
struct TooDeep {};

/** The body as a JSON object, or a 400 reply naming what is wrong with it. The depth is refused
 *  while parsing, before a deeper value is built (copying one recurses once per level). */
std::optional<Json> json_object(const std::string& text, Response& res) {
  Json body;
  try {
    // The last argument turns the parser's exceptions off: a syntax error comes back as a
    // discarded value, checked below.
    body = Json::parse(
        text,
        [](int depth, Json::parse_event_t event, Json&) {
          // The outermost container starts at depth 0, so exactly kMaxJsonDepth nested containers
          // pass and the next one inside them is refused.
          if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
              depth >= kMaxJsonDepth)
            throw TooDeep{};
          return true;
        },
        false);
  } catch (const TooDeep&) {
    fail(res, 400, "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  if (body.is_discarded()) {
    fail(res, 400, "the body is not JSON");
    return std::nullopt;
  }
  if (!body.is_object()) {
    fail(res, 400, "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

// Absent, not a number and not finite all give nullopt. A caller with an optional field must test
// for its presence first, as start_run() does for durationSec.
std::optional<double> finite_number(const Json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_number() || !std::isfinite(it->get<double>())) return std::nullopt;
  return it->get<double>();
}

std::optional<Action> action_of(std::string_view name) {
  if (name == "kill") return Action::Kill;
  if (name == "restore") return Action::Restore;
  if (name == "degrade") return Action::Degrade;
  if (name == "undegrade") return Action::Undegrade;
  return std::nullopt;
}

}  // namespace

// Compared as whole strings by origin_allowed(), so scheme, host and port must all match.
const std::vector<std::string>& LabAgent::app_origins() {
  // The desktop shell's page, the hosted editor and the development server.
  static const std::vector<std::string> origins = {
      "vantrel://app", "https://editor.vantrel.app", "http://127.0.0.1:5173", "http://localhost:5173"};
  return origins;
}

// All routes are registered here, before the server listens. The gate can therefore read routes_
// without the mutex; adding a route later would break that.
LabAgent::LabAgent(AgentOptions options) : options_(std::move(options)), server_(options_.deadlines) {
  server_.set_payload_max_length(options_.body_limit);
  // httplib's default adds SO_REUSEPORT, which would let a second agent share the port and split
  // the traffic; keep SO_REUSEADDR only, so a taken port fails to bind.
  server_.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // Runs for every reply of 400 and above, ours included: it fills in the body only where none is
  // set (httplib's own 400 and 413), so the client can read the reason instead of an empty reply.
  server_.set_error_handler(httplib::Server::HandlerWithResponse([this](const Request& req, Response& res) {
    if (res.body.empty()) {
      if (res.status == 413)
        fail(res, 413, "the body is over the " + std::to_string(options_.body_limit) + "-byte limit");
      else
        fail(res, res.status, "bad request");
    }
    // A request the gate refuses never reaches a route's wrapper, so its CORS headers come from
    // here. Without them a browser would hide the error from an allowed page.
    allow_cors(req, res);
    return httplib::Server::HandlerResponse::Handled;
  }));
  server_.set_pre_routing_handler([this](const Request& req, Response& res) {
    DeadlineServer::head_received();
    return gate(req, res) ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
  });
  // A client that waits for "100 Continue" before its body gets the refusal instead.
  server_.set_expect_100_continue_handler([this](const Request& req, Response& res) {
    // The gate has written its refusal into res; returning that status instead of 100 keeps the
    // client from sending the body.
    if (gate(req, res)) return res.status;
    const std::string length = req.get_header_value("Content-Length");
    // A request without Content-Length passes here and is bounded while its body is read. A length
    // too large for the type becomes the largest value, so it is refused too.
    if (!length.empty() && std::strtoull(length.c_str(), nullptr, 10) > options_.body_limit) {
      res.status = 413;
      return 413;
    }
    return 100;
  });
  route("/api/health", false, &LabAgent::health);
  route("/api/run", true, &LabAgent::start_run);
  route("/api/stats", false, &LabAgent::stats);
  route("/api/stop", true, &LabAgent::stop_run);
  route("/api/ctl", true, &LabAgent::control);
  // Outside script mode these paths are not in routes_, so the gate answers 404 for them.
  if (options_.script) {
    route("/api/script/reply", true, &LabAgent::script_reply);
    route("/api/script/advance", true, &LabAgent::script_advance);
  }
  std::lock_guard lock(mutex_);
  refresh_stats_locked();
}

// The ticker uses this object, so it must end before the members go. It is not joinable in script
// mode or when bind() failed. The thread inside serve() belongs to the caller, who joins it.
LabAgent::~LabAgent() {
  stop();
  if (ticker_.joinable()) ticker_.join();
}

// Returns the port in use, or nullopt if it could not be had; port 0 takes any free one. port_
// must be set before requests are served, as refused() compares the Host header with it. Outside
// script mode call it once: assigning over a running ticker_ would terminate the process.
std::optional<int> LabAgent::bind() {
  if (options_.port == 0) {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return std::nullopt;
  } else {
    if (!server_.bind_to_port("127.0.0.1", options_.port)) return std::nullopt;
    port_ = options_.port;
  }
  if (!options_.script) {
    ticker_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      while (!quit_) {
        // Releases the mutex for the wait and holds it again for the tick. stop() cuts the wait
        // short, after which one last tick runs before quit_ is tested.
        wake_.wait_for(lock, kTick);
        tick_locked();
      }
    });
  }
  return port_;
}

void LabAgent::serve() { server_.listen_after_bind(); }

void LabAgent::stop() {
  {
    // Held only to set the flag, so the woken ticker can take the mutex at once. Calling stop()
    // again is expected: the destructor does so after an explicit stop.
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  server_.stop();
}

void LabAgent::route(const char* path, bool post, Handler handler) {
  const std::string p = path;
  // The gate looks paths and methods up here, while the server keeps its own table; both must be
  // filled for a path to work.
  routes_[p] = Route{post, handler};
  // Answers a browser's preflight request. The gate has already refused unknown origins, so an
  // Origin header seen here is an allowed one. The browser may reuse the answer for 600 seconds.
  server_.Options(p, [this](const Request& req, Response& res) {
    allow_cors(req, res);
    if (req.has_header("Origin")) {
      res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
      res.set_header("Access-Control-Allow-Headers", "Content-Type");
      res.set_header("Access-Control-Max-Age", "600");
      if (req.get_header_value("Access-Control-Request-Private-Network") == "true")
        res.set_header("Access-Control-Allow-Private-Network", "true");
    }
    reply(res, 200, Json::object());
  });
  if (!post) {
    // Handlers share one signature, so those without a body get an empty text. The server sends
    // HEAD requests through here as well.
    server_.Get(p, [this, handler](const Request& req, Response& res) {
      allow_cors(req, res);
      (this->*handler)(std::string(), res);
    });
    return;
  }
  // With a content reader the handler starts before the body is read, so the limit can act on the
  // bytes as they arrive.
  server_.Post(p, [this, handler](const Request& req, Response& res, const httplib::ContentReader& read) {
    allow_cors(req, res);
    // httplib bounds a body with a Content-Length (drained and answered 413); a chunked or
    // compressed one is bounded here: what lies past the limit is drained up to a multiple of it,
    // then the connection closes.
    std::string body;
    std::size_t seen = 0;
    const bool read_whole = read([&](const char* data, std::size_t length) {
      seen += length;
      // Returning true goes on reading but stores nothing, which lets a client finish sending and
      // then see the 413. With a limit of 1000 bytes, a body of 1500 is drained whole, while one
      // of 5000 is cut off once more than 4000 have come.
      if (seen > options_.body_limit) return seen <= 4 * options_.body_limit;
      body.append(data, length);
      return true;
    });
    // Tested before read_whole, because a read cut off for size also counts as incomplete and
    // would otherwise be answered 400.
    if (seen > options_.body_limit || res.status == 413) {
      res.set_header("Connection", "close");
      return fail(res, 413, "the body is over the " + std::to_string(options_.body_limit) + "-byte limit");
    }
    if (!read_whole) {
      // Bytes of the body may still be on the connection, where they would be taken for the start
      // of the next request.
      res.set_header("Connection", "close");
      return fail(res, 400, "the body could not be read");
    }
    (this->*handler)(body, res);
  });
}

// Returns true once it has written an answer, which ends the request. The order is refusals first,
// then 404 for an unknown path, then 405 for a wrong method; HEAD counts as GET, and OPTIONS
// passes on every known path.
bool LabAgent::gate(const Request& req, Response& res) const {
  bool answered = refused(req, res);
  if (!answered) {
    auto it = routes_.find(req.path);
    const bool get = req.method == "GET" || req.method == "HEAD";
    if (it == routes_.end()) {
      fail(res, 404, "no such path: " + req.path);
      answered = true;
    } else if (req.method != "OPTIONS" && (it->second.post ? req.method != "POST" : !get)) {
      fail(res, 405, it->second.post ? "use POST" : "use GET");
      answered = true;
    }
  }
  // An answer given before the body is read leaves that body on the connection: close it.
  if (answered && (req.has_header("Content-Length") || req.has_header("Transfer-Encoding")))
    res.set_header("Connection", "close");
  return answered;
}

bool LabAgent::origin_allowed(const std::string& origin) const {
  for (const auto& o : app_origins())
    if (o == origin) return true;
  for (const auto& o : options_.extra_origins)
    if (o == origin) return true;
  return false;
}

bool LabAgent::refused(const Request& req, Response& res) const {
  const std::string host = req.get_header_value("Host");
  const std::string port = std::to_string(port_);
  if (host != "127.0.0.1:" + port && host != "localhost:" + port) {
    fail(res, 403, "the Host header must be 127.0.0.1:" + port + " or localhost:" + port);
    return true;
  }
  // Clients other than browsers usually send no Origin and pass.
  if (req.has_header("Origin") && !origin_allowed(req.get_header_value("Origin"))) {
    fail(res, 403, "the origin " + req.get_header_value("Origin") + " may not use this agent");
    return true;
  }
  // A page can post a form or plain text to another origin without asking first; application/json
  // forces a preflight, so the origin is checked before the real request.
  if (req.method == "POST" && media_type(req.get_header_value("Content-Type")) != "application/json") {
    fail(res, 415, "a POST body must be sent as application/json");
    return true;
  }
  return false;
}

void LabAgent::allow_cors(const Request& req, Response& res) const {
  if (res.has_header("Vary")) return;  // once per reply: the error handler runs after the handlers
  // Tells caches that the reply depends on the Origin header, and doubles as the mark that this
  // function has run. set_header() appends, so a second run would send the headers twice.
  res.set_header("Vary", "Origin");
  if (req.has_header("Origin") && origin_allowed(req.get_header_value("Origin")))
    res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
}

// Uses up the oldest scripted reply for the path, so several for one path are served in the order
// they were queued. Call it with the mutex held. Paths are written without the /api prefix.
bool LabAgent::scripted(const std::string& path, Response& res) {
  for (auto it = script_.begin(); it != script_.end(); ++it) {
    if (it->path != path) continue;
    res.status = it->status;
    res.set_content(it->body, "application/json");
    script_.erase(it);
    return true;
  }
  return false;
}

void LabAgent::health(const std::string&, Response& res) {
  std::lock_guard lock(mutex_);
  if (scripted("/health", res)) return;
  reply(res, 200, Json{{"ok", true}, {"agent", "vostrik-lab"}});
}

void LabAgent::start_run(const std::string& text, Response& res) {
  {
    std::lock_guard lock(mutex_);
    if (scripted("/run", res)) return;
  }
  // Parsed and checked without the lock, which /health and /stats take.
  auto body = json_object(text, res);
  if (!body) return;
  auto doc = body->find("doc");
  if (doc == body->end()) return fail(res, 400, "the body needs a doc");
  // Zero, also the value when the field is absent, means a run without an end.
  double duration = 0;
  if (body->contains("durationSec")) {
    auto d = finite_number(*body, "durationSec");
    if (!d || *d < 0) return fail(res, 400, "durationSec must be a number of seconds, 0 or more");
    duration = std::min(*d, kMaxDurationSec);
  }
  auto design = parse_design(*doc);
  if (auto* message = std::get_if<std::string>(&design)) return fail(res, 400, *message);
  auto sim = std::make_unique<Simulation>(std::get<Design>(std::move(design)));
  std::lock_guard lock(mutex_);
  // A run during a run replaces it: every opening of the lab panel starts afresh.
  sim_ = std::move(sim);
  running_ = true;
  // 1.5 seconds becomes 1'500'000.
  duration_us_ = std::llround(duration * 1e6);
  // The start time and the run's clock are reset together: tick_locked() measures its target from
  // started_.
  started_ = std::chrono::steady_clock::now();
  clock_us_ = 0;
  refresh_stats_locked();
  reply(res, 200, Json{{"ok", true}, {"nodes", sim_->design().nodes.size()}});
}

void LabAgent::stats(const std::string&, Response& res) {
  std::shared_ptr<const std::string> body;
  {
    std::lock_guard lock(mutex_);
    if (scripted("/stats", res)) return;
    // Built when asked, at most once per 100 ms of the run, so an unwatched run costs no JSON.
    if (!stats_body_) refresh_stats_locked();
    // The copied pointer keeps this text alive after the mutex is released, even if a tick drops
    // or replaces the cached one while the reply is filled in.
    body = stats_body_;
  }
  res.status = 200;
  res.set_content(*body, "application/json");
}

void LabAgent::stop_run(const std::string& text, Response& res) {
  std::lock_guard lock(mutex_);
  if (scripted("/stop", res)) return;
  // The content is not used, but the body must still be a JSON object, such as {}.
  if (!json_object(text, res)) return;
  if (running_) {
    // Counts the time up to now, and must come before running_ is cleared, since tick_locked()
    // does nothing for a stopped run. The simulation is kept, so /stats goes on showing the final
    // figures.
    tick_locked();
    running_ = false;
    refresh_stats_locked();
  }
  reply(res, 200, Json{{"ok", true}});
}

void LabAgent::control(const std::string& text, Response& res) {
  std::lock_guard lock(mutex_);
  if (scripted("/ctl", res)) return;
  auto body = json_object(text, res);
  if (!body) return;
  auto node = body->find("nodeId");
  auto name = body->find("action");
  if (node == body->end() || !node->is_string()) return fail(res, 400, "nodeId must be a string");
  if (name == body->end() || !name->is_string()) return fail(res, 400, "action must be a string");
  auto action = action_of(name->get_ref<const std::string&>());
  if (!action) return fail(res, 400, "action must be kill, restore, degrade or undegrade");
  double factor = 1;
  if (*action == Action::Degrade) {
    auto f = finite_number(*body, "factor");
    if (!f || *f <= 0 || *f > 1000) return fail(res, 400, "degrade needs a factor above 0 and at most 1000");
    factor = *f;
  }
  if (!sim_ || !running_) return fail(res, 409, "no run is going");
  const auto& nodes = sim_->design().nodes;
  const std::string& id = node->get_ref<const std::string&>();
  auto it = std::find_if(nodes.begin(), nodes.end(), [&](const DesignNode& n) { return n.id == id; });
  if (it == nodes.end()) return fail(res, 404, "the run has no node " + id);
  // Brings the simulation up to the present first, so the action takes effect now and not at the
  // time of the last tick.
  tick_locked();
  // The simulation knows a node by its position in the design's list, not by its id.
  sim_->control(static_cast<int>(it - nodes.begin()), *action, factor);
  refresh_stats_locked();
  reply(res, 200, Json{{"ok", true}});
}

void LabAgent::script_reply(const std::string& text, Response& res) {
  auto body = json_object(text, res);
  if (!body) return;
  auto path = body->find("path");
  auto content = body->find("body");
  auto status = finite_number(*body, "status");
  if (path == body->end() || !path->is_string() || content == body->end() || !content->is_string() || !status ||
      *status < 100 || *status > 599)
    return fail(res, 400, "a scripted reply needs path, status (100-599) and body (text)");
  std::lock_guard lock(mutex_);
  // The path must be in the short form the handlers ask for, such as "/stats". A fractional status
  // is cut: 404.7 is stored as 404.
  script_.push_back(ScriptedReply{path->get<std::string>(), static_cast<int>(*status), content->get<std::string>()});
  reply(res, 200, Json{{"ok", true}});
}

void LabAgent::script_advance(const std::string& text, Response& res) {
  auto body = json_object(text, res);
  if (!body) return;
  auto ms = finite_number(*body, "ms");
  if (!ms || *ms < 0 || *ms > kMaxScriptAdvanceMs) return fail(res, 400, "ms must be a number from 0 to 3600000");
  std::lock_guard lock(mutex_);
  if (sim_ && running_) {
    clock_us_ += std::llround(*ms * 1000);
    // With a duration of 2'000'000 and the clock at 1'500'000, advancing 1000 ms gives 2'500'000,
    // which is cut to 2'000'000 and ends the run.
    if (duration_us_ > 0) clock_us_ = std::min(clock_us_, duration_us_);
    sim_->advance_to(clock_us_);
    if (duration_us_ > 0 && clock_us_ >= duration_us_) running_ = false;
  }
  refresh_stats_locked();
  reply(res, 200, Json{{"ok", true}, {"elapsedSec", elapsed_sec_locked()}});
}

void LabAgent::tick_locked() {
  if (!sim_ || !running_ || options_.script) return;
  auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
  std::int64_t target = wall.count();
  if (duration_us_ > 0) target = std::min(target, duration_us_);
  const std::int64_t before = clock_us_;
  const auto until = std::chrono::steady_clock::now() + kTickWork;
  // The time is read after a chunk, so each tick does at least one, and the last may run somewhat
  // past the limit. The loop ends early once the target is reached.
  while (!sim_->advance_to(target, kWorkChunk) && std::chrono::steady_clock::now() < until) {
  }
  // Behind the wall clock when the work ran out; the next ticks catch up as far as they can.
  clock_us_ = sim_->now_us();
  const bool ended = duration_us_ > 0 && clock_us_ >= duration_us_;
  if (ended) running_ = false;
  // Going from 1'290'000 to 1'310'000 changes the quotient from 12 to 13 and drops the text; going
  // on to 1'330'000 keeps it. The end of a run drops it regardless, so /stats reports running as
  // false.
  if (ended || clock_us_ / kStatsEveryUs != before / kStatsEveryUs) stats_body_.reset();
}

// Whole seconds, rounded down: 1'999'999 gives 1.
std::int64_t LabAgent::elapsed_sec_locked() const { return clock_us_ / 1'000'000; }

void LabAgent::refresh_stats_locked() {
  Json nodes = Json::array();
  // Before the first run there is no simulation, and the reply carries an empty node list.
  if (sim_) {
    for (const NodeStats& s : sim_->stats()) {
      const DesignNode& d = *s.node;
      nodes.push_back(Json{{"node", d.id},
                           {"label", d.label},
                           {"role", role_name(d.role)},
                           {"up", s.up},
                           {"ok", s.ok},
                           {"shed", s.shed},
                           {"down", s.down},
                           {"downstreamFail", s.downstream_fail},
                           {"p95Ms", s.p95_ms},
                           {"ownP95Ms", s.own_p95_ms},
                           {"slots", d.slots},
                           {"inflight", s.inflight},
                           {"queued", s.queued},
                           {"queueMax", d.queue_max}});
    }
  }
  Json body{{"running", running_}, {"elapsedSec", elapsed_sec_locked()}, {"nodes", std::move(nodes)}};
  // Makes a new string instead of changing the old one, which a /stats reply may still be reading
  // without the mutex.
  stats_body_ = std::make_shared<const std::string>(json_text(body));
}

}  // namespace labagent
