/*
 * Carries messages between page scripts and the core's Bridge. Requests arrive through a relay
 * handler in a separate script world, are answered within the same signal, and go back as a JSON
 * value or an error message. A second handler in the page's own world refuses whatever is posted
 * to it directly. Events go the other way as scripts run in the page.
 */
#include "gtk/script_bridge.hpp"

#include <string>

#include "core/page_origin.hpp"
#include "core/page_scripts.hpp"
#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {
namespace {

// A view that has loaded nothing has no URI; the empty string stands for that.
std::string current_uri(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

}  // namespace

// Judged by the page showing at this moment; an event it may not have is dropped without notice.
void ScriptEvents::emit(std::string_view name, const Json& payload) {
  if (!may_deliver_event(name, current_uri(view_), dev_origin_)) return;
  const std::string script = event_dispatch_script(name, payload);
  // No callback is given, so a script that fails in the page goes unreported.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

ScriptBridge::ScriptBridge(WebKitWebView* view, WebKitUserContentManager* content, Bridge bridge,
                           std::optional<std::string> dev_origin)
    : view_(view), content_(content), bridge_(std::move(bridge)), events_(view, std::move(dev_origin)) {
  const std::string relay(kRelayHandlerName), world(kScriptWorldName), page(kMessageHandlerName);
  // Signals are connected before the handlers are registered, so no message can arrive with nobody
  // listening.
  relay_id_ = g_signal_connect(content_, ("script-message-with-reply-received::" + relay).c_str(),
                               G_CALLBACK(&ScriptBridge::on_message), this);
  unrelayed_id_ = g_signal_connect(content_, ("script-message-with-reply-received::" + page).c_str(),
                                   G_CALLBACK(&ScriptBridge::on_unrelayed), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, relay.c_str(), world.c_str());
  // A null world means the page's own, unlike the relay's named one above.
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, page.c_str(), nullptr);
}

ScriptBridge::~ScriptBridge() {
  g_signal_handler_disconnect(content_, relay_id_);
  g_signal_handler_disconnect(content_, unrelayed_id_);
  // Each handler must be unregistered from the world it was registered in, hence the two different
  // calls.
  webkit_user_content_manager_unregister_script_message_handler_in_world(
      content_, std::string(kRelayHandlerName).c_str(), std::string(kScriptWorldName).c_str());
  webkit_user_content_manager_unregister_script_message_handler(content_, std::string(kMessageHandlerName).c_str());
}

gboolean ScriptBridge::on_unrelayed(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply* reply, gpointer) {
  webkit_script_message_reply_return_error_message(reply, std::string(kUnrelayedRefusal).c_str());
  // TRUE tells WebKit that the reply has been dealt with.
  return TRUE;
}

gboolean ScriptBridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer raw) {
  auto* self = static_cast<ScriptBridge*>(raw);
  if (!jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reply, "malformed message: expected JSON text");
    return TRUE;
  }
  GCharPtr text(jsc_value_to_string(message));
  // The event sink goes along so that handling a message can also emit events. The reply is sent
  // before this function returns.
  const Result<Json> answer = self->bridge_.handle_relayed(text.get(), self->events_);
  if (!answer) {
    webkit_script_message_reply_return_error_message(reply, answer.error().message.c_str());
    return TRUE;
  }
  const std::string json = answer.value().dump();
  // The value is parsed in the message's own JavaScript context, where the reply is delivered.
  GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(jsc_value_new_from_json(jsc_value_get_context(message), json.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
  return TRUE;
}

}  // namespace vantrel::gtk
