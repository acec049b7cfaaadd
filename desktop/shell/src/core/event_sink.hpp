#pragma once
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

}  // namespace vantrel
