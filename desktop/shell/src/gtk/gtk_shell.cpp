/*
 * Collects what the program registers, then builds the window and its web view inside GTK's event
 * loop and turns the way the loop ended into a Status. The registered parts must be in place
 * before build_and_run, which puts all run-time state into one Running object and starts the loop.
 * The "activate" signal then creates the view, the script bridge, downloads and the window in that
 * order, runs the setup hook and shows the window. Running is destroyed as soon as the loop
 * returns.
 */
#include "gtk/gtk_shell.hpp"

#include <gtk/gtk.h>

#include <algorithm>

#include "core/bridge.hpp"
#include "core/page_origin.hpp"
#include "core/service_operations.hpp"
#include "gtk/dialog_service.hpp"
#include "gtk/downloads.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/link_launcher.hpp"
#include "gtk/main_window.hpp"
#include "gtk/menu_bar.hpp"
#include "gtk/script_bridge.hpp"
#include "gtk/web_view.hpp"

namespace vantrel::gtk {
namespace {

// Gives an origin only in a dev-server build whose URL parses; otherwise nothing, and no extra
// origin reaches the bridge or the web view.
std::optional<std::string> dev_origin(const AppContext& context) {
#ifdef VANTREL_DEV_SERVER
  if (auto origin = uri_origin(context.build.dev_url)) return std::string(*origin);
#else
  (void)context;
#endif
  return std::nullopt;
}

// Joins origin and path with one slash, so a window URL of "index.html" ends in "/index.html". A
// dev-server build loads its own URL unchanged.
std::string start_uri(const AppContext& context) {
#ifdef VANTREL_DEV_SERVER
  return std::string(context.build.dev_url);
#else
  return std::string(kAppOrigin) + "/" + std::string(context.window.url);
#endif
}

}  // namespace

// Everything that exists while the event loop runs.
struct GtkShell::Running : AppHandle, ShellPlatform {
  // Not owned: the shell owns this object and outlives it.
  GtkShell* shell;
  AppContext context;
  // Holds the bridge only until on_activate moves it into script_bridge; operations must be added
  // before that.
  Bridge bridge;
  std::unique_ptr<AppWebView> web_view;
  // Declared after web_view and so destroyed before it: its destructor still unregisters handlers
  // from the view's content manager.
  std::unique_ptr<ScriptBridge> script_bridge;
  std::unique_ptr<Downloads> downloads;
  MainWindow window{};
  MenuTarget menu_target{};
  // Carries a setup failure out of the signal handler, which has no return value, to
  // build_and_run.
  std::optional<Error> setup_error;

  Running(GtkShell* s, AppContext c, Bridge b) : shell(s), context(std::move(c)), bridge(std::move(b)) {}
  std::span<const std::string> arguments() const override { return shell->args_; }
  // Valid only once on_activate has made the script bridge; the setup hook runs after that point.
  EventSink& events() override { return script_bridge->events(); }

  std::optional<std::string> choose_file(const FileDialogRequest& request) override {
    return gtk::choose_file(window.window, request);
  }
  void show_message(const MessageRequest& request) override { gtk::show_message(window.window, request); }
  void set_window_title(std::string_view title) override {
    gtk_window_set_title(window.window, std::string(title).c_str());
  }
  Status launch_uri(std::string_view url) override { return gtk::launch_uri(url); }

  Status install_menu(const MenuBar& model) override {
    // Kept as a member because the menu's signal handlers hold its address for as long as the
    // window lives.
    menu_target = {gtk_window_get_application(window.window), window.window, web_view->view(), &events(), &context};
    auto bar = build_menu_bar(model, menu_target);
    if (!bar) return bar.error();
    gtk_box_pack_start(window.content, bar.value(), FALSE, FALSE, 0);
    // The bar must be visible before show_main_window measures the box, since hidden children are
    // left out of the height it adds.
    gtk_widget_show_all(bar.value());
    return Ok{};
  }

  static void on_activate(GtkApplication* app, gpointer raw) {
    auto* self = static_cast<Running*>(raw);
    if (self->web_view) return;  // one window per run
    // The bundle identifier names the folder under both the user's data and cache directories,
    // keeping this program's web data apart from others'.
    const std::string folder(self->context.bundle_identifier);
    const auto origin = dev_origin(self->context);
    self->web_view = std::make_unique<AppWebView>(WebViewOptions{
        .assets = self->context.assets,
        .data_directory = std::string(g_get_user_data_dir()) + "/" + folder,
        .cache_directory = std::string(g_get_user_cache_dir()) + "/" + folder,
        .dev_origin = origin,
        .automation = self->shell->automation_,
        .app_name = std::string(self->context.product_name),
        .app_version = std::string(self->context.version),
    });
    // The bridge is moved from here on, so self->bridge must not be used again. It gets the same
    // dev origin as the web view.
    self->script_bridge = std::make_unique<ScriptBridge>(self->web_view->view(), self->web_view->content(),
                                                         std::move(self->bridge), origin);
    self->downloads = std::make_unique<Downloads>(self->web_view->context());
    self->window = create_main_window(app, self->context, *self->web_view);
    // The parent can be set only now, as the window is built after the downloads object.
    self->downloads->set_parent(self->window.window);
    self->web_view->load(start_uri(self->context));
    // Runs before the loop dispatches anything from the page: its messages arrive through the loop.
    if (self->shell->setup_) {
      // The hook receives this object as the app handle, with view, bridge and window all ready,
      // so it can install the menu or emit events.
      const Status setup = self->shell->setup_(*self);
      if (!setup) {
        self->setup_error = Error{"setup failed: " + setup.error().message};
        g_application_quit(G_APPLICATION(app));
        return;
      }
    }
    // Comes last so that a menu bar installed by the hook counts towards the window's height.
    show_main_window(self->window, self->context.window);
  }
};

GtkShell::GtkShell(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) args_.emplace_back(argv[i]);
  // The search skips the program name and wants an exact match: "--automation=1" does not switch
  // it on. The check for an empty list keeps the iterator within range.
  automation_ = std::find(args_.begin() + (args_.empty() ? 0 : 1), args_.end(), kAutomationSwitch) != args_.end();
}

GtkShell::~GtkShell() = default;

void GtkShell::register_service(ShellService service) { services_.push_back(service); }
void GtkShell::manage_pending_open(std::shared_ptr<PendingOpen> pending) { pending_ = std::move(pending); }
void GtkShell::manage_approved_paths(std::shared_ptr<ApprovedPaths> approved) { approved_ = std::move(approved); }
void GtkShell::install_dispatcher(CommandDispatcher dispatch) { dispatch_ = std::move(dispatch); }
void GtkShell::install_setup_hook(SetupHook hook) { setup_ = std::move(hook); }

Status GtkShell::build_and_run(AppContext context) {
  // Unlike gtk_init, this reports a missing display instead of ending the process.
  if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open the display"};
  if (!dispatch_) return Error{"no command dispatcher installed"};

  if (!approved_) return Error{"no approved-path list managed"};
  // Built before the context is moved into Running on the next line, because it reads several of
  // the context's fields.
  Bridge page_bridge(dispatch_, dev_origin(context), std::string(context.window.label), context.grants, approved_);
  running_ = std::make_unique<Running>(this, std::move(context), std::move(page_bridge));
  Running& run = *running_;
  // The operations keep to the Running object on the heap, and must be added before activation
  // hands the bridge over.
  add_service_operations(run.bridge, services_, run, approved_);

  const std::string app_id(run.context.bundle_identifier);
  // Non-unique: a second launch runs as its own process instead of activating the first.
  GObjectPtr<GtkApplication> app =
      GObjectPtr<GtkApplication>::adopt(gtk_application_new(app_id.c_str(), G_APPLICATION_NON_UNIQUE));
  g_signal_connect(app.get(), "activate", G_CALLBACK(&Running::on_activate), running_.get());
  // GLib gets no arguments, so it parses none of them; services read them through arguments().
  const int status = g_application_run(G_APPLICATION(app.get()), 0, nullptr);
  // Copied out before the reset destroys its owner.
  std::optional<Error> setup_error = running_->setup_error;
  running_.reset();
  // Checked before the status, because quitting after a failed setup need not give a nonzero one.
  if (setup_error) return *setup_error;
  if (status != 0) return Error{"the event loop ended with status " + std::to_string(status)};
  return Ok{};
}

}  // namespace vantrel::gtk
