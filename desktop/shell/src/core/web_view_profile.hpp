#pragma once
// How the window's web view draws; the GTK layer applies it when it creates the view.

namespace vantrel {

struct WebViewProfile {
  // Off: the page is painted by the CPU into the window. Composited layers drawn through OpenGL
  // cost the web process a shader compilation for every new kind of layer (well over a second of
  // CPU at start-up under a software GL driver) and, with a 1,000-node diagram open, about 170 MiB
  // of layer memory, while the editor's flat SVG gains nothing from them.
  bool accelerated_compositing = false;
};

inline constexpr WebViewProfile kWebViewProfile{};

}  // namespace vantrel
