#pragma once
// Scripts injected into every page of the window before the page's own scripts run.
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace vantrel {

// Defines window.__VANTREL_INTERNALS__ = {invoke, listen, dispatch, beforeQuit, quitting}.
std::string internals_script();

// Hands web, mail and telephone links that would open elsewhere to the link service.
std::string link_interception_script();

// The body of an async function that runs the page's before-quit work and settles when it has.
std::string quit_request_script();

// Script text that delivers one event to the page's listeners.
std::string event_dispatch_script(std::string_view name, const Json& payload);

}  // namespace vantrel
