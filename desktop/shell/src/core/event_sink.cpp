/*
 * Gates events by name and by page: an empty name, or one with a space, a dot or a non-ASCII byte,
 * fails whatever the page is.
 */
#include "core/event_sink.hpp"

#include <algorithm>

#include "core/page_origin.hpp"

namespace vantrel {

bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

bool may_deliver_event(std::string_view name, std::string_view page_uri, std::optional<std::string_view> dev_origin) {
  return is_valid_event_name(name) && is_app_page(page_uri, dev_origin);
}

}  // namespace vantrel
