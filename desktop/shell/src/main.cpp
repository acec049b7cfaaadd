// The native entry: assembles the shell, builds the application context and runs the window.
#include <iostream>
#include <memory>

#include "core/app_context.hpp"
#include "core/start_sequence.hpp"
#include "gtk/gtk_shell.hpp"
#include "gtk/secret_credential_store.hpp"

int main(int argc, char** argv) {
  vantrel::gtk::GtkShell shell(argc, argv);
  auto credentials = std::make_shared<vantrel::gtk::SecretCredentialStore>(std::string(vantrel::kBundleIdentifier));
  return vantrel::run_app(shell, std::move(credentials), &vantrel::build_app_context, std::cerr);
}
