// One owner type for what GLib hands over: a std::unique_ptr whose deleter is the GLib function that
// frees that kind of thing, so that every string, list, error and key file the program takes from
// GLib is freed on every way out, the same way everywhere.
#pragma once

#include <glib.h>

#include <memory>
#include <string>

namespace app {

template <class T, auto Free>
struct GlibFree {
  void operator()(T* owned) const { Free(owned); }
};

template <class T, auto Free>
using GlibOwned = std::unique_ptr<T, GlibFree<T, Free>>;

using GCharsPtr = GlibOwned<gchar, g_free>;
using GStrvPtr = GlibOwned<gchar*, g_strfreev>;
using GErrorPtr = GlibOwned<GError, g_error_free>;
using GKeyFilePtr = GlibOwned<GKeyFile, g_key_file_free>;

// The text of a GLib string that the caller owns, freed here; "" for none.
inline std::string TakeGlibString(gchar* text) {
  const GCharsPtr owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace app
