#pragma once
// The application's own commands, answered for the window's pages.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/credential_store.hpp"
#include "core/event_sink.hpp"
#include "core/json.hpp"
#include "core/pending_open.hpp"

namespace vantrel {

inline constexpr std::string_view kFrontendReady = "frontend_ready";
inline constexpr std::string_view kReadCredential = "read_credential";
inline constexpr std::string_view kStoreCredential = "store_credential";
inline constexpr std::string_view kOpenPathEvent = "menu://open-path";

// Nothing when the command is not one of ours; the shell then answers with its own error.
using CommandDispatcher = std::function<std::optional<Result<Json>>(std::string_view command, const Json& args,
                                                                    EventSink& events)>;

CommandDispatcher make_dispatch_command(std::shared_ptr<PendingOpen> pending,
                                        std::shared_ptr<CredentialStore> credentials);

bool is_accepted_credential_name(std::string_view name);

}  // namespace vantrel
