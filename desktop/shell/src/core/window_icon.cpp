/*
 * Renders the window icon at compile time into a row-by-row RGBA byte array. Each pixel is sampled
 * on a small grid; samples inside the tile set its opacity, and those also inside the ink set its
 * colour.
 */
#include "core/window_icon.hpp"

namespace vantrel {
namespace {

// The product mark on its 24-unit canvas: a rounded square, an open peak stroked with round caps and
// joins, and a dot; drawn at 32 pixels with 4 × 4 samples a pixel.
struct Rgba {
  unsigned char r, g, b, a;
};

constexpr Rgba kTile{0x07, 0x0C, 0x15, 255};
constexpr Rgba kInk{0x5F, 0xD9, 0xF5, 255};
// 0.75 canvas units a pixel at size 32.
constexpr double kUnitsPerPixel = 24.0 / kWindowIconSize;
constexpr int kSamples = 4;

constexpr bool in_tile(double x, double y) {
  constexpr double r = 5;
  if (x < 0 || x > 24 || y < 0 || y > 24) return false;
  // Clamps the point to the inner square whose corners are the arc centres. (0, 0) clamps to (5,
  // 5), squared distance 50 > 25, so it is outside; (0, 12) clamps to (5, 12), exactly 25, so it
  // is inside.
  const double cx = x < r ? r : (x > 24 - r ? 24 - r : x);
  const double cy = y < r ? r : (y > 24 - r ? 24 - r : y);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Squared distance from (px, py) to the segment from (ax, ay) to (bx, by).
constexpr double segment_distance2(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  // Clamping t to the segment's ends is what gives the stroke its round caps and join. The ends
  // must differ, or the division above is by zero.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return ex * ex + ey * ey;
}

constexpr bool in_ink(double x, double y) {
  // Half the stroke width, squared, to compare with squared distances without a square root.
  constexpr double half_stroke2 = 1.0;  // stroke width 2
  const bool peak = segment_distance2(x, y, 6, 17, 12, 6) <= half_stroke2 || segment_distance2(x, y, 12, 6, 18, 17) <= half_stroke2;
  const bool dot = (x - 12) * (x - 12) + (y - 14) * (y - 14) <= 1.6 * 1.6;
  return peak || dot;
}

// A rounded weighted average; covered must be above zero. With ink 95, tile 7 and 8 of 16 samples
// inked, it gives (760 + 56 + 8) / 16 = 51.
constexpr unsigned char mix(unsigned char ink, unsigned char tile, int inked, int covered) {
  return static_cast<unsigned char>((ink * inked + tile * (covered - inked) + covered / 2) / covered);
}

constexpr Rgba pixel(int px, int py) {
  int covered = 0, inked = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      // Samples sit at the centres of their cells, at 0.125, 0.375, 0.625 and 0.875 of a pixel.
      const double x = (px + (sx + 0.5) / kSamples) * kUnitsPerPixel;
      const double y = (py + (sy + 0.5) / kSamples) * kUnitsPerPixel;
      if (!in_tile(x, y)) continue;
      ++covered;
      if (in_ink(x, y)) ++inked;
    }
  if (covered == 0) return {0, 0, 0, 0};
  constexpr int all = kSamples * kSamples;
  // Colour is averaged over covered samples only and alpha over all 16, so the colour is not
  // premultiplied and edges do not darken. Eight covered samples give alpha (2040 + 8) / 16 = 128.
  return {mix(kInk.r, kTile.r, inked, covered), mix(kInk.g, kTile.g, inked, covered),
          mix(kInk.b, kTile.b, inked, covered), static_cast<unsigned char>((255 * covered + all / 2) / all)};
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

// constinit makes the build fail unless the drawing is done at compile time, so the icon is ready
// before any dynamic initialisation.
constinit const WindowIcon kWindowIcon = draw();

}  // namespace vantrel
