/*
 * Each accepted connection is served on one pool thread: process_and_close_socket wraps the socket
 * in a DeadlineStream on its own stack and loops over the connection's kept-alive requests. Every
 * read of the HTTP parser goes through that stream, which never waits past the deadline currently
 * set on it. The loop sets the head deadline when a request begins, and a handler later swaps in
 * the body deadline through head_received. That function is static, so the two meet through
 * thread-local variables and it must run on the thread that serves the connection.
 */
#include "deadline_server.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace labagent {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStopCheck = std::chrono::milliseconds(100);

// A spent timeout fails without polling, so bytes that are already waiting in the kernel are not
// read once the deadline has passed.
bool wait_for(socket_t sock, short events, std::chrono::milliseconds timeout) {
  if (timeout.count() <= 0) return false;
  pollfd p{sock, events, 0};
  int n;
  do {
    n = ::poll(&p, 1, static_cast<int>(timeout.count()));
  } while (n < 0 && errno == EINTR);
  // Poll reports hang-ups and errors whatever was asked for, so they count as ready too and the
  // following recv or send returns the outcome.
  return n > 0;
}

// The numeric flags keep this from doing a name lookup; ip and port stay as they were when the
// conversion fails.
void address_of(const sockaddr_storage& addr, socklen_t len, std::string& ip, int& port) {
  char host[NI_MAXHOST] = "";
  char serv[NI_MAXSERV] = "";
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(serv);
  }
}

/** A connection's socket with a read buffer (httplib reads a request's head byte by byte) and a
 *  deadline that every read of the current request must meet. */
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, std::chrono::milliseconds write_timeout) : sock_(sock), write_timeout_(write_timeout) {}

  void set_deadline(Clock::time_point deadline) { deadline_ = deadline; }
  bool buffered() const { return pos_ < end_; }

  bool is_readable() const override { return buffered() || wait_for(sock_, POLLIN, remaining()); }
  bool is_writable() const override { return wait_for(sock_, POLLOUT, write_timeout_); }

  // Hands out buffered bytes first and calls recv only when none are left, so a 300-byte head read
  // byte by byte can cost a single recv. May return fewer bytes than asked; 0 means the peer
  // closed, -1 an error or a missed deadline.
  ssize_t read(char* ptr, size_t size) override {
    if (!buffered()) {
      if (!wait_for(sock_, POLLIN, remaining())) return -1;
      ssize_t n;
      do {
        n = ::recv(sock_, buffer_, sizeof buffer_, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t n = std::min(size, end_ - pos_);
    std::memcpy(ptr, buffer_ + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
      // which by default ends the process.
      n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) address_of(addr, len, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) address_of(addr, len, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  // Rounds toward zero and goes negative after the deadline, so with 0.7 ms left wait_for already
  // gives up.
  std::chrono::milliseconds remaining() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
  }

  socket_t sock_;
  std::chrono::milliseconds write_timeout_;
  Clock::time_point deadline_ = Clock::now();
  char buffer_[4096];
  std::size_t pos_ = 0, end_ = 0;
};

// The stream and deadlines of the request that this worker thread serves.
thread_local DeadlineStream* t_stream = nullptr;
// A copy of the server's setting, since the static head_received has no server object to read it
// from.
thread_local std::chrono::milliseconds t_body_deadline{0};

}  // namespace

DeadlineServer::DeadlineServer(RequestDeadlines deadlines) : deadlines_(deadlines) {
  new_task_queue = [threads = deadlines.threads] { return new httplib::ThreadPool(threads); };
}

// Counts from now rather than from the first byte: with the defaults, a head complete after 1.5 s
// moves the deadline from 2 s to 11.5 s. On a thread that serves no connection it does nothing.
void DeadlineServer::head_received() {
  if (t_stream) t_stream->set_deadline(Clock::now() + t_body_deadline);
}

bool DeadlineServer::process_and_close_socket(socket_t sock) {
  DeadlineStream stream(sock, std::chrono::seconds(write_timeout_sec_) +
                                  std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::microseconds(write_timeout_usec_)));
  t_stream = &stream;
  t_body_deadline = deadlines_.body;
  // Small JSON replies written in two parts: without this, Nagle's algorithm holds the second.
  int yes = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  bool ok = false;
  for (std::size_t count = keep_alive_max_count_; count > 0; --count) {
    // The next request of a kept-alive connection: wait for its first byte, as long as the
    // keep-alive timeout allows and the server runs.
    const auto idle_until = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    // Bytes of a next request may have come in with the previous recv; poll cannot see those, so
    // the buffer is asked first.
    bool arrived = stream.buffered();
    // Waits in short slices so that an idle connection notices a stopped server within about
    // kStopCheck instead of after the whole keep-alive timeout.
    while (!arrived && svr_sock_ != INVALID_SOCKET && Clock::now() < idle_until)
      arrived = wait_for(sock, POLLIN, kStopCheck);
    if (!arrived || svr_sock_ == INVALID_SOCKET) break;
    stream.set_deadline(Clock::now() + deadlines_.head);
    bool closed = false;
    // The last request the connection may carry is passed as count == 1, which tells httplib to
    // announce the close in its reply.
    ok = process_request(stream, count == 1, closed, nullptr);
    if (!ok || closed) break;
  }
  // The pool thread outlives this stack frame, so a pointer left here would dangle.
  t_stream = nullptr;
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace labagent
