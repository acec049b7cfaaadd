#pragma once
// httplib's server with a deadline on each request as a whole. httplib bounds each read of a
// socket, so a client that sends one byte every half second holds a worker thread for ever; here a
// request's head must arrive within `head` of its first byte and the rest of it (body, handler,
// reply) within `body` after that, or the connection is closed. The worker pool is `threads` wide,
// and every connection is TCP_NODELAY.
#include <chrono>
#include <cstddef>

#include <httplib.h>

namespace labagent {

struct RequestDeadlines {
  std::chrono::milliseconds head{2000};
  std::chrono::milliseconds body{10000};
  std::size_t threads = 16;
};

class DeadlineServer : public httplib::Server {
 public:
  explicit DeadlineServer(RequestDeadlines deadlines);

  /** From a handler: the head of the request at hand is in, so its body may take the longer deadline. */
  static void head_received();

 private:
  bool process_and_close_socket(socket_t sock) override;

  RequestDeadlines deadlines_;
};

}  // namespace labagent
