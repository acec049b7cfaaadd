#pragma once
// Answers the page's messages: {"cmd": name, "args": {...}} as JSON text. Every message settles
// with a value or an error; only the application's own pages are answered with anything else
// than a refusal.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/approved_paths.hpp"
#include "core/commands.hpp"
#include "core/grants.hpp"

namespace vantrel {

inline constexpr std::string_view kMessageHandlerName = "vantrel";

using ServiceOperation = std::function<Result<Json>(const Json& args)>;

// The page's answer, given exactly once.
using Reply = std::function<void(Result<Json>)>;

// Runs blocking work away from the window's thread and gives its result back on that thread.
class Worker {
 public:
  virtual ~Worker() = default;
  virtual void run(std::function<Result<Json>()> work, Reply done) = 0;
};

class Bridge {
 public:
  Bridge(CommandDispatcher dispatch, std::optional<std::string> dev_origin, std::string window_label,
         std::span<const Grant> grants, std::shared_ptr<const ApprovedPaths> approved)
      : dispatch_(std::move(dispatch)),
        dev_origin_(std::move(dev_origin)),
        window_label_(std::move(window_label)),
        grants_(grants),
        approved_(std::move(approved)) {}

  void add_operation(std::string name, ServiceOperation op) { operations_[std::move(name)] = {std::move(op), false}; }
  // An operation that waits on the disk: the window's thread hands it to the worker.
  void add_blocking_operation(std::string name, ServiceOperation op) {
    operations_[std::move(name)] = {std::move(op), true};
  }

  // Runs every operation here, blocking ones included.
  Result<Json> handle(std::string_view page_uri, std::string_view message, EventSink& events) const;
  // Replies at once, or from the worker for a blocking operation that the grants allow.
  void handle(std::string_view page_uri, std::string_view message, EventSink& events, Worker& worker,
              Reply reply) const;

 private:
  struct Operation {
    ServiceOperation run;
    bool blocking = false;
  };
  // A checked call of a blocking operation, not run yet.
  struct Deferred {
    const Operation* op;
    Json args;
  };
  std::variant<Result<Json>, Deferred> route(std::string_view page_uri, std::string_view message,
                                             EventSink& events) const;

  CommandDispatcher dispatch_;
  std::optional<std::string> dev_origin_;
  std::string window_label_;
  std::span<const Grant> grants_;
  std::shared_ptr<const ApprovedPaths> approved_;
  std::map<std::string, Operation, std::less<>> operations_;
};

}  // namespace vantrel
