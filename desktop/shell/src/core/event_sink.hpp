#pragma once
#include <optional>
#include <string_view>

#include "core/json.hpp"

namespace vantrel {

// Sends a named event with a JSON payload to every page; failures are the sink's to ignore.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view name, const Json& payload) = 0;
};

// Letters, digits and "-", "/", ":", "_" only.
bool is_valid_event_name(std::string_view name);

// Events go only to the app's own pages, and only under valid names.
bool may_deliver_event(std::string_view name, std::string_view page_uri, std::optional<std::string_view> dev_origin);

}  // namespace vantrel
