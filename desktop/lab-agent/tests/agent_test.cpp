// The lab agent through its HTTP interface, on a free loopback port in script mode (time moves
// only when a test advances it), so every figure below is worked out by hand.
#include <gtest/gtest.h>

#include <thread>

#include "agent.hpp"

namespace labagent {
namespace {

using httplib::Headers;

// An absent header reads as an empty string, so a comparison fails with a message instead of
// dereferencing end().
std::string header(const Headers& headers, const char* name) {
  auto it = headers.find(name);
  return it == headers.end() ? "" : it->second;
}

/** A design of a client `c` calling a service `api`, optionally calling a database `db`. */
Json design(double rps, double service_ms, int concurrency, bool with_db = false) {
  Json contract{{"serviceTimeMs", {{"value", service_ms}, {"prov", "assumed"}}},
                {"concurrencyPerReplica", {{"value", concurrency}, {"prov", "assumed"}}}};
  // The contract of `c` holds its send rate, that of `api` its service time and concurrency. `c`
  // is inserted before `api` on purpose: a test expects the statistics in this order.
  Json doc{{"docVersion", 1},
           {"id", "d"},
           {"name", "two nodes"},
           {"nodes",
            {{"c", {{"type", "user"}, {"label", "Shopper"}, {"x", 0}, {"y", 0},
                    {"contract", {{"baseRps", {{"value", rps}, {"prov", "assumed"}}}}}}},
             {"api", {{"type", "server"}, {"label", "API"}, {"x", 200}, {"y", 0}, {"contract", contract}}}}},
           {"edges", {{"e1", {{"from", "c"}, {"to", "api"}, {"fromSide", "right"}, {"toSide", "left"}}}}},
           {"meta", {{"createdAt", "2024-01-01T00:00:00.000Z"}, {"modifiedAt", "2024-01-01T00:00:00.000Z"}}}};
  // The database carries no contract, so tests that use it count its requests and check no latency
  // of it.
  if (with_db) {
    doc["nodes"]["db"] = Json{{"type", "database"}, {"label", "Orders DB"}, {"x", 400}, {"y", 0}};
    doc["edges"]["e2"] = Json{{"from", "api"}, {"to", "db"}, {"fromSide", "right"}, {"toSide", "left"}};
  }
  return doc;
}

// Each test gets its own agent, server thread and client, so no run or scripted reply carries over
// to the next. Requests go through post and get, both checked by settle, and simulated time stands
// still between calls to advance.
class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 picks a free port, which bind returns. Port 4000 becomes an extra allowed origin,
    // which the origin test relies on, and the last value turns on script mode.
    agent_ = std::make_unique<LabAgent>(AgentOptions{0, {"http://127.0.0.1:4000"}, true});
    auto port = agent_->bind();
    ASSERT_TRUE(port);
    port_ = *port;
    // serve blocks until stop, so it needs a thread of its own; the port is already known from
    // bind.
    server_ = std::thread([this] { agent_->serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // Waits for the server thread to answer, with at most 200 pauses of 5 ms, so about a second of
    // sleep.
    for (int i = 0; i < 200 && !client_->Get("/api/health"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void TearDown() override {
    // stop makes serve return, which lets the join end. The join must come before agent_ is
    // destroyed, as the thread still uses it.
    agent_->stop();
    server_.join();
  }

  /** A reply with its body parsed, which every reply of the agent must allow. */
  struct Reply {
    int status;
    Json body;
    Headers headers;
  };
  Reply post(const std::string& path, const Json& body, const Headers& headers = {}) {
    return settle(client_->Post(path, headers, body.dump(), "application/json"));
  }
  Reply get(const std::string& path, const Headers& headers = {}) { return settle(client_->Get(path, headers)); }
  static Reply settle(const httplib::Result& r) {
    EXPECT_TRUE(r) << "no reply: " << httplib::to_string(r.error());
    // Without a response there is nothing to read through `r`; status 0 then matches no status a
    // test expects.
    if (!r) return {0, nullptr, {}};
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value that the
    // next check reports along with the body.
    Json body = Json::parse(r->body, nullptr, false);
    EXPECT_FALSE(body.is_discarded()) << "reply is not JSON: " << r->body;
    return {r->status, body, r->headers};
  }

  // A duration of 0 sets no end: a run started with it is still going after 10 s.
  void run(const Json& doc, double duration = 0) {
    ASSERT_EQ(post("/api/run", Json{{"doc", doc}, {"durationSec", duration}}).status, 200);
  }
  void advance(double ms) { ASSERT_EQ(post("/api/script/advance", Json{{"ms", ms}}).status, 200); }
  // The statistics are an array in document order, so an id has to be searched for. ASSERT_* needs
  // a void function, hence ADD_FAILURE and a null result.
  Json node(const Json& stats, const std::string& id) {
    for (const auto& n : stats["nodes"])
      if (n["node"] == id) return n;
    ADD_FAILURE() << "no stats for " << id;
    return nullptr;
  }

  std::unique_ptr<LabAgent> agent_;
  int port_ = 0;
  std::thread server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(AgentTest, UnderloadedServiceServesEveryRequestInItsServiceTime) {
  // 10 rps, one every 100 ms, each 50 ms of work on 2 slots: nothing waits. After 10 s the requests
  // sent at 0 … 9900 ms are done and the one sent at 10000 ms is in progress.
  run(design(10, 50, 2));
  // The end is inclusive: the request due at exactly 10000 ms is sent too, which makes 101 sent
  // and 100 done.
  advance(10000);
  Reply r = get("/api/stats");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["running"], true);
  EXPECT_EQ(r.body["elapsedSec"], 10);
  ASSERT_EQ(r.body["nodes"].size(), 2u);
  // Sorting by id would put `api` first.
  EXPECT_EQ(r.body["nodes"][0]["node"], "c");  // the document's order
  Json c = node(r.body, "c");
  Json api = node(r.body, "api");
  EXPECT_EQ(c["role"], "generator");
  EXPECT_EQ(c["label"], "Shopper");
  EXPECT_EQ(c["ok"], 100);
  EXPECT_EQ(c["p95Ms"], 50.0);
  EXPECT_EQ(api["role"], "service");
  EXPECT_EQ(api["ok"], 100);
  EXPECT_EQ(api["shed"], 0);
  EXPECT_EQ(api["inflight"], 1);
  EXPECT_EQ(api["queued"], 0);
  EXPECT_EQ(api["slots"], 2);
  // Four waiting places for each of the 2 slots.
  EXPECT_EQ(api["queueMax"], 8);
  EXPECT_EQ(api["p95Ms"], 50.0);
  EXPECT_EQ(api["ownP95Ms"], 50.0);
}

TEST_F(AgentTest, SaturatedServiceSustainsItsCapacityQueuesAndSheds) {
  // 100 rps against 2 slots × 50 ms = 40 rps. The slots finish at 50, 100, … 10000 ms (200) and at
  // 60, 110, … 9960 ms (199): 399 served in 10 s. Of the 1001 arrivals, 2 are in service and the
  // queue of 4 × 2 is full, so 592 were shed. In the steady state a request waits behind 8 others
  // for 200 ms, then works 50 ms: p95 250 ms, own work 50 ms. Shed requests fail the client.
  run(design(100, 50, 2));
  // At 10000 ms a finish and an arrival coincide. The finish was scheduled at 9950 ms and the
  // arrival at 9990 ms, so the finish runs first and the arrival gets the queue place it frees.
  advance(10000);
  Reply r = get("/api/stats");
  Json api = node(r.body, "api");
  Json c = node(r.body, "c");
  EXPECT_EQ(api["ok"], 399);
  EXPECT_EQ(api["inflight"], 2);
  EXPECT_EQ(api["queued"], 8);
  EXPECT_EQ(api["shed"], 592);
  EXPECT_EQ(api["p95Ms"], 250.0);
  EXPECT_EQ(api["ownP95Ms"], 50.0);
  EXPECT_EQ(c["ok"], 399);
  EXPECT_EQ(c["downstreamFail"], 592);
  EXPECT_EQ(c["p95Ms"], 250.0);
}

TEST_F(AgentTest, KillRefusesTrafficAndFailsEveryCallerUntilRestored) {
  run(design(10, 10, 4, true));
  // A request reaches `db` 10 ms after it is sent. The one sent at 900 ms arrives at 910 ms and
  // has to be done by 1000 ms, or the kill would count it as down as well.
  advance(1000);
  ASSERT_EQ(post("/api/ctl", Json{{"nodeId", "db"}, {"action", "kill"}}).status, 200);
  advance(1000);  // 10 arrivals at the dead database
  Reply r = get("/api/stats");
  Json db = node(r.body, "db");
  EXPECT_EQ(db["up"], false);
  EXPECT_EQ(db["down"], 10);
  EXPECT_EQ(node(r.body, "api")["downstreamFail"], 10);
  EXPECT_EQ(node(r.body, "c")["downstreamFail"], 10);
  const int ok_before = node(r.body, "c")["ok"];

  // The request sent at 2000 ms is still at `api` when `db` comes back. It arrives at 2010 ms and
  // is the first of the ten new successes; the one sent at 2900 ms is the last.
  ASSERT_EQ(post("/api/ctl", Json{{"nodeId", "db"}, {"action", "restore"}}).status, 200);
  advance(1000);
  r = get("/api/stats");
  EXPECT_EQ(node(r.body, "db")["up"], true);
  EXPECT_EQ(node(r.body, "c")["downstreamFail"], 10);
  EXPECT_EQ(node(r.body, "c")["ok"], ok_before + 10);
}

TEST_F(AgentTest, DegradeMultipliesTheServiceTimeAndUndegradeUndoesIt) {
  run(design(10, 20, 4));
  // 20 ms × 4 = 80 ms. The factor is read when a request starts, so setting it before time moves
  // makes every sample slow.
  ASSERT_EQ(post("/api/ctl", Json{{"nodeId", "api"}, {"action", "degrade"}, {"factor", 4}}).status, 200);
  advance(2000);
  EXPECT_EQ(node(get("/api/stats").body, "api")["ownP95Ms"], 80.0);
  ASSERT_EQ(post("/api/ctl", Json{{"nodeId", "api"}, {"action", "undegrade"}}).status, 200);
  // The request started at 2000 ms keeps its 80 ms. Those sent at 2100 … 31900 ms then add 299
  // samples of 20 ms, more than the 256 kept.
  advance(30000);  // the window of recent latencies has moved past the slow ones
  EXPECT_EQ(node(get("/api/stats").body, "api")["ownP95Ms"], 20.0);
}

TEST_F(AgentTest, RunReplacesTheRunningOneAndStopFreezesIt) {
  run(design(10, 50, 2));
  advance(5000);
  // Posted without a stop in between: the new run takes over with its own nodes and with time and
  // counts at zero.
  run(design(10, 50, 2, true));
  Reply r = get("/api/stats");
  EXPECT_EQ(r.body["elapsedSec"], 0);
  EXPECT_EQ(r.body["nodes"].size(), 3u);
  EXPECT_EQ(node(r.body, "c")["ok"], 0);

  advance(1000);
  ASSERT_EQ(post("/api/stop", Json::object()).status, 200);
  // Still answered with 200, but a stopped run does not move: elapsedSec stays 1 instead of
  // becoming 6.
  advance(5000);
  r = get("/api/stats");
  EXPECT_EQ(r.body["running"], false);
  EXPECT_EQ(r.body["elapsedSec"], 1);
  // `api` is a node of the stopped run, so the 409 is about the run having ended and not about the
  // id.
  EXPECT_EQ(post("/api/ctl", Json{{"nodeId", "api"}, {"action", "kill"}}).status, 409);
}

TEST_F(AgentTest, ARunWithADurationEndsOnItsOwn) {
  run(design(10, 50, 2), 2);
  // Goes 1 s past the end, so an elapsedSec of 2 shows that time halts at the duration, not where
  // the advance asked.
  advance(3000);
  Reply r = get("/api/stats");
  EXPECT_EQ(r.body["running"], false);
  EXPECT_EQ(r.body["elapsedSec"], 2);
}

TEST_F(AgentTest, BadInputGetsAClearErrorAndTheAgentKeepsRunning) {
  struct Case {
    const char* what;
    std::string path;
    std::string body;
    int status;
    std::string error;
  };
  Json no_type = design(10, 50, 2);
  no_type["nodes"]["api"].erase("type");
  Json bad_contract = design(10, 50, 2);
  bad_contract["nodes"]["api"]["contract"]["replicas"] = Json{{"value", "two"}};
  // The rows pin which fault is named as well as its wording: the document without docVersion
  // lacks meta too, yet docVersion is reported.
  const Case cases[] = {
      {"not JSON", "/api/run", "{doc:", 400, "the body is not JSON"},
      {"not an object", "/api/run", "[1]", 400, "the body must be a JSON object"},
      {"no doc", "/api/run", "{}", 400, "the body needs a doc"},
      {"no version", "/api/run", R"({"doc":{"edges":{}}})", 400, "doc.docVersion: expected 1"},
      {"node without type", "/api/run", Json{{"doc", no_type}}.dump(), 400, "doc.nodes.api.type: expected a non-empty string"},
      {"contract not a number", "/api/run", Json{{"doc", bad_contract}}.dump(), 400,
       "doc.nodes.api.contract.replicas.value: expected a finite number"},
      {"negative duration", "/api/run", Json{{"doc", design(1, 1, 1)}, {"durationSec", -1}}.dump(), 400,
       "durationSec must be a number of seconds, 0 or more"},
      {"unknown action", "/api/ctl", R"({"nodeId":"api","action":"explode"})", 400,
       "action must be kill, restore, degrade or undegrade"},
      {"degrade without factor", "/api/ctl", R"({"nodeId":"api","action":"degrade"})", 400,
       "degrade needs a factor above 0 and at most 1000"},
      {"unknown node", "/api/ctl", R"({"nodeId":"ghost","action":"kill"})", 404, "the run has no node ghost"},
      {"unknown path", "/api/nope", "{}", 404, "no such path: /api/nope"},
  };
  // Started first so that the ctl rows have a run to act on and the last check can show that no
  // bad request replaced it.
  run(design(10, 50, 2));
  for (const Case& c : cases) {
    // Sent as raw text, because post takes a parsed Json and could not carry a broken body.
    Reply r = settle(client_->Post(c.path, c.body, "application/json"));
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.body.value("error", ""), c.error) << c.what;
  }
  EXPECT_EQ(get("/api/run").status, 405);
  EXPECT_EQ(get("/api/health").status, 200);
  EXPECT_EQ(get("/api/stats").body["nodes"].size(), 2u);  // the good run is still there
}

TEST_F(AgentTest, ABodyOverTheLimitIsDrainedAndAnsweredWith413) {
  // The client must read the error, not a reset connection, and the agent must go on serving.
  std::string big = R"({"doc":")" + std::string(50 * 1024 * 1024, 'x') + R"("})";
  // The body is about 50 MiB against a limit of 16 MiB. The long timeouts leave room to send all
  // of it and then read the answer.
  client_->set_write_timeout(30, 0);
  client_->set_read_timeout(30, 0);
  Reply r = settle(client_->Post("/api/run", big, "application/json"));
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.body.value("error", ""), "the body is over the 16777216-byte limit");
  EXPECT_EQ(get("/api/health").status, 200);
  EXPECT_EQ(get("/api/stats").body["running"], false);
}

TEST_F(AgentTest, RefusesForeignHostsOriginsAndNonJsonPostsBeforeActing) {
  const std::string port = std::to_string(port_);
  const std::string body = Json{{"doc", design(10, 50, 2)}}.dump();
  struct Case {
    const char* what;
    Headers headers;
    std::string content_type;
    int status;
    bool foreign;  // a foreign page must not be able to read even the refusal
  };
  // The origin is judged before the content type: text/plain gets 403 from a foreign page but 415
  // from an allowed one. Browsers send a text/plain post without a preflight, so the agent has to
  // refuse it on the post itself. The form post has no Origin and still gets as far as the content
  // type check.
  const Case cases[] = {
      {"rebound host", {{"Host", "attacker.example:" + port}}, "application/json", 403, false},
      {"host on another port", {{"Host", "127.0.0.1:1"}}, "application/json", 403, false},
      {"foreign origin", {{"Origin", "https://attacker.example"}}, "application/json", 403, true},
      {"null origin", {{"Origin", "null"}}, "application/json", 403, true},
      {"text/plain post", {{"Origin", "https://attacker.example"}}, "text/plain", 403, true},
      {"text/plain post from the app", {{"Origin", "http://127.0.0.1:4000"}}, "text/plain", 415, false},
      {"form post", {}, "application/x-www-form-urlencoded", 415, false},
  };
  for (const Case& c : cases) {
    Reply r = settle(client_->Post("/api/run", c.headers, body, c.content_type.c_str()));
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_TRUE(r.body.contains("error")) << c.what;
    if (c.foreign) {
      EXPECT_FALSE(r.headers.count("Access-Control-Allow-Origin")) << c.what;
    }
  }
  // Must come before the accepted posts below, since those do start runs.
  EXPECT_EQ(get("/api/stats").body["nodes"].size(), 0u) << "a refused /run started a run";
  EXPECT_EQ(get("/api/stats", {{"Host", "attacker.example:" + port}}).status, 403);

  // The app's own pages, by either loopback name, are served.
  for (const char* origin : {"vantrel://app", "http://127.0.0.1:5173", "http://127.0.0.1:4000"}) {
    // Only port 4000 was passed in by SetUp; the other two origins are accepted without it. The
    // charset parameter must not turn the JSON content type into a 415.
    Reply r = settle(client_->Post("/api/run", {{"Origin", origin}, {"Host", "localhost:" + port}}, body,
                                   "application/json; charset=utf-8"));
    EXPECT_EQ(r.status, 200) << origin;
    EXPECT_EQ(header(r.headers, "Access-Control-Allow-Origin"), origin);
  }
}

TEST_F(AgentTest, PreflightAllowsOnlyTheAppsOrigins) {
  const Headers preflight = {{"Access-Control-Request-Method", "GET"},
                             {"Access-Control-Request-Headers", "content-type"}};
  for (const char* path : {"/api/health", "/api/run", "/api/stats", "/api/stop", "/api/ctl"}) {
    // Copied for each request because Headers is a multimap: emplace would add a second Origin,
    // not replace the first.
    Headers ok = preflight;
    ok.emplace("Origin", "vantrel://app");
    Reply r = settle(client_->Options(path, ok));
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(header(r.headers, "Access-Control-Allow-Origin"), "vantrel://app");
    EXPECT_EQ(header(r.headers, "Access-Control-Allow-Headers"), "Content-Type");

    Headers bad = preflight;
    bad.emplace("Origin", "https://attacker.example");
    r = settle(client_->Options(path, bad));
    EXPECT_EQ(r.status, 403) << path;
    EXPECT_FALSE(r.headers.count("Access-Control-Allow-Origin")) << path;
  }
}

TEST_F(AgentTest, ScriptedRepliesAreServedOnceInOrder) {
  // The path is given without its /api prefix, and the body is a string sent as it stands, so it
  // need not be JSON.
  ASSERT_EQ(post("/api/script/reply", Json{{"path", "/stats"}, {"status", 503}, {"body", R"({"error":"busy"})"}}).status, 200);
  ASSERT_EQ(post("/api/script/reply", Json{{"path", "/stats"}, {"status", 200}, {"body", "not json"}}).status, 200);
  EXPECT_EQ(get("/api/stats").status, 503);
  // Fetched without settle, which would fail the test on a body that is not JSON.
  auto raw = client_->Get("/api/stats");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->body, "not json");
  EXPECT_EQ(get("/api/stats").body["running"], false);  // the real reply again
}

TEST(AgentBind, ATakenPortIsReportedNotServed) {
  LabAgent first(AgentOptions{0, {}, true});
  auto port = first.bind();
  ASSERT_TRUE(port);
  // `first` stays alive and holds the port. An empty result from bind is what main turns into its
  // error message and exit code 1.
  LabAgent second(AgentOptions{*port, {}, true});
  EXPECT_FALSE(second.bind());
}

}  // namespace
}  // namespace labagent
