#pragma once
// The native entry's start sequence over an abstract shell, so it runs the same under test.
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "core/app_context.hpp"
#include "core/approved_paths.hpp"
#include "core/commands.hpp"
#include "core/credential_store.hpp"
#include "core/event_sink.hpp"
#include "core/menu_model.hpp"
#include "core/pending_open.hpp"
#include "core/result.hpp"

namespace vantrel {

enum class ShellService { Dialog, FileSystem, Link };
inline constexpr std::array kShellServices = {ShellService::Dialog, ShellService::FileSystem, ShellService::Link};

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;
inline constexpr int kStartFailureStatus = 101;

// What the setup hook may reach of the application being set up.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual std::span<const std::string> arguments() const = 0;  // the process's, program path first
  virtual EventSink& events() = 0;
  // Builds the menu bar, installs it in place of any default one and forwards its events.
  virtual Status install_menu(const MenuBar& menu) = 0;
};

// Runs once after the window exists and before anything from the page is dispatched.
using SetupHook = std::function<Status(AppHandle&)>;

// The desktop-shell platform: builder, services, managed state, dispatcher, setup hook, loop.
class ShellBuilder {
 public:
  virtual ~ShellBuilder() = default;
  virtual void register_service(ShellService service) = 0;
  virtual void manage_pending_open(std::shared_ptr<PendingOpen> pending) = 0;
  virtual void manage_approved_paths(std::shared_ptr<ApprovedPaths> approved) = 0;
  virtual void install_dispatcher(CommandDispatcher dispatch) = 0;
  virtual void install_setup_hook(SetupHook hook) = 0;
  // Builds the application with the context and runs the event loop until it ends.
  virtual Status build_and_run(AppContext context) = 0;
};

using ContextBuilder = std::function<AppContext()>;

enum class ContextFailure { ThreadUnavailable, BuildFailed };

struct ContextOutcome {
  std::optional<AppContext> context;
  ContextFailure failure = ContextFailure::BuildFailed;
  std::string message;
};

// Runs `build` on its own thread with an 8 MiB stack and waits for it.
ContextOutcome build_context_on_thread(const ContextBuilder& build, std::size_t stack_size = kContextThreadStack);

// The setup hook the application installs.
SetupHook make_setup_app(std::shared_ptr<PendingOpen> pending, std::shared_ptr<ApprovedPaths> approved);

// The whole start; answers the process's exit status.
int run_app(ShellBuilder& shell, std::shared_ptr<CredentialStore> credentials, const ContextBuilder& build_context,
            std::ostream& err);

}  // namespace vantrel
