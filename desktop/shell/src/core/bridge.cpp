/*
 * Decides whether a page's message is answered, and by which handler. A relayed envelope is
 * unpacked into a frame and an inner text, which then take the same path as a direct message:
 * frame check, parse, the application's dispatcher, and last the registered operations behind the
 * grant check.
 */
#include "core/bridge.hpp"

#include "core/grants.hpp"
#include "core/page_origin.hpp"

namespace vantrel {

Result<Json> Bridge::handle(const SenderFrame& frame, std::string_view message, EventSink& events) const {
  if (!frame.main || !is_app_page(frame.url, dev_origin_))
    return Error{"the shell answers only the application's own pages"};
  auto parsed = Json::parse(message);
  if (!parsed) return Error{"malformed message: " + parsed.error().message};
  const Json* cmd = parsed.value().get("cmd");
  if (cmd == nullptr || cmd->as_string() == nullptr) return Error{"malformed message: no command name"};
  const Json* args_in = parsed.value().get("args");
  // Missing and null args both become an empty object, so handlers can look up keys without
  // testing for either.
  const Json args = args_in == nullptr || args_in->is_null() ? Json(Json::Object{}) : *args_in;
  if (args.as_object() == nullptr) return Error{"malformed message: arguments must be an object"};

  const std::string& name = *cmd->as_string();
  // A command the dispatcher answers ends here and reaches neither the operations nor check_call;
  // nullopt means the name is not one of its own.
  if (auto answer = dispatch_(name, args, events)) return std::move(*answer);
  const auto op = operations_.find(name);
  if (op == operations_.end()) return Error{"unknown command: " + Json(name).dump()};
  const Status allowed = check_call({name, window_label_, true, args}, grants_, *approved_);
  if (!allowed) return allowed.error();
  return op->second(args);
}

Result<Json> Bridge::handle_relayed(std::string_view relayed, EventSink& events) const {
  auto parsed = Json::parse(relayed);
  if (!parsed) return Error{"malformed message: " + parsed.error().message};
  const Json* frame = parsed.value().get("frame");
  const Json* main = frame ? frame->get("main") : nullptr;
  const Json* url = frame ? frame->get("url") : nullptr;
  const Json* message = parsed.value().get("message");
  // Only the presence of a boolean is tested here: a main of false passes and is refused by
  // handle.
  if (!main || !main->as_bool() || !url || !url->as_string() || !message || !message->as_string())
    return Error{"malformed message: no sending frame"};
  // The frame's url is a view into parsed, which stays alive until handle returns.
  return handle(SenderFrame{*main->as_bool(), *url->as_string()}, *message->as_string(), events);
}

}  // namespace vantrel
