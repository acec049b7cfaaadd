/*
 * Builds the JavaScript source that joins the page to the shell. A call travels from invoke as a
 * request event to the relay script, which posts it to the native message handler and sends the
 * answer back as a reply event, matched to its promise by id. The relay must be listening before
 * the page calls invoke, or the call is rejected at once. In the other direction, the dispatch and
 * quit scripts call into the object that internals_script installs, and the link script uses its
 * invoke.
 */
#include "core/page_scripts.hpp"

#include "core/bridge.hpp"
#include "core/json.hpp"
#include "core/link_service.hpp"

namespace vantrel {

namespace {

// A dumped JSON string is also a valid JavaScript literal, quotes and escapes included, so names
// can be spliced into the source.
std::string quoted(std::string_view text) { return Json(std::string(text)).dump(); }

}  // namespace

// Running the script twice is harmless, since the second run finds the object and returns. The
// pending entry is stored before the request event goes out, so a reply finds its promise whenever
// it comes. dispatch walks a copy of the handler set, so handlers may add or remove listeners
// meanwhile, and rethrows a handler's error from a timer so that the others still run. Adding the
// same handler twice for one event stores it once.
std::string internals_script() {
  return R"JS((() => {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__VANTREL_INTERNALS__')) return;
  // Before the page's first style: the front end's stylesheet keys the shell's font stacks and
  // the hidden crawlable copy to this mark (the root element exists when this script runs).
  document.documentElement.dataset.shell = 'desktop';
  const REQUEST = )JS" + quoted(kRelayRequestEvent) + R"JS(, REPLY = )JS" + quoted(kRelayReplyEvent) + R"JS(;
  const pending = new Map();
  const listeners = new Map();
  let last = 0;
  const asError = (e) => (e instanceof Error ? e : new Error(String(e)));

  window.addEventListener(REPLY, (event) => {
    let reply;
    try { reply = JSON.parse(event.detail); } catch { return; }
    const settle = pending.get(reply && reply.id);
    if (!settle) return;
    pending.delete(reply.id);
    if (reply.ok) settle.resolve(reply.value === undefined ? null : reply.value);
    else settle.reject(new Error(String(reply.error)));
  });

  // Always settles: resolves with the shell's answer or rejects with its error. The relay takes
  // the request by cancelling its event.
  const invoke = (cmd, args) => {
    try {
      const id = ++last;
      const message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
      const answer = new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
      const request = new CustomEvent(REQUEST, { detail: JSON.stringify({ id, message }), cancelable: true });
      if (window.dispatchEvent(request)) {
        pending.delete(id);
        throw new Error('the shell is not reachable');
      }
      return answer;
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

  // The page may not close the window: its close button and Quit do.
  Object.defineProperty(window, 'close', { value: function close() {}, configurable: false, writable: false });

  Object.defineProperty(window, '__VANTREL_INTERNALS__', {
    value: Object.freeze({ invoke, listen, dispatch, beforeQuit, quitting }),
    enumerable: false, configurable: false, writable: false,
  });
})();
)JS";
}

// preventDefault has to run while the event is being dispatched, because invoke reads the outcome
// as soon as dispatchEvent returns. Without a channel, or for a malformed request, the event stays
// uncancelled and invoke rejects. Posting inside a then turns a synchronous throw into an error
// reply too.
std::string relay_script() {
  return R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[)JS" + quoted(kRelayHandlerName) + R"JS(];
  if (!channel) return;
  const REQUEST = )JS" + quoted(kRelayRequestEvent) + R"JS(, REPLY = )JS" + quoted(kRelayReplyEvent) + R"JS(;
  window.addEventListener(REQUEST, (event) => {
    let request;
    try { request = JSON.parse(event.detail); } catch { return; }
    if (!request || typeof request.id !== 'number' || typeof request.message !== 'string') return;
    event.preventDefault();
    const reply = (answer) =>
      window.dispatchEvent(new CustomEvent(REPLY, { detail: JSON.stringify({ id: request.id, ...answer }) }));
    const frame = { main: window === window.top, url: String(location.href) };
    Promise.resolve()
      .then(() => channel.postMessage(JSON.stringify({ frame, message: request.message })))
      .then(
        (value) => reply({ ok: true, value: value === undefined ? null : value }),
        (e) => reply({ ok: false, error: String((e && e.message) || e) }),
      );
  });
})();
)JS";
}

// Takes over left clicks that would open a new window: a "_blank" target, or Ctrl or Shift held.
// Other clicks keep their normal course. The scheme list repeats the four in kLinkUrlPatterns, so
// the two must change together.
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
         quoted(kOpenUrlOperation) + R"JS(, { url: url.href }).catch(() => {});
  });
})();
)JS";
}

// The text uses await and return at its top level, so it has to run as the body of an async
// function.
std::string quit_request_script() {
  return "const internals = window.__VANTREL_INTERNALS__;\n"
         "return internals ? await internals.quitting() : null;";
}

std::string event_dispatch_script(std::string_view name, const Json& payload) {
  return "window.__VANTREL_INTERNALS__&&window.__VANTREL_INTERNALS__.dispatch(" + Json(std::string(name)).dump() +
         "," + payload.dump() + ");";
}

}  // namespace vantrel
