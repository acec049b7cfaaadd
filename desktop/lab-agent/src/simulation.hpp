#pragma once
// The design as a queueing simulation in simulated time. Generators emit evenly spaced requests at
// their rate; a request takes a slot at a node (or waits in its queue, or is shed when that is full),
// holds it for the node's service time, then calls every downstream node and completes when they
// all have: a failure anywhere below counts as downstreamFail at every caller on its path. A queue
// answers its caller after its own work and passes the message on without the caller waiting.
// Service times are exact (at least 1 µs, so simulated time always moves), so every figure of a
// small design can be worked out by hand. Bounds keep any design's run finite: a call more than
// kMaxCallDepth hops below its client answers at once, as a cycle does, and an arrival while
// kMaxLiveRequests are under way in the whole run is shed.
#include <cstdint>
#include <deque>
#include <queue>
#include <string>
#include <vector>

#include "design.hpp"

namespace labagent {

struct NodeStats {
  const DesignNode* node;
  bool up;
  std::int64_t ok, shed, down, downstream_fail;
  double p95_ms, own_p95_ms;
  int inflight, queued;
};

enum class Action { Kill, Restore, Degrade, Undegrade };

constexpr int kMaxCallDepth = 64;
constexpr std::size_t kMaxLiveRequests = 500000;

class Simulation {
 public:
  explicit Simulation(Design design);

  /** Runs the events due up to `t_us` microseconds since the start, stopping early once `budget`
   *  units of work (an event or an arrival each) are done; true when it reached `t_us`. Time never
   *  goes back. */
  bool advance_to(std::int64_t t_us, std::uint64_t budget = UINT64_MAX);
  std::int64_t now_us() const { return now_; }

  /** Applies a chaos action to the node at `index`; `factor` only for Degrade (> 0). */
  void control(int index, Action action, double factor = 1);

  std::vector<NodeStats> stats() const;
  const Design& design() const { return design_; }
  /** Requests that entered a node so far (generator emissions included): the benchmark's figure. */
  std::uint64_t arrivals() const { return arrivals_; }

 private:
  // The last latencies of a node, for a p95 that follows changes such as a degrade within seconds.
  class Window {
   public:
    void add(std::int64_t us);
    double p95_ms() const;

   private:
    std::vector<std::int64_t> v_;
    std::size_t next_ = 0;
  };

  struct NodeRun {
    bool up = true;
    std::uint32_t epoch = 0;  // bumped by a kill: work started before it is lost
    double factor = 1;
    int inflight = 0;
    std::deque<int> waiting;
    std::int64_t ok = 0, shed = 0, down = 0, downstream_fail = 0;
    std::int64_t emitted = 0;  // generators: requests sent so far
    Window latency, own;
  };

  struct Request {
    int node = 0;
    int parent = -1;
    int pending = 0;
    int depth = 0;  // hops below the client or queue that sent it
    bool failed = false;
    std::uint32_t epoch = 0;
    std::int64_t arrived = 0, started = 0;
  };

  enum class EventKind : std::uint8_t { Emit, ServiceDone };
  struct Event {
    std::int64_t t;
    std::uint64_t seq;
    EventKind kind;
    int ref;  // generator node for Emit, request for ServiceDone
    bool operator>(const Event& o) const { return t != o.t ? t > o.t : seq > o.seq; }
  };

  void push(std::int64_t t, EventKind kind, int ref);
  void emit(int gen);
  void arrive(int node, int parent);
  void start(int r);
  void service_done(int r);
  void call_downstream(int r);
  void child_done(int parent, bool failed);
  void complete(int r);
  bool on_path(int parent, int node) const;
  int alloc(int node, int parent);
  void release(int r) { free_.push_back(r); }
  std::int64_t emit_time(int gen, std::int64_t k) const;

  Design design_;
  std::vector<NodeRun> run_;
  std::vector<Request> req_;
  std::vector<int> free_;
  std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
  std::uint64_t seq_ = 0;
  std::uint64_t arrivals_ = 0;
  std::uint64_t work_ = 0;
  std::int64_t now_ = 0;
};

}  // namespace labagent
