#include "core/bridge.hpp"

#include "core/grants.hpp"
#include "core/page_origin.hpp"

namespace vantrel {

Result<Json> Bridge::handle(std::string_view page_uri, std::string_view message, EventSink& events) const {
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
  return op->second(args);
}

}  // namespace vantrel
