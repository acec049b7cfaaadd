// libFuzzer target over the lab agent's two ways in. An input's first byte picks one:
//   even: the rest is a document for the design parser, whose design then runs for a bounded
//         amount of work and reports its statistics;
//   odd:  the rest is sent as raw bytes to an agent serving on a loopback port in this process
//         (each "PORT" in it replaced by that port, so a Host header can pass), and its answer is
//         read until it closes or a second passes.
// Built and run by scripts/fuzz-lab-agent.sh (see the agent's README).
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "agent.hpp"
#include "design.hpp"
#include "simulation.hpp"

namespace {

int agent_port() {
  static int port = [] {
    static labagent::LabAgent agent(labagent::AgentOptions{0, {}, true});
    const int p = *agent.bind();
    std::thread([] { agent.serve(); }).detach();
    return p;
  }();
  return port;
}

void design_input(const std::uint8_t* data, std::size_t size) {
  labagent::Json doc = labagent::Json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return;
  auto design = labagent::parse_design(doc);
  auto* d = std::get_if<labagent::Design>(&design);
  if (!d || d->nodes.empty()) return;
  labagent::Simulation sim(std::move(*d));
  sim.advance_to(500'000, 20'000);
  sim.control(0, labagent::Action::Kill);
  sim.advance_to(1'000'000, 20'000);
  (void)sim.stats();
}

void request_input(const std::uint8_t* data, std::size_t size) {
  std::string request(reinterpret_cast<const char*>(data), size);
  const std::string port = std::to_string(agent_port());
  for (auto at = request.find("PORT"); at != std::string::npos; at = request.find("PORT", at + port.size()))
    request.replace(at, 4, port);
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(agent_port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 1000) > 0 && ::recv(fd, buf, sizeof buf, 0) > 0) {
    }
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) design_input(data + 1, size - 1);
  else request_input(data + 1, size - 1);
  return 0;
}
