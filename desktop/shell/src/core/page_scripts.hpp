#pragma once
// Scripts injected into the main frame of every page of the window before the page's own
// scripts run; sub-frames get none of them.
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace vantrel {

// The events by which the internals object and the relay (in the shell's own script world) pass
// requests and replies, as JSON text.
inline constexpr std::string_view kRelayRequestEvent = "vantrel-relay-request";
inline constexpr std::string_view kRelayReplyEvent = "vantrel-relay-reply";

// Defines window.__VANTREL_INTERNALS__ = {invoke, listen, dispatch, beforeQuit, quitting} in the
// page's world, refuses window.close() and marks the root element data-shell="desktop".
std::string internals_script();

// Runs in the shell's script world (kScriptWorldName): posts each request to the relay handler
// together with the frame it runs in, and hands the answer back.
std::string relay_script();

// Hands web, mail and telephone links that would open elsewhere to the link service.
std::string link_interception_script();

// The body of an async function that runs the page's before-quit work and settles when it has.
std::string quit_request_script();

// Script text that delivers one event to the page's listeners.
std::string event_dispatch_script(std::string_view name, const Json& payload);

}  // namespace vantrel
