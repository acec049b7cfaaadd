#pragma once
#include <array>
#include <cstddef>

namespace vantrel {

inline constexpr int kWindowIconSize = 32;
using WindowIcon = std::array<unsigned char, kWindowIconSize * kWindowIconSize * 4>;  // RGBA

// Two linked boxes on a rounded blue tile.
extern const WindowIcon kWindowIcon;

}  // namespace vantrel
