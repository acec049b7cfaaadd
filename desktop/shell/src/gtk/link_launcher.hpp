#pragma once
#include <string_view>

#include "core/result.hpp"

namespace vantrel::gtk {

// Opens a URL with the handler the desktop has for its scheme.
Status launch_uri(std::string_view url);

}  // namespace vantrel::gtk
