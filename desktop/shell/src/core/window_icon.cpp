#include "core/window_icon.hpp"

namespace vantrel {
namespace {

struct Rgba {
  unsigned char r, g, b, a;
};

constexpr bool inside_rounded(int x, int y, int x0, int y0, int x1, int y1, int radius) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const int cx = x < x0 + radius ? x0 + radius : (x > x1 - radius ? x1 - radius : x);
  const int cy = y < y0 + radius ? y0 + radius : (y > y1 - radius ? y1 - radius : y);
  const int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

constexpr Rgba pixel(int x, int y) {
  constexpr Rgba kClear{0, 0, 0, 0}, kTile{37, 99, 235, 255}, kInk{255, 255, 255, 255};
  if (!inside_rounded(x, y, 0, 0, 31, 31, 6)) return kClear;
  const bool left_box = inside_rounded(x, y, 5, 6, 14, 15, 2);
  const bool right_box = inside_rounded(x, y, 17, 16, 26, 25, 2);
  const bool link = (x >= 10 && x <= 11 && y >= 15 && y <= 21) || (x >= 10 && x <= 17 && y >= 20 && y <= 21);
  return left_box || right_box || link ? kInk : kTile;
}

constexpr WindowIcon draw() {
  WindowIcon out{};
  for (int y = 0; y < kWindowIconSize; ++y)
    for (int x = 0; x < kWindowIconSize; ++x) {
      const Rgba p = pixel(x, y);
      const std::size_t i = static_cast<std::size_t>((y * kWindowIconSize + x) * 4);
      out[i] = p.r;
      out[i + 1] = p.g;
      out[i + 2] = p.b;
      out[i + 3] = p.a;
    }
  return out;
}

}  // namespace

constinit const WindowIcon kWindowIcon = draw();

}  // namespace vantrel
