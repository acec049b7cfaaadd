#include "core/page_scripts.hpp"

#include "core/bridge.hpp"
#include "core/json.hpp"
#include "core/link_service.hpp"

namespace vantrel {

std::string internals_script() {
  return R"JS((() => {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__VANTREL_INTERNALS__')) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[)JS" +
         Json(std::string(kMessageHandlerName)).dump() + R"JS(];
  const post = channel && channel.postMessage.bind(channel);
  const listeners = new Map();
  const asError = (e) => (e instanceof Error ? e : new Error(String(e)));

  // Always settles: resolves with the shell's answer or rejects with its error.
  const invoke = (cmd, args) => {
    try {
      if (!post) throw new Error('the shell is not reachable');
      const message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
      return Promise.resolve(post(message)).then(
        (value) => (value === undefined ? null : value),
        (e) => { throw asError(e); },
      );
    } catch (e) {
      return Promise.reject(asError(e));
    }
  };

  // Resolves once the listener is in place; the function it gives removes it again.
  const listen = (event, handler) => {
    const name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    listeners.get(name).add(handler);
    return Promise.resolve(() => { listeners.get(name)?.delete(handler); });
  };

  const dispatch = (event, payload) => {
    for (const handler of [...(listeners.get(event) ?? [])]) {
      try { handler({ event, payload }); } catch (e) { setTimeout(() => { throw e; }); }
    }
  };

  // Work the page wants done before the window goes (writing a pending save); the shell awaits
  // quitting() with a bound of its own, so work that never settles cannot keep the window open.
  const quitWork = [];
  const beforeQuit = (work) => {
    if (typeof work === 'function') quitWork.push(work);
  };
  const quitting = () =>
    Promise.allSettled(quitWork.map((work) => Promise.resolve().then(work))).then(() => null);

  Object.defineProperty(window, '__VANTREL_INTERNALS__', {
    value: Object.freeze({ invoke, listen, dispatch, beforeQuit, quitting }),
    enumerable: false, configurable: false, writable: false,
  });
})();
)JS";
}

std::string link_interception_script() {
  return R"JS((() => {
  'use strict';
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
    if (!anchor || !anchor.href) return;
    if (anchor.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(anchor.href); } catch { return; }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    window.__VANTREL_INTERNALS__?.invoke()JS" +
         Json(std::string(kOpenUrlOperation)).dump() + R"JS(, { url: url.href }).catch(() => {});
  });
})();
)JS";
}

std::string quit_request_script() {
  return "const internals = window.__VANTREL_INTERNALS__;\n"
         "return internals ? await internals.quitting() : null;";
}

std::string event_dispatch_script(std::string_view name, const Json& payload) {
  return "window.__VANTREL_INTERNALS__&&window.__VANTREL_INTERNALS__.dispatch(" + Json(std::string(name)).dump() +
         "," + payload.dump() + ");";
}

}  // namespace vantrel
