#pragma once
#include <array>
#include <cstddef>

namespace vantrel {

inline constexpr int kWindowIconSize = 32;
using WindowIcon = std::array<unsigned char, kWindowIconSize * kWindowIconSize * 4>;  // RGBA

// The product mark: a cyan peak and dot on a rounded near-black square.
extern const WindowIcon kWindowIcon;

}  // namespace vantrel
