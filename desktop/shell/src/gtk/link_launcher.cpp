/*
 * Passes a URL to GLib's default-handler launch and turns a failure into an Error carrying GLib's
 * message.
 */
#include "gtk/link_launcher.hpp"

#include <gio/gio.h>

#include <string>

#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {

Status launch_uri(std::string_view url) {
  GErrorSlot error;
  if (!g_app_info_launch_default_for_uri(std::string(url).c_str(), nullptr, error.out()))
    return Error{std::string("cannot open the link: ") + error.message()};
  return Ok{};
}

}  // namespace vantrel::gtk
