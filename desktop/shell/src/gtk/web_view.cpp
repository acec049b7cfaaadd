/*
 * Builds the WebKit view that shows the app's pages and answers its callbacks. The data manager,
 * context and content manager are made before the view that takes them, so the scheme handler and
 * the user scripts are in place before load() can start a page. Requests on the app scheme are
 * answered from the asset catalogue, and navigations go through decide_policy, which may send an
 * address to the system's launcher instead. The callbacks get the AppWebView as a raw pointer and
 * read options_ and view_ through it, so the object has to stay at one address while WebKit can
 * call them.
 */
#include "gtk/web_view.hpp"

#include <cstdio>

#include "core/asset_server.hpp"
#include "core/bridge.hpp"
#include "core/navigation_policy.hpp"
#include "core/page_origin.hpp"
#include "core/page_scripts.hpp"
#include "core/web_view_profile.hpp"
#include "gtk/link_launcher.hpp"

namespace vantrel::gtk {
namespace {

using UserScriptPtr = GOwned<WebKitUserScript, webkit_user_script_unref>;
using ApplicationInfoPtr = GOwned<WebKitApplicationInfo, webkit_application_info_unref>;

// Into the main frame only, in the page's world or, with `world`, in that script world.
void add_user_script(WebKitUserContentManager* content, const std::string& source, const char* world = nullptr) {
  // Document start comes ahead of the page's own scripts, so what these scripts install is there
  // when the page's code begins.
  UserScriptPtr script(world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                                                nullptr, nullptr)
                             : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  // The manager takes its own reference, so the local one can go on return.
  webkit_user_content_manager_add_script(content, script.get());
}

// Fails the load itself instead of sending an HTTP status, so the page's fetch() rejects, where a
// 404 answer would have resolved.
void finish_not_found(WebKitURISchemeRequest* request, const char* uri) {
  GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not in the asset catalogue: %s", uri));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

}  // namespace

AppWebView::AppWebView(WebViewOptions options) : options_(std::move(options)) {
  data_ = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
      "base-data-directory", options_.data_directory.c_str(), "base-cache-directory",
      options_.cache_directory.c_str(), nullptr));
  context_ = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data_.get()));

  const std::string scheme(kAppScheme);
  // The null destroy notify leaves `this` with its owner: WebKit borrows the pointer and does not
  // free it.
  webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(), &AppWebView::on_app_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
  // A secure scheme gets the standing of https, for instance in mixed-content checks. CORS-enabled
  // lets a fetch() to it go through the cross-origin check and not be refused for its scheme.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  // Automation has to be allowed on the context before a driver can open a session; the signal
  // then hands that session to on_automation_started.
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    g_signal_connect(context_.get(), "automation-started", G_CALLBACK(&AppWebView::on_automation_started), this);
  }

  content_ = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  add_user_script(content_.get(), internals_script());
  // The relay runs in its own script world, where page code cannot reach its variables; the other
  // two scripts run in the page's world.
  add_user_script(content_.get(), relay_script(), std::string(kScriptWorldName).c_str());
  add_user_script(content_.get(), link_interception_script());

  // Given at creation, so the view never starts in the other drawing mode. A page kept in the back/forward
  // cache keeps its unfinished IndexedDB transactions, and the next page's transactions on the library wait
  // behind them for good: the app's own links (?template=...) need a clean hand-over, and this window never
  // goes back to an earlier page.
  GObjectPtr<WebKitSettings> settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new_with_settings(
      "hardware-acceleration-policy",
      kWebViewProfile.accelerated_compositing ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                              : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
      "enable-page-cache", FALSE, nullptr));
  // The context, the content manager and the automation flag are construct-only properties, so
  // they cannot be set once the view exists.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                       content_.get(), "settings", settings.get(), "is-controlled-by-automation",
                                       options_.automation ? TRUE : FALSE, nullptr));
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&AppWebView::on_decide_policy), this);
}

void AppWebView::load(const std::string& uri) { webkit_web_view_load_uri(view_, uri.c_str()); }

void AppWebView::on_app_request(WebKitURISchemeRequest* request, gpointer raw) {
  auto* self = static_cast<AppWebView*>(raw);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // Both the address and the path go in: the path picks the asset, the address decides whether the
  // app's own origin is asked for. A null becomes an empty string, and an empty address is
  // refused.
  const std::optional<AssetResponse> asset = serve_app_request(*self->options_.assets, uri ? uri : "", path ? path : "");
  if (!asset) {
    std::fprintf(stderr, "vantrel: no asset for %s\n", uri ? uri : "(no address)");
    finish_not_found(request, uri ? uri : "");
    return;
  }
  const auto size = static_cast<gint64>(asset->body.size());
  // g_bytes_new copies the body, so the stream can still be read after `asset` is gone at the end
  // of this callback.
  GBytesPtr bytes(g_bytes_new(asset->body.data(), asset->body.size()));
  GObjectPtr<GInputStream> stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response =
      GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), asset->content_type.c_str());
  // The header too, so the page's fetch() sees the type the loader uses.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", asset->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  // Status, content type and headers have to be set by now, because this call hands the answer
  // over.
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

namespace {

// Reduces WebKit's decision to the plain values decide_policy works on. The type has to be looked
// at first, as it tells which class the decision object is and so which cast is valid; new-window
// and ordinary navigation actions share one class. A response carries no navigation action, so the
// gesture and link-click values are left out for it.
PolicyRequest policy_request(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
    const char* uri = webkit_uri_response_get_uri(response);
    return {PolicyKind::Response, uri ? uri : ""};
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The comparison with FALSE makes a bool of the gboolean, which is an int that braces would
  // refuse to narrow. The two flags differ: a form sent by a click has a user gesture but is not a
  // link click.
  return {type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? PolicyKind::NewWindow : PolicyKind::Navigation,
          uri ? uri : "", webkit_navigation_action_is_user_gesture(action) != FALSE,
          webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED};
}

}  // namespace

gboolean AppWebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer raw) {
  auto* self = static_cast<AppWebView*>(raw);
  const PolicyRequest request = policy_request(decision, type);
  switch (decide_policy(request, self->options_.dev_origin)) {
    case PolicyVerdict::Allow: webkit_policy_decision_use(decision); break;
    case PolicyVerdict::OpenExternally:
      // The load is dropped in the view first, so the page stays where it is while the address
      // opens elsewhere. The launch result is discarded, so a failed launch does not change the
      // decision.
      webkit_policy_decision_ignore(decision);
      (void)launch_uri(request.uri);
      break;
    case PolicyVerdict::Ignore: webkit_policy_decision_ignore(decision); break;
  }
  // TRUE tells WebKit that the decision is settled, so its default handling does not run after it.
  return TRUE;
}

void AppWebView::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer raw) {
  auto* self = static_cast<AppWebView*>(raw);
  ApplicationInfoPtr owned(webkit_application_info_new());
  WebKitApplicationInfo* info = owned.get();
  webkit_application_info_set_name(info, self->options_.app_name.c_str());
  int major = 0, minor = 0, micro = 0;
  // The parts start at 0 and keep that value where the text does not parse: "0.1.0" gives 0, 1, 0
  // and "2.3" would give 2, 3, 0.
  std::sscanf(self->options_.app_version.c_str(), "%d.%d.%d", &major, &minor, &micro);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(&AppWebView::on_automation_create_view), self);
}

// Gives the driver the window's existing view instead of making another, so its commands act on
// the page the app shows. WebKit expects a view created with is-controlled-by-automation, which
// the constructor sets from the same option that allows automation.
WebKitWebView* AppWebView::on_automation_create_view(WebKitAutomationSession*, gpointer raw) {
  return static_cast<AppWebView*>(raw)->view_;
}

}  // namespace vantrel::gtk
