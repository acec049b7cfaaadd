/*
 * Answers the page's built-in commands: handing over a document path that was waiting for the
 * page, and reading or changing stored credentials. The dispatcher built here shares ownership of
 * the pending path and the store, picks a handler by command name, and returns nullopt for other
 * names so that its caller can look further. Both credential handlers check the name against a
 * fixed list before they touch the store.
 */
#include "core/commands.hpp"

#include <array>

namespace vantrel {
namespace {

constexpr std::array<std::string_view, 2> kCredentialNames = {"pellorn-byok-key", "pellorn-lm-key"};

Json frontend_ready(PendingOpen& pending, EventSink& events) {
  // The lock covers taking the path and emitting it. The exchange empties the slot, so a second
  // call emits nothing unless a new path was set in between.
  std::lock_guard lock(pending.mutex);
  std::optional<std::string> path = std::exchange(pending.path, std::nullopt);
  if (path) events.emit(kOpenPathEvent, Json(std::move(*path)));
  return Json();
}

// Error texts never carry the credential's text.
Result<std::string_view> credential_name(const Json& args) {
  const Json* name = args.get("name");
  if (name == nullptr || name->as_string() == nullptr) return Error{"a credential name is required"};
  if (!is_accepted_credential_name(*name->as_string())) return Error{"unknown credential name"};
  // The view points into args and is valid only as long as they are.
  return std::string_view(*name->as_string());
}

Result<Json> read_credential(CredentialStore& store, const Json& args) {
  auto name = credential_name(args);
  if (!name) return name.error();
  auto stored = store.read(name.value());
  if (!stored) return stored.error();
  // A missing entry is a normal answer, a null value, not an error.
  if (!stored.value()) return Json();
  return Json(std::move(*stored.value()));
}

Result<Json> store_credential(CredentialStore& store, const Json& args) {
  auto name = credential_name(args);
  if (!name) return name.error();
  const Json* text = args.get("text");
  if (text == nullptr || text->as_string() == nullptr) return Error{"the credential text must be a string"};
  // Empty text means removal, so clearing the field in the page deletes the entry rather than
  // storing an empty one.
  const Status done = text->as_string()->empty() ? store.remove(name.value())
                                                 : store.write(name.value(), *text->as_string());
  if (!done) return done.error();
  return Json();
}

}  // namespace

bool is_accepted_credential_name(std::string_view name) {
  for (std::string_view accepted : kCredentialNames)
    if (name == accepted) return true;
  return false;
}

CommandDispatcher make_dispatch_command(std::shared_ptr<PendingOpen> pending,
                                        std::shared_ptr<CredentialStore> credentials) {
  return [pending = std::move(pending), credentials = std::move(credentials)](
             std::string_view command, const Json& args, EventSink& events) -> std::optional<Result<Json>> {
    if (command == kFrontendReady) return Result<Json>(frontend_ready(*pending, events));
    if (command == kReadCredential) return read_credential(*credentials, args);
    if (command == kStoreCredential) return store_credential(*credentials, args);
    return std::nullopt;
  };
}

}  // namespace vantrel
