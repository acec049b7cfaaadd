/*
 * Wires services, shared state, dispatcher and setup hook into the shell, builds the application
 * context on a thread of its own, then hands it to the event loop. The pending path and approved
 * paths are shared objects: the setup hook fills them from the command line, and the dispatcher
 * holds the same pending object.
 */
#include "core/start_sequence.hpp"

#include <pthread.h>

#include <exception>

#include "core/command_line.hpp"
#include "core/menu_model.hpp"

namespace vantrel {
namespace {

struct ContextJob {
  const ContextBuilder* build;
  ContextOutcome outcome;
};

// Catches everything, since an exception leaving a thread's start function would end the process.
// The failure kind already defaults to BuildFailed, so only the message is set.
void* run_context_job(void* raw) {
  auto* job = static_cast<ContextJob*>(raw);
  try {
    job->outcome.context.emplace((*job->build)());
  } catch (const std::exception& e) {
    job->outcome.message = e.what();
  } catch (...) {
    job->outcome.message = "unknown failure";
  }
  return nullptr;
}

}  // namespace

ContextOutcome build_context_on_thread(const ContextBuilder& build, std::size_t stack_size) {
  // The job lives on this stack frame and is used by the thread without a lock; the join below
  // must come before it is read or goes out of scope.
  ContextJob job{&build, {}};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return {std::nullopt, ContextFailure::ThreadUnavailable, {}};
  pthread_t thread;
  // A stack size the system rejects is reported like a failed thread creation, and no thread is
  // left to join.
  const bool started = pthread_attr_setstacksize(&attr, stack_size) == 0 &&
                       pthread_create(&thread, &attr, &run_context_job, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return {std::nullopt, ContextFailure::ThreadUnavailable, {}};
  pthread_join(thread, nullptr);
  return std::move(job.outcome);
}

SetupHook make_setup_app(std::shared_ptr<PendingOpen> pending, std::shared_ptr<ApprovedPaths> approved) {
  return [pending = std::move(pending), approved = std::move(approved)](AppHandle& app) -> Status {
    if (auto path = find_document_argument(app.arguments())) {
      // Approved before the path is published, and before the move below empties it.
      approved->approve(*path);
      std::lock_guard lock(pending->mutex);
      pending->path = std::move(*path);
    }
    return app.install_menu(build_menu_model());
  };
}

int run_app(ShellBuilder& shell, std::shared_ptr<CredentialStore> credentials, const ContextBuilder& build_context,
            std::ostream& err) {
  // Everything is registered before build_and_run, which takes the context and returns only when
  // the loop has ended.
  for (ShellService service : kShellServices) shell.register_service(service);
  auto pending = std::make_shared<PendingOpen>();
  shell.manage_pending_open(pending);
  auto approved = std::make_shared<ApprovedPaths>();
  shell.manage_approved_paths(approved);
  shell.install_dispatcher(make_dispatch_command(pending, std::move(credentials)));
  shell.install_setup_hook(make_setup_app(pending, approved));

  ContextOutcome built = build_context_on_thread(build_context);
  // Without a context the loop never starts; both this failure and one from the run return the
  // same exit status.
  if (!built.context) {
    if (built.failure == ContextFailure::ThreadUnavailable)
      err << "unable to create thread with 8MiB stack\n";
    else
      err << "creating the generated application context failed: " << built.message << '\n';
    err.flush();
    return kStartFailureStatus;
  }

  const Status ran = shell.build_and_run(std::move(*built.context));
  if (!ran) {
    err << "error while running vantrel desktop: " << ran.error().message << '\n';
    err.flush();
    return kStartFailureStatus;
  }
  return 0;
}

}  // namespace vantrel
