#pragma once
// The window's web view: catalogue served on the app scheme, persistent website data, the
// injected page scripts, and no navigation away from the app's own pages.
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "core/app_context.hpp"
#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {

struct WebViewOptions {
  const AssetCatalogue* assets;
  std::string data_directory;
  std::string cache_directory;
  std::optional<std::string> dev_origin;
  bool automation = false;
  std::string app_name;
  std::string app_version;
};

class AppWebView {
 public:
  explicit AppWebView(WebViewOptions options);
  AppWebView(const AppWebView&) = delete;
  AppWebView& operator=(const AppWebView&) = delete;

  WebKitWebView* view() const { return view_; }
  WebKitUserContentManager* content() const { return content_.get(); }
  WebKitWebContext* context() const { return context_.get(); }
  bool automated() const { return options_.automation; }
  void load(const std::string& uri);

 private:
  static void on_app_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer self);

  WebViewOptions options_;
  GObjectPtr<WebKitWebsiteDataManager> data_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  WebKitWebView* view_ = nullptr;  // floating until the window takes it
};

}  // namespace vantrel::gtk
