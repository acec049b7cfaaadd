#pragma once
// Answers the page's messages: {"cmd": name, "args": {...}} as JSON text. Every message settles
// with a value or an error; only the main frame of the application's own pages is answered with
// anything else than a refusal.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/approved_paths.hpp"
#include "core/commands.hpp"
#include "core/grants.hpp"

namespace vantrel {

// The page's messages arrive through a relay script that runs in a script world of the shell's
// own, in the main frame only: page scripts cannot post in that world, so every message there
// comes from the relay, which adds the frame it runs in as the world sees it (pages cannot
// change another world's view of their location). {"frame": {"main", "url"}, "message": text}.
inline constexpr std::string_view kScriptWorldName = "vantrel";
inline constexpr std::string_view kRelayHandlerName = "vantrel-relay";
// The page's own world has a handler too, so a direct post settles; it is always refused.
inline constexpr std::string_view kMessageHandlerName = "vantrel";
inline constexpr std::string_view kUnrelayedRefusal =
    "the shell answers only the application's own pages, through their internals object";

struct SenderFrame {
  bool main;
  std::string_view url;
};

using ServiceOperation = std::function<Result<Json>(const Json& args)>;

class Bridge {
 public:
  Bridge(CommandDispatcher dispatch, std::optional<std::string> dev_origin, std::string window_label,
         std::span<const Grant> grants, std::shared_ptr<const ApprovedPaths> approved)
      : dispatch_(std::move(dispatch)),
        dev_origin_(std::move(dev_origin)),
        window_label_(std::move(window_label)),
        grants_(grants),
        approved_(std::move(approved)) {}

  void add_operation(std::string name, ServiceOperation op) { operations_[std::move(name)] = std::move(op); }

  Result<Json> handle(const SenderFrame& frame, std::string_view message, EventSink& events) const;
  // A message from the main frame at `page_uri`.
  Result<Json> handle(std::string_view page_uri, std::string_view message, EventSink& events) const {
    return handle(SenderFrame{true, page_uri}, message, events);
  }
  // A message as the relay posts it.
  Result<Json> handle_relayed(std::string_view relayed, EventSink& events) const;

 private:
  CommandDispatcher dispatch_;
  std::optional<std::string> dev_origin_;
  std::string window_label_;
  std::span<const Grant> grants_;
  std::shared_ptr<const ApprovedPaths> approved_;
  std::map<std::string, ServiceOperation, std::less<>> operations_;
};

}  // namespace vantrel
