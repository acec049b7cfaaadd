#include "core/bridge.hpp"

#include "core/grants.hpp"
#include "core/page_origin.hpp"

namespace vantrel {

std::variant<Result<Json>, Bridge::Deferred> Bridge::route(std::string_view page_uri, std::string_view message,
                                                          EventSink& events) const {
  if (!is_app_page(page_uri, dev_origin_)) return Error{"the shell answers only the application's own pages"};
  auto parsed = Json::parse(message);
  if (!parsed) return Error{"malformed message: " + parsed.error().message};
  const Json* cmd = parsed.value().get("cmd");
  if (cmd == nullptr || cmd->as_string() == nullptr) return Error{"malformed message: no command name"};
  const Json* args_in = parsed.value().get("args");
  const Json args = args_in == nullptr || args_in->is_null() ? Json(Json::Object{}) : *args_in;
  if (args.as_object() == nullptr) return Error{"malformed message: arguments must be an object"};

  const std::string& name = *cmd->as_string();
  if (auto answer = dispatch_(name, args, events)) return std::move(*answer);
  const auto op = operations_.find(name);
  if (op == operations_.end()) return Error{"unknown command: " + Json(name).dump()};
  const Status allowed = check_call({name, window_label_, true, args}, grants_, *approved_);
  if (!allowed) return allowed.error();
  if (op->second.blocking) return Deferred{&op->second, args};
  return op->second.run(args);
}

Result<Json> Bridge::handle(std::string_view page_uri, std::string_view message, EventSink& events) const {
  auto routed = route(page_uri, message, events);
  if (auto* deferred = std::get_if<Deferred>(&routed)) return deferred->op->run(deferred->args);
  return std::get<Result<Json>>(std::move(routed));
}

void Bridge::handle(std::string_view page_uri, std::string_view message, EventSink& events, Worker& worker,
                    Reply reply) const {
  auto routed = route(page_uri, message, events);
  if (auto* deferred = std::get_if<Deferred>(&routed)) {
    // The operation lives as long as the bridge, which outlives the worker's queue.
    worker.run([run = deferred->op->run, args = std::move(deferred->args)] { return run(args); }, std::move(reply));
    return;
  }
  reply(std::get<Result<Json>>(std::move(routed)));
}

}  // namespace vantrel
