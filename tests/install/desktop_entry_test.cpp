// The desktop entry offers the program for every kind of file its open dialog lists: each extension of
// the dialog's filter has a media type (as the desktop's shared MIME database guesses it from the name)
// that the entry's MimeType names.
#include <gio/gio.h>
#include <glib.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/window_fixture.h"
#include "toolkit/open_dialog.h"

namespace {

struct KeyFileFree {
  void operator()(GKeyFile* f) const { g_key_file_free(f); }
};

std::set<std::string> EntryMimeTypes() {
  std::unique_ptr<GKeyFile, KeyFileFree> entry(g_key_file_new());
  if (!g_key_file_load_from_file(entry.get(), DESKTOP_ENTRY, G_KEY_FILE_NONE, nullptr)) return {};
  gsize count = 0;
  gchar** types = g_key_file_get_string_list(entry.get(), "Desktop Entry", "MimeType", &count, nullptr);
  std::set<std::string> result(types, types + count);
  g_strfreev(types);
  return result;
}

TEST(DesktopEntry, NamesAMediaTypeForEveryExtensionOfTheOpenDialog) {
  const std::set<std::string> offered = EntryMimeTypes();
  ASSERT_FALSE(offered.empty()) << DESKTOP_ENTRY;
  testsupport::WindowUnderTest window;
  const auto filters = toolkit::ParseFilter(window.Form().OpenDialog1->Filter);
  ASSERT_EQ(filters.size(), 4u);
  std::set<std::string> checked;
  for (const auto& filter : filters)
    for (const std::string& pattern : filter.Patterns) {
      // CD audio tracks (.cda) are no files of their own; the MIME database has no type for them.
      if (pattern == "*.cda" || pattern == "*.CDA") continue;
      // The last entry lets any file through: it names no extension.
      if (pattern == "*") continue;
      const std::string name = "file" + pattern.substr(1);
      gchar* content_type = g_content_type_guess(name.c_str(), nullptr, 0, nullptr);
      gchar* mime = g_content_type_get_mime_type(content_type);
      const std::string type = mime ? mime : "";
      const bool named =
          offered.count(type) > 0 || std::any_of(offered.begin(), offered.end(), [&](const std::string& o) {
            return g_content_type_is_a(content_type, o.c_str());
          });
      EXPECT_TRUE(named) << pattern << " is " << type << ", which MimeType does not name";
      g_free(mime);
      g_free(content_type);
      checked.insert(pattern);
    }
  // "Tous les médias" repeats the extensions of the first two entries, and adds the playlists'.
  EXPECT_EQ(checked.size(), 46u);
}

}  // namespace
