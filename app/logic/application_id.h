// The name under which the window of one user on one X display registers on the session bus (a
// GApplication id), so that a later start on the same display finds it and one on another display does
// not. Pure.
#pragma once

#include <string>
#include <string_view>

namespace app {

// "org.quillmarsh.Vidmora.Display_0" for ":0" and ":0.1" alike (one display, any screen of it);
// the host of a remote display is part of the name.
std::string ApplicationId(std::string_view displayName);

}  // namespace app
