// The running agent, `vostrik -serve -port 0` as a process of its own, against hostile requests
// on loopback: each must get a JSON answer (or, for a stalled one, a closed connection) while
// /health keeps answering, and SIGTERM must end it promptly after every case. The binary is the
// build's own, or $VOSTRIK's.
#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using Json = nlohmann::ordered_json;

using Clock = std::chrono::steady_clock;

/** A raw loopback connection, for requests no HTTP client would send. */
class Raw {
 public:
  // A failed connect is only recorded here; a test that goes on to use the socket sees it as a
  // send() that returns false.
  explicit Raw(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Raw() { ::close(fd_); }
  bool connected() const { return connected_; }
  // The kernel may take only part of a large buffer, so this loops until everything is handed
  // over; false means the connection broke first.
  bool send(const std::string& data) {
    std::size_t at = 0;
    while (at < data.size()) {
      // Without MSG_NOSIGNAL, writing to a connection the agent has already closed would raise
      // SIGPIPE and end the whole test process.
      ssize_t n = ::send(fd_, data.data() + at, data.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<std::size_t>(n);
    }
    return true;
  }
  /** What arrives within `ms` or until the peer closes; `closed` tells which. */
  std::string receive(int ms, bool* closed = nullptr) {
    std::string out;
    // One fixed deadline for the whole call, so a peer that trickles bytes cannot stretch the
    // wait.
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      // The check on `left` has to come before poll(), which takes a negative timeout as "wait for
      // ever".
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[4096];
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      // Zero is an orderly close and a negative result a reset; both count as closed, and what
      // came before is still returned.
      if (n <= 0) {
        if (closed) *closed = true;
        return out;
      }
      out.append(buf, static_cast<std::size_t>(n));
      // A caller that passes `closed` wants to know how the connection ends, so for it a complete
      // reply does not stop the reading.
      if (out.find("\r\n\r\n") != std::string::npos && !closed) {
        // A whole reply with a Content-Length: stop once its body is in.
        auto head_end = out.find("\r\n\r\n") + 4;
        auto cl = out.find("Content-Length: ");
        // The length must be found inside the head, not in the body; 16 is the length of
        // "Content-Length: ". With a head of 120 bytes and a length of 30, reading stops at 150
        // bytes instead of waiting out the deadline on a kept-alive connection.
        if (cl != std::string::npos && cl < head_end &&
            out.size() >= head_end + std::stoul(out.substr(cl + 16)))
          break;
      }
    }
    if (closed) *closed = false;
    return out;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// rfind at position 0 is a prefix test and 9 is that prefix's length: "HTTP/1.1 404 Not Found"
// gives 404, an empty or cut-off reply gives 0.
int status_of(const std::string& reply) {
  return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
}
std::string body_of(const std::string& reply) {
  auto at = reply.find("\r\n\r\n");
  return at == std::string::npos ? "" : reply.substr(at + 4);
}
// Resident memory in kB, as Linux reports it in /proc; 0 when the process is gone or has no such
// line.
long rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// A complete document: dropping "meta" or a node's "x", or changing docVersion, gets it refused,
// as DocumentsTheEditorRefusesAreRefusedWithThePathOfTheFault checks.
Json doc_of(Json nodes, Json edges) {
  return Json{{"docVersion", 1}, {"id", "d"}, {"name", "n"}, {"nodes", std::move(nodes)}, {"edges", std::move(edges)},
              {"meta", {{"createdAt", ""}, {"modifiedAt", ""}}}};
}
Json node(const char* type, Json contract = Json::object()) {
  return Json{{"type", type}, {"x", 0}, {"y", 0}, {"label", type}, {"contract", std::move(contract)}};
}
Json value(double v) { return Json{{"value", v}, {"prov", "assumed"}}; }
Json edge(const std::string& from, const std::string& to) {
  return Json{{"from", from}, {"to", to}, {"fromSide", "right"}, {"toSide", "left"}};
}

// Each test gets an agent of its own, so runs and memory readings do not carry over; TearDown()
// adds the check that SIGTERM still ends it cleanly after what the test did.
class HostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("VOSTRIK") ? std::getenv("VOSTRIK") : VOSTRIK_BINARY;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::execl(binary, binary, "-serve", "-port", "0", static_cast<char*>(nullptr));
      // Reached only if execl fails. _Exit skips the exit handlers copied from the test process,
      // and the child's end closes the pipe, so the parent's fgets returns null instead of
      // hanging.
      std::_Exit(127);
    }
    ::close(out[1]);
    // "vostrik lab agent listening on http://127.0.0.1:PORT/api"
    FILE* banner = ::fdopen(out[0], "r");
    char line[256] = "";
    // Blocks until the banner's newline, which also means the tests start only once the agent says
    // it is listening. End of file is seen only because the parent has closed its own copy of the
    // write end.
    ASSERT_NE(std::fgets(line, sizeof line, banner), nullptr) << binary << " did not start";
    std::fclose(banner);
    const char* at = std::strstr(line, "127.0.0.1:");
    ASSERT_NE(at, nullptr) << line;
    port_ = std::atoi(at + 10);
  }
  void TearDown() override {
    // googletest calls TearDown() even when SetUp() failed. kill() with pid 0 would signal the
    // test's own process group, and with -1 every process it may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    pid_t done = 0;
    const auto until = Clock::now() + std::chrono::seconds(5);
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // waitpid still returning 0 means the agent is running after the deadline; it is killed and
    // reaped so that it does not outlive its test.
    if (done == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      ADD_FAILURE() << "SIGTERM did not end the agent within 5 s";
    } else {
      // Dying from the signal is a failure too: the agent has to handle SIGTERM and exit with 0. A
      // crash during the test body also shows up here.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the agent ended with status " << status;
    }
  }

  /** A client that gives up after `seconds`: an answer slower than that counts as none. */
  httplib::Client client(int seconds = 2) {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(seconds, 0);
    c.set_connection_timeout(seconds, 0);
    return c;
  }
  bool healthy() {
    auto r = client().Get("/api/health");
    return r && r->status == 200;
  }
  // `extra` must end with the blank line that completes the head: "\r\n" alone will do when there
  // are no further headers.
  std::string head(const std::string& request_line, const std::string& extra = "") {
    return request_line + "\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n" + extra;
  }
  // A large design takes the agent a while to read and start on a loaded machine; what the tests
  // check is that health and stop answer meanwhile, so the start itself gets a longer wait.
  int post_run(const Json& doc, double duration = 0) {
    auto r = client(15).Post("/api/run", Json{{"doc", doc}, {"durationSec", duration}}.dump(), "application/json");
    return r ? r->status : 0;
  }

  pid_t pid_ = 0;
  int port_ = 0;
};

// %FF and a lone %C3 decode to bytes that are not valid UTF-8, and the last path sends such bytes
// raw. By default nlohmann's dump() throws on them, so an error text quoting the path unchanged
// could not be serialized.
TEST_F(HostileTest, PathsThatAreNotUtf8GetAJsonNotFound) {
  for (const char* path : {"/%FF", "/api/%C3", "/api/health%FF", "/\xff\xfe"}) {
    Raw raw(port_);
    ASSERT_TRUE(raw.send(head(std::string("GET ") + path + " HTTP/1.1", "\r\n")));
    const std::string reply = raw.receive(2000);
    EXPECT_EQ(status_of(reply), 404) << path;
    // With exceptions off, a malformed body parses to a discarded value, which is no object and so
    // fails the check below with the reply printed.
    Json body = Json::parse(body_of(reply), nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error")) << path << ": " << reply;
  }
  EXPECT_TRUE(healthy());
}

TEST_F(HostileTest, DeepNestingIsRefusedBeforeItIsBuilt) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += R"({"a":)";
  deep += "1";
  // One object halfway gets a second member after its nested value. That piece closes its own
  // brace, so the body stays well-formed and the 400 can only be about depth.
  for (int i = 0; i < 100000; ++i) deep += i == 50000 ? R"(,"b":1})" : "}";
  auto r = client(10).Post("/api/run", R"({"doc":)" + deep + "}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_EQ(Json::parse(r->body, nullptr, false).value("error", ""), "the body nests deeper than 64 levels");
  EXPECT_TRUE(healthy());
}

TEST_F(HostileTest, DesignsThatStalledTheClockRunWhileHealthAndStopAnswer) {
  struct Case {
    const char* what;
    Json doc;
  };
  Json chain = {{"c", node("user", {{"baseRps", value(50)}})}};
  Json chain_edges = {{"e0", edge("c", "n0")}};
  // The client counts as a node, so 9,999 servers make 10,000, the most parse_design accepts. "e0"
  // already joins the client to n0, so the loop adds edges from i = 1: e1 runs from n0 to n1.
  for (int i = 0; i < 10000 - 1; ++i) {
    chain["n" + std::to_string(i)] = node("server");
    if (i > 0) chain_edges["e" + std::to_string(i)] = edge("n" + std::to_string(i - 1), "n" + std::to_string(i));
  }
  Json queues = {{"c", node("user", {{"baseRps", value(1e5)}})}};
  Json queue_edges = Json::object();
  for (int i = 0; i < 5000; ++i) {
    queues["q" + std::to_string(i)] = node("queue", {{"concurrencyPerReplica", value(0)}});
    queue_edges["e" + std::to_string(i)] = edge("c", "q" + std::to_string(i));
  }
  // The rates sit at the ends of what a double can hold: 1e300 a second leaves practically no gap
  // between arrivals, while 1e-300 puts them about 1e306 microseconds apart, far past a 64-bit
  // count.
  const Case cases[] = {
      {"baseRps 1e300", doc_of({{"c", node("user", {{"baseRps", value(1e300)}})}, {"s", node("server")}}, {{"e", edge("c", "s")}})},
      {"baseRps 1e-300", doc_of({{"c", node("user", {{"baseRps", value(1e-300)}})}, {"s", node("server")}}, {{"e", edge("c", "s")}})},
      {"baseRps 1e9", doc_of({{"c", node("user", {{"baseRps", value(1e9)}})}, {"s", node("server")}}, {{"e", edge("c", "s")}})},
      {"a 0 ms queue feeding itself",
       doc_of({{"c", node("user")}, {"q", node("queue", {{"serviceTimeMs", value(0)}})}}, {{"e", edge("c", "q")}, {"l", edge("q", "q")}})},
      {"a 10,000-node chain", doc_of(chain, chain_edges)},
      {"5,000 queues that never serve", doc_of(queues, queue_edges)},
  };
  const long rss_before = rss_kb(pid_);
  for (const Case& c : cases) {
    ASSERT_EQ(post_run(c.doc), 200) << c.what;
    // Six probes 150 ms apart watch about 0.9 s of each run, and healthy() counts an answer slower
    // than 2 s as a failure.
    for (int probe = 0; probe < 6; ++probe) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      EXPECT_TRUE(healthy()) << c.what << ", probe " << probe;
    }
    auto stats = client().Get("/api/stats");
    ASSERT_TRUE(stats) << c.what;
    // A clock that overflowed would show up as a negative time.
    EXPECT_GE(Json::parse(stats->body)["elapsedSec"].get<double>(), 0) << c.what;
    auto stop = client().Post("/api/stop", "{}", "application/json");
    ASSERT_TRUE(stop) << c.what;
    EXPECT_EQ(stop->status, 200) << c.what;
  }
  // Bounded by the run's live-request bound, not by 5,000 queues of 10,000 each.
  EXPECT_LT(rss_kb(pid_) - rss_before, 400 * 1024);
}

TEST_F(HostileTest, AnEndlessDurationKeepsRunningWithASaneClock) {
  // 1e300 seconds is 1e306 microseconds, while a signed 64-bit integer ends near 9.2e18. The run
  // must neither end at once nor report a wild time.
  ASSERT_EQ(post_run(doc_of({{"c", node("user")}, {"s", node("server")}}, {{"e", edge("c", "s")}}), 1e300), 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  Json stats = Json::parse(client().Get("/api/stats")->body);
  EXPECT_EQ(stats["running"], true);
  EXPECT_GE(stats["elapsedSec"].get<double>(), 1);
  EXPECT_LT(stats["elapsedSec"].get<double>(), 60);
}

TEST_F(HostileTest, ChunkedBodiesAreBoundedAndForeignOnesRefusedBeforeTheBody) {
  const std::string chunk(1 << 20, 'x');
  auto chunked = [&](std::size_t megabytes, const std::string& origin) {
    Raw raw(port_);
    std::string request = head("POST /api/run HTTP/1.1", origin + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Chunk sizes are hexadecimal: "d" is the 13 bytes of {"doc":{"a":" and the string left open
    // there takes in the x's that follow.
    request += "d\r\n{\"doc\":{\"a\":\"\r\n";
    raw.send(request);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    for (std::size_t i = 0; i < megabytes; ++i)
      if (!raw.send(size + chunk + "\r\n")) break;  // the agent closed after answering
    raw.send("4\r\n\"}}}\r\n0\r\n\r\n");
    return raw.receive(5000);
  };
  const long before = rss_kb(pid_);
  const std::string big = chunked(100, "");
  EXPECT_EQ(status_of(big), 413) << big.substr(0, 200);
  // 48 MiB is less than half of the 100 MiB sent, so a body held in memory would exceed it.
  EXPECT_LT(rss_kb(pid_) - before, 48 * 1024) << "the body was kept";

  // A foreign page's request is answered from its head: the body need not (and does not) follow.
  Raw raw(port_);
  raw.send(head("POST /api/run HTTP/1.1",
                "Origin: https://attacker.example\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
  const std::string refused = raw.receive(2000);
  EXPECT_EQ(status_of(refused), 403) << refused;
  EXPECT_EQ(Json::parse(body_of(refused), nullptr, false).value("error", ""), "the origin https://attacker.example may not use this agent");

  // So is a client that waits for 100 Continue.
  Raw waiting(port_);
  waiting.send(head("POST /api/run HTTP/1.1",
                    "Origin: https://attacker.example\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n"
                    "Expect: 100-continue\r\n\r\n"));
  // status_of() reads the first status line, so an interim 100 Continue ahead of the refusal would
  // fail this.
  EXPECT_EQ(status_of(waiting.receive(2000)), 403);
  EXPECT_EQ(Json::parse(client().Get("/api/stats")->body)["nodes"].size(), 0u) << "a refused body started a run";
  EXPECT_TRUE(healthy());
}

TEST_F(HostileTest, DocumentsTheEditorRefusesAreRefusedWithThePathOfTheFault) {
  const Json good = doc_of({{"c", node("user")}, {"s", node("server")}}, {{"e", edge("c", "s")}});
  // Starts a valid run of two nodes first, so the last check can tell whether a refused document
  // replaced it.
  ASSERT_EQ(post_run(good), 200);
  struct Case {
    const char* what;
    Json doc;
    const char* error;
  };
  // Each copy gets a single fault, so the expected error can name just one path.
  Json v2 = good, north = good, no_meta = good, guessed = good, no_x = good;
  v2["docVersion"] = 2;
  north["edges"]["e"]["fromSide"] = "north";
  no_meta.erase("meta");
  guessed["nodes"]["s"]["contract"]["replicas"] = {{"value", 2}, {"prov", "guessed"}};
  no_x["nodes"]["s"].erase("x");
  const Case cases[] = {
      {"docVersion 2", v2, "doc.docVersion: expected 1"},
      {"fromSide north", north, "doc.edges.e.fromSide: expected one of top, right, bottom, left"},
      {"no meta", no_meta, "doc.meta: expected an object"},
      {"prov guessed", guessed, "doc.nodes.s.contract.replicas.prov: expected one of preset, assumed, measured, config"},
      {"a node without x", no_x, "doc.nodes.s.x: expected a number"},
  };
  for (const Case& c : cases) {
    auto r = client().Post("/api/run", Json{{"doc", c.doc}, {"durationSec", 0}}.dump(), "application/json");
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, 400) << c.what;
    EXPECT_EQ(Json::parse(r->body, nullptr, false).value("error", ""), c.error) << c.what;
  }
  EXPECT_EQ(Json::parse(client().Get("/api/stats")->body)["nodes"].size(), 2u) << "a refused document replaced the run";
}

TEST_F(HostileTest, ErrorRepliesSayVaryOriginOnce) {
  httplib::Client c("127.0.0.1", port_);
  for (const char* path : {"/api/nope", "/api/run"}) {
    auto r = c.Get(path, {{"Origin", "vantrel://app"}});
    ASSERT_TRUE(r) << path;
    EXPECT_GE(r->status, 400) << path;
    // The headers are a multimap, so a Vary added in two places would count as 2.
    EXPECT_EQ(r->headers.count("Vary"), 1u) << path;
  }
}

TEST_F(HostileTest, SlowClientsAreCutOffAndDoNotStarveHealth) {
  // Twelve clients that each send a header byte every 200 ms: more than httplib's 8 workers, and
  // slower than the 2 s a request's head may take.
  std::atomic<bool> done{false};
  std::atomic<int> cut{0};
  std::vector<std::thread> slow;
  for (int i = 0; i < 12; ++i) {
    slow.emplace_back([&] {
      Raw raw(port_);
      // About 160 bytes at 200 ms each would take some 32 s, so no client finishes its request
      // before the test ends.
      const std::string request = head("GET /api/health HTTP/1.1", "X-Slow: " + std::string(100, 'x') + "\r\n\r\n");
      for (char ch : request) {
        if (done) return;
        bool closed = !raw.send(std::string(1, ch));
        // Serves as both the pause between bytes and the watch for the agent closing the
        // connection.
        if (!closed) raw.receive(200, &closed);
        if (closed) {
          ++cut;
          return;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int probe = 0; probe < 5; ++probe) EXPECT_TRUE(healthy()) << "probe " << probe;
  // Past the 2 s head deadline, and past a SYN retry for connections beyond httplib's listen backlog of 5.
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
  done = true;
  for (auto& t : slow) t.join();
  // A thread stopped by `done` returns without counting, so 12 means the agent itself closed each
  // connection.
  EXPECT_EQ(cut, 12) << "slow clients kept their connection past the deadline";
}

}  // namespace
