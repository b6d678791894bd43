// Text as GTK will show it. GTK's text widgets and window titles take UTF-8 only: a text buffer
// refuses anything else (a critical warning, and the text is not inserted), a layout warns and draws
// garbage. Text that may come from outside (a file name, a player's output) goes through this first.
#pragma once

#include <glib.h>

#include <string>
#include <string_view>

namespace toolkit {

// `text` itself when it is valid UTF-8; otherwise a copy in which every invalid byte is U+FFFD.
inline std::string ShownText(std::string_view text) {
  const auto length = static_cast<gssize>(text.size());
  if (g_utf8_validate(text.data(), length, nullptr)) return std::string(text);
  gchar* valid = g_utf8_make_valid(text.data(), length);
  std::string result(valid);
  g_free(valid);
  return result;
}

}  // namespace toolkit
