/*
 * Drives a request simulation from a time-ordered event heap. advance_to pops events; emit creates
 * a client request and sends it through call_downstream to arrive, which starts, queues or refuses
 * it at each callee. service_done hands the freed slot to the next waiting request, then calls
 * downstream; children report through child_done until complete passes the outcome to the parent.
 * Requests are indices into req_, recycled through free_. req_ can move its elements when it
 * grows, so no reference into it may be kept across alloc or arrive.
 */
#include "simulation.hpp"

#include <algorithm>
#include <cmath>

namespace labagent {
namespace {
constexpr std::size_t kWindow = 256;
}

void Simulation::Window::add(std::int64_t us) {
  if (v_.size() < kWindow) {
    v_.push_back(us);
  } else {
    // next_ stays 0 until the window is full, so the first overwrite hits the oldest sample.
    v_[next_] = us;
    next_ = (next_ + 1) % kWindow;
  }
}

double Simulation::Window::p95_ms() const {
  if (v_.empty()) return 0;
  std::vector<std::int64_t> copy = v_;
  // Nearest rank: the smallest sample with at least 95 % of the samples at or below it.
  auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(copy.size()))) - 1;
  // The rank counts from 0: 256 samples give ceil(243.2) - 1 = 243. Only that position needs its
  // sorted value, so a full sort is not needed.
  std::nth_element(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(rank), copy.end());
  return static_cast<double>(copy[rank]) / 1000.0;
}

// run_ is sized from design_, not from the moved-from parameter, so design_ must stay declared
// before run_.
Simulation::Simulation(Design design) : design_(std::move(design)), run_(design_.nodes.size()) {
  for (int i = 0; i < static_cast<int>(design_.nodes.size()); ++i)
    if (design_.nodes[i].role == Role::Generator && design_.nodes[i].base_rps > 0) push(0, EventKind::Emit, i);
}

// seq_ breaks ties: events due at the same microsecond run in the order they were pushed.
void Simulation::push(std::int64_t t, EventKind kind, int ref) { events_.push(Event{t, seq_++, kind, ref}); }

std::int64_t Simulation::emit_time(int gen, std::int64_t k) const {
  // Computed from the start each time, so rounding does not add up: 3 rps sends at 333333, 666667
  // and 1000000 µs.
  return static_cast<std::int64_t>(std::llround(static_cast<double>(k) * 1e6 / design_.nodes[gen].base_rps));
}

bool Simulation::advance_to(std::int64_t t_us, std::uint64_t budget) {
  // The sum saturates instead of wrapping. arrive adds work too, so one event may overshoot the
  // budget; on false, now_ stays at the last event run and the rest wait in the heap.
  const std::uint64_t stop_at = budget > UINT64_MAX - work_ ? UINT64_MAX : work_ + budget;
  while (!events_.empty() && events_.top().t <= t_us) {
    if (work_ >= stop_at) return false;
    ++work_;
    Event e = events_.top();
    events_.pop();
    now_ = e.t;
    if (e.kind == EventKind::Emit) emit(e.ref);
    else service_done(e.ref);
  }
  now_ = std::max(now_, t_us);
  return true;
}

int Simulation::alloc(int node, int parent) {
  if (req_.size() - free_.size() >= kMaxLiveRequests) return -1;
  int r;
  if (free_.empty()) {
    r = static_cast<int>(req_.size());
    req_.emplace_back();
  } else {
    r = free_.back();
    free_.pop_back();
  }
  req_[r] = Request{node, parent, 0, parent < 0 ? 0 : req_[parent].depth + 1, false, run_[node].epoch, now_, now_};
  return r;
}

void Simulation::emit(int gen) {
  NodeRun& g = run_[gen];
  ++g.emitted;
  push(emit_time(gen, g.emitted), EventKind::Emit, gen);
  if (!g.up) return;  // a killed client sends nothing
  ++arrivals_;
  const int r = alloc(gen, -1);
  if (r < 0) {
    ++g.shed;
    return;
  }
  call_downstream(r);
}

bool Simulation::on_path(int parent, int node) const {
  for (int p = parent; p >= 0; p = req_[p].parent)
    if (req_[p].node == node) return true;
  return false;
}

void Simulation::arrive(int node, int parent) {
  // A client called back, a cycle in the design or a call too deep answers at once instead of
  // calling round forever.
  ++work_;
  if (design_.nodes[node].role == Role::Generator || (parent >= 0 && req_[parent].depth >= kMaxCallDepth) ||
      on_path(parent, node))
    return child_done(parent, false);
  ++arrivals_;
  NodeRun& n = run_[node];
  if (!n.up) {
    ++n.down;
    return child_done(parent, true);
  }
  const DesignNode& d = design_.nodes[node];
  // Starting and waiting both need a record, so it is taken first and given back when there is
  // neither a slot nor queue space.
  int r = alloc(node, parent);
  if (r >= 0 && n.inflight < d.slots) return start(r);
  if (r >= 0 && static_cast<int>(n.waiting.size()) < d.queue_max) return n.waiting.push_back(r);
  ++n.shed;
  if (r >= 0) release(r);
  child_done(parent, true);
}

void Simulation::start(int r) {
  Request& q = req_[r];
  NodeRun& n = run_[q.node];
  ++n.inflight;
  q.started = now_;
  q.epoch = n.epoch;
  auto service = std::max<std::int64_t>(1, std::llround(design_.nodes[q.node].service_ms * n.factor * 1000.0));
  push(now_ + service, EventKind::ServiceDone, r);
}

void Simulation::service_done(int r) {
  const int node = req_[r].node;
  NodeRun& n = run_[node];
  if (req_[r].epoch != n.epoch) {
    // Started before a kill: the process that held it is gone.
    ++n.down;
    // inflight is left alone here, since the kill already reset it to 0.
    int parent = req_[r].parent;
    release(r);
    return child_done(parent, true);
  }
  --n.inflight;
  n.own.add(now_ - req_[r].started);
  if (!n.waiting.empty()) {
    int next = n.waiting.front();
    n.waiting.pop_front();
    start(next);
  }
  if (design_.nodes[node].role == Role::Queue) {
    // The producer is answered once the message is stored; consumers take it on their own.
    for (int d : design_.nodes[node].downstream) arrive(d, -1);
    return complete(r);
  }
  call_downstream(r);
}

void Simulation::call_downstream(int r) {
  const int node = req_[r].node;
  const auto& down = design_.nodes[node].downstream;
  if (down.empty()) return complete(r);
  // Set in full before the first call, because a refused child answers from inside arrive.
  req_[r].pending = static_cast<int>(down.size());
  // The last call may complete `r` and free it; nothing reads `r` after the loop.
  for (int d : down) arrive(d, r);
}

void Simulation::child_done(int parent, bool failed) {
  if (parent < 0) return;
  Request& p = req_[parent];
  if (failed) p.failed = true;
  if (--p.pending > 0) return;
  complete(parent);
}

void Simulation::complete(int r) {
  const Request q = req_[r];
  NodeRun& n = run_[q.node];
  release(r);
  // The node was killed while its downstream calls were out, so even a good answer reaches the
  // caller as a failure.
  if (q.epoch != n.epoch) {
    ++n.down;
    return child_done(q.parent, true);
  }
  n.latency.add(now_ - q.arrived);
  if (q.failed) ++n.downstream_fail;
  else ++n.ok;
  child_done(q.parent, q.failed);
}

void Simulation::control(int index, Action action, double factor) {
  NodeRun& n = run_[index];
  switch (action) {
    case Action::Kill:
      if (!n.up) return;
      n.up = false;
      // Requests in service keep their records until their ServiceDone event finds the old epoch.
      // Waiting ones have no event, so they are failed below.
      ++n.epoch;
      n.inflight = 0;
      while (!n.waiting.empty()) {
        int r = n.waiting.front();
        n.waiting.pop_front();
        ++n.down;
        int parent = req_[r].parent;
        release(r);
        child_done(parent, true);
      }
      return;
    case Action::Restore: n.up = true; return;
    case Action::Degrade: n.factor = factor; return;
    case Action::Undegrade: n.factor = 1; return;
  }
}

std::vector<NodeStats> Simulation::stats() const {
  std::vector<NodeStats> out;
  out.reserve(run_.size());
  for (std::size_t i = 0; i < run_.size(); ++i) {
    const NodeRun& n = run_[i];
    out.push_back(NodeStats{&design_.nodes[i], n.up, n.ok, n.shed, n.down, n.downstream_fail, n.latency.p95_ms(),
                            n.own.p95_ms(), n.inflight, static_cast<int>(n.waiting.size())});
  }
  return out;
}

}  // namespace labagent
