/*
 * Runs work on a GIO pool thread and delivers its result on the thread that asked. A
 * heap-allocated Job carries the work, the reply and the result slot between them; the pool thread
 * fills the slot before the task returns, and on_done reads it afterwards, so they do not touch it
 * at once.
 */
#include "gtk/worker.hpp"

#include <gio/gio.h>

#include <memory>
#include <optional>

#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {
namespace {

struct Job {
  std::function<Result<Json>()> work;
  Reply done;
  std::optional<Result<Json>> result;
};

void in_pool_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<Job*>(data);
  job->result.emplace(job->work());
  // TRUE just marks completion; whether the work succeeded is told by job->result.
  g_task_return_boolean(task, TRUE);
}

void on_done(GObject*, GAsyncResult* result, gpointer) {
  auto* job = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
  job->done(std::move(*job->result));
}

}  // namespace

void PoolWorker::run(std::function<Result<Json>()> work, Reply done) {
  auto job = std::make_unique<Job>(Job{std::move(work), std::move(done), std::nullopt});
  // The task calls back on this thread's main context, where it was made.
  GObjectPtr<GTask> task = GObjectPtr<GTask>::adopt(g_task_new(nullptr, nullptr, &on_done, nullptr));
  // From here the task owns the Job and deletes it through this notify, after on_done has used it.
  g_task_set_task_data(task.get(), job.release(), [](gpointer p) { std::unique_ptr<Job>(static_cast<Job*>(p)); });
  g_task_run_in_thread(task.get(), &in_pool_thread);
}

}  // namespace vantrel::gtk
