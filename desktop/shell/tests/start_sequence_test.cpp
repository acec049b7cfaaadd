/*
 * Tests the start of the application through run_app, with a FakeShell in place of the platform.
 * run_app registers services and shared state on the shell, installs the dispatcher and setup
 * hook, builds the context on a separate thread and then calls build_and_run, which here runs the
 * hook at once. FakeShell logs these calls in steps, so the order can be compared as a list.
 * Failures are checked by exit status 101 and the line written to err. The final test covers how
 * the document argument is picked.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <sstream>
#include <stdexcept>

#include "core/command_line.hpp"
#include "core/start_sequence.hpp"

namespace vantrel {
namespace {

class NullStore final : public CredentialStore {
 public:
  // A successful read with an empty optional: the credential is absent, which differs from a
  // failed read.
  Result<std::optional<std::string>> read(std::string_view) override { return std::optional<std::string>(); }
  Status write(std::string_view, std::string_view) override { return Ok{}; }
  Status remove(std::string_view) override { return Ok{}; }
};

class NoEvents final : public EventSink {
 public:
  std::vector<std::string> sent;
  void emit(std::string_view name, const Json& payload) override { sent.push_back(std::string(name) + payload.dump()); }
};

// Records the order of the start and plays the platform's part of running the setup hook.
class FakeShell final : public ShellBuilder, public AppHandle {
 public:
  std::vector<std::string> steps;
  std::vector<std::string> args = {"vantrel"};
  // An error here makes build_and_run return before the setup hook runs.
  Status run_result = Ok{};
  std::optional<AppContext> received;
  CommandDispatcher dispatch;
  NoEvents sink;

  void register_service(ShellService s) override {
    steps.push_back(s == ShellService::Dialog ? "dialog" : s == ShellService::FileSystem ? "file-system" : "link");
  }
  void manage_pending_open(std::shared_ptr<PendingOpen>) override { steps.push_back("pending-open"); }
  void manage_approved_paths(std::shared_ptr<ApprovedPaths> a) override {
    approved = std::move(a);
    steps.push_back("approved-paths");
  }
  void install_dispatcher(CommandDispatcher d) override {
    dispatch = std::move(d);
    steps.push_back("dispatcher");
  }
  void install_setup_hook(SetupHook hook) override {
    setup = std::move(hook);
    steps.push_back("setup-hook");
  }
  Status build_and_run(AppContext context) override {
    steps.push_back("run");
    received.emplace(std::move(context));
    if (!run_result) return run_result;
    // The fake is its own AppHandle, so the hook reads args and installs its menu on this same
    // object. install_setup_hook has to come first.
    const Status set_up = setup(*this);
    if (!set_up) return Error{"setup failed: " + set_up.error().message};
    return Ok{};
  }
  std::span<const std::string> arguments() const override { return args; }
  EventSink& events() override { return sink; }
  Status install_menu(const MenuBar& menu) override {
    // The number of menus goes into the step, so a full menu bar is logged as "menu:4".
    steps.push_back("menu:" + std::to_string(menu.menus.size()));
    return menu_result;
  }

  std::shared_ptr<ApprovedPaths> approved;
  Status menu_result = Ok{};

  SetupHook setup;
};

AppContext test_context() { return build_app_context(); }

TEST(StartSequence, RunsTheStepsInOrderAndBuildsTheContextOnA8MiBThread) {
  FakeShell shell;
  std::size_t stack = 0;
  bool on_other_thread = false;
  const pthread_t main_thread = pthread_self();
  // Runs on the context thread but writes to the test's locals and to shell.steps. That works
  // because run_app waits for the context before it goes on to "run".
  auto builder = [&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    on_other_thread = !pthread_equal(pthread_self(), main_thread);
    shell.steps.push_back("context");
    return test_context();
  };
  std::ostringstream err;
  EXPECT_EQ(run_app(shell, std::make_shared<NullStore>(), builder, err), 0);
  EXPECT_EQ(shell.steps, (std::vector<std::string>{"dialog", "file-system", "link", "pending-open", "approved-paths",
                                                   "dispatcher", "setup-hook", "context", "run", "menu:4"}));
  // At least, not exactly: the system may give a thread a larger stack than was asked for.
  EXPECT_GE(stack, kContextThreadStack);
  EXPECT_TRUE(on_other_thread);
  ASSERT_TRUE(shell.received);
  EXPECT_EQ(shell.received->window.label, "main");
  EXPECT_TRUE(err.str().empty());
}

TEST(StartSequence, AFailingContextBuildExitsWith101AfterOneLine) {
  FakeShell shell;
  std::ostringstream err;
  // The exception is thrown on the context thread, where an uncaught one would end the process. It
  // has to be caught there and carried back for run_app to return 101.
  const int status = run_app(
      shell, std::make_shared<NullStore>(), []() -> AppContext { throw std::runtime_error("bad icon data"); }, err);
  EXPECT_EQ(status, 101);
  EXPECT_EQ(err.str(), "creating the generated application context failed: bad icon data\n");
  EXPECT_EQ(std::count(shell.steps.begin(), shell.steps.end(), "run"), 0);
}

TEST(StartSequence, AFailingRunExitsWith101AndNamesTheShellsError) {
  FakeShell shell;
  shell.run_result = Error{"cannot open the display"};
  std::ostringstream err;
  EXPECT_EQ(run_app(shell, std::make_shared<NullStore>(), &test_context, err), 101);
  EXPECT_EQ(err.str(), "error while running vantrel desktop: cannot open the display\n");
}

TEST(StartSequence, AContextThreadThatCannotStartIsReported) {
  // 2 to the power 62 bytes is more than a process can map, so creating the thread fails and the
  // builder does not run.
  const ContextOutcome outcome = build_context_on_thread(&test_context, std::size_t{1} << 62);
  EXPECT_FALSE(outcome.context);
  EXPECT_EQ(outcome.failure, ContextFailure::ThreadUnavailable);
}

TEST(StartSequence, TheSetupHookStoresTheCommandLineDocumentForFrontendReady) {
  FakeShell shell;
  shell.args = {"vantrel", "--automation", "notes.txt", "plans/q3.vantrel", "other.vantrel"};
  std::ostringstream err;
  ASSERT_EQ(run_app(shell, std::make_shared<NullStore>(), &test_context, err), 0);
  auto first = shell.dispatch("frontend_ready", Json(Json::Object{}), shell.sink);
  // The second call shows that the document is handed over once: both calls succeed, but sink.sent
  // holds a single event.
  auto second = shell.dispatch("frontend_ready", Json(Json::Object{}), shell.sink);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->value().is_null());
  EXPECT_EQ(shell.sink.sent, (std::vector<std::string>{"menu://open-path\"plans/q3.vantrel\""}));
  EXPECT_TRUE(shell.approved->contains("plans/q3.vantrel"));  // the page may read the file it was handed
  EXPECT_FALSE(shell.approved->contains("other.vantrel"));
}

TEST(StartSequence, AFailingMenuStopsTheStartNamingTheSetup) {
  FakeShell shell;
  shell.menu_result = Error{"no menu bar"};
  std::ostringstream err;
  EXPECT_EQ(run_app(shell, std::make_shared<NullStore>(), &test_context, err), 101);
  EXPECT_EQ(err.str(), "error while running vantrel desktop: setup failed: no menu bar\n");
}

TEST(CommandLine, PicksTheFirstDocumentArgument) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> picked;
  };
  // The suffix match is case-sensitive and must end the argument, so "A.VANTREL" and
  // "export.vantrel.json" are passed over. An argument that is not valid UTF-8 is skipped and the
  // search goes on, while a file that does not exist is still picked.
  const Case cases[] = {
      {{"vantrel"}, std::nullopt},
      {{"/opt/x.vantrel"}, std::nullopt},  // the program's own path is never taken
      {{"vantrel", "a.vantrel", "b.vantrel"}, "a.vantrel"},
      {{"vantrel", "notes.txt", "../rel/b.vantrel"}, "../rel/b.vantrel"},
      {{"vantrel", "A.VANTREL", "export.vantrel.json"}, std::nullopt},
      {{"vantrel", "bad\xff.vantrel", "good.vantrel"}, "good.vantrel"},
      {{"vantrel", "/missing/file.vantrel"}, "/missing/file.vantrel"},
      {{"vantrel", ".vantrel"}, ".vantrel"},
  };
  for (const Case& c : cases) EXPECT_EQ(find_document_argument(c.args), c.picked) << c.args.back();
}

}  // namespace
}  // namespace vantrel
