#pragma once
// The desktop-shell platform over GTK 3 and WebKitGTK 4.1.
#include <memory>
#include <string>
#include <vector>

#include "core/start_sequence.hpp"

namespace vantrel::gtk {

class GtkShell final : public ShellBuilder {
 public:
  GtkShell(int argc, char** argv);
  ~GtkShell() override;

  void register_service(ShellService service) override;
  void manage_pending_open(std::shared_ptr<PendingOpen> pending) override;
  void manage_approved_paths(std::shared_ptr<ApprovedPaths> approved) override;
  void install_dispatcher(CommandDispatcher dispatch) override;
  void install_setup_hook(SetupHook hook) override;
  Status build_and_run(AppContext context) override;

  // The switch under which WebKitWebDriver may drive the window; off unless given.
  static constexpr std::string_view kAutomationSwitch = "--automation";

 private:
  struct Running;

  std::vector<std::string> args_;
  bool automation_ = false;
  std::vector<ShellService> services_;
  std::shared_ptr<PendingOpen> pending_;
  std::shared_ptr<ApprovedPaths> approved_;
  CommandDispatcher dispatch_;
  SetupHook setup_;
  std::unique_ptr<Running> running_;
};

}  // namespace vantrel::gtk
