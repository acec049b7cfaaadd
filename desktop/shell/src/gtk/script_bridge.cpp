#include "gtk/script_bridge.hpp"

#include <memory>
#include <string>

#include "core/page_origin.hpp"
#include "core/page_scripts.hpp"
#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {
namespace {

std::string current_uri(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

}  // namespace

void ScriptEvents::emit(std::string_view name, const Json& payload) {
  if (!may_deliver_event(name, current_uri(view_), dev_origin_)) return;
  const std::string script = event_dispatch_script(name, payload);
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

ScriptBridge::ScriptBridge(WebKitWebView* view, WebKitUserContentManager* content, Bridge bridge,
                           std::optional<std::string> dev_origin)
    : view_(view), content_(content), bridge_(std::move(bridge)), events_(view, std::move(dev_origin)) {
  const std::string relay(kRelayHandlerName), world(kScriptWorldName), page(kMessageHandlerName);
  relay_id_ = g_signal_connect(content_, ("script-message-with-reply-received::" + relay).c_str(),
                               G_CALLBACK(&ScriptBridge::on_message), this);
  unrelayed_id_ = g_signal_connect(content_, ("script-message-with-reply-received::" + page).c_str(),
                                   G_CALLBACK(&ScriptBridge::on_unrelayed), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, relay.c_str(), world.c_str());
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, page.c_str(), nullptr);
}

ScriptBridge::~ScriptBridge() {
  g_signal_handler_disconnect(content_, relay_id_);
  g_signal_handler_disconnect(content_, unrelayed_id_);
  webkit_user_content_manager_unregister_script_message_handler_in_world(
      content_, std::string(kRelayHandlerName).c_str(), std::string(kScriptWorldName).c_str());
  webkit_user_content_manager_unregister_script_message_handler(content_, std::string(kMessageHandlerName).c_str());
}

namespace {

struct ReplyUnref {
  void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
};

// A text answer (a file's content, often large) goes over as a string, not as JSON to parse again.
GObjectPtr<JSCValue> to_js(JSCContext* context, const Json& value) {
  if (const std::string* text = value.as_string()) {
    GBytes* bytes = g_bytes_new(text->data(), text->size());
    GObjectPtr<JSCValue> js = GObjectPtr<JSCValue>::adopt(jsc_value_new_string_from_bytes(context, bytes));
    g_bytes_unref(bytes);
    return js;
  }
  return GObjectPtr<JSCValue>::adopt(jsc_value_new_from_json(context, value.dump().c_str()));
}

}  // namespace

gboolean ScriptBridge::on_unrelayed(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply* reply, gpointer) {
  webkit_script_message_reply_return_error_message(reply, std::string(kUnrelayedRefusal).c_str());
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
  // Kept until the answer is given, which may be after this handler returns.
  std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply), ReplyUnref{});
  std::shared_ptr<JSCContext> context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), g_object_unref);
  self->bridge_.handle_relayed(text.get(), self->events_, self->worker_, [held, context](Result<Json> answer) {
    if (!answer) {
      webkit_script_message_reply_return_error_message(held.get(), answer.error().message.c_str());
      return;
    }
    webkit_script_message_reply_return_value(held.get(), to_js(context.get(), answer.value()).get());
  });
  return TRUE;
}

}  // namespace vantrel::gtk
