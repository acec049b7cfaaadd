#pragma once
// Carries the page's invoke messages to the core bridge and its answers back, and delivers
// native events to the page.
#include <webkit2/webkit2.h>

#include <memory>

#include "core/bridge.hpp"
#include "core/event_sink.hpp"

namespace vantrel::gtk {

class ScriptEvents final : public EventSink {
 public:
  ScriptEvents(WebKitWebView* view, std::optional<std::string> dev_origin)
      : view_(view), dev_origin_(std::move(dev_origin)) {}
  void emit(std::string_view name, const Json& payload) override;

 private:
  WebKitWebView* view_;  // owned by the window
  std::optional<std::string> dev_origin_;
};

class ScriptBridge {
 public:
  // Registers the relay's handler in the shell's script world and a refusing one in the page's
  // world on the view's content manager; lives as long as the view.
  ScriptBridge(WebKitWebView* view, WebKitUserContentManager* content, Bridge bridge,
               std::optional<std::string> dev_origin);
  ~ScriptBridge();
  ScriptBridge(const ScriptBridge&) = delete;
  ScriptBridge& operator=(const ScriptBridge&) = delete;

  EventSink& events() { return events_; }

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  static gboolean on_unrelayed(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                               gpointer self);

  WebKitWebView* view_;
  WebKitUserContentManager* content_;
  Bridge bridge_;
  ScriptEvents events_;
  gulong relay_id_ = 0;
  gulong unrelayed_id_ = 0;
};

}  // namespace vantrel::gtk
