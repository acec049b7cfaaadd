// vostrik: the lab agent. Runs a diagram as a queueing simulation in real time and serves its
// statistics to the editor on 127.0.0.1 (port 7099 unless -port says otherwise).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "agent.hpp"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vostrik -serve [-port N] [-allow-origin ORIGIN]... [-script]\n"
               "  -port N              listen on 127.0.0.1:N (default 7099; 0 picks a free port)\n"
               "  -allow-origin ORIGIN also accept requests from pages of ORIGIN\n"
               "  -script              test mode: time moves only by /api/script/advance\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  labagent::AgentOptions options;
  bool serve = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "-serve" || a == "--serve") {
      serve = true;
    } else if ((a == "-port" || a == "--port") && i + 1 < argc) {
      char* end = nullptr;
      long port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return usage();
      options.port = static_cast<int>(port);
    } else if ((a == "-allow-origin" || a == "--allow-origin") && i + 1 < argc) {
      options.extra_origins.emplace_back(argv[++i]);
    } else if (a == "-script" || a == "--script") {
      options.script = true;
    } else {
      return usage();
    }
  }
  if (!serve) return usage();

  // Every thread inherits the blocked signals; one waits for them and stops the server cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  labagent::LabAgent agent(options);
  auto port = agent.bind();
  if (!port) {
    std::fprintf(stderr, "vostrik: cannot listen on 127.0.0.1:%d (is another agent running?)\n", options.port);
    return 1;
  }
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    agent.stop();
  });
  waiter.detach();
  std::printf("vostrik lab agent listening on http://127.0.0.1:%d/api\n", *port);
  std::fflush(stdout);
  agent.serve();
  return 0;
}
