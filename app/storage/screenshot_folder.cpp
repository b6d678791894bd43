/*
 * Chooses where screenshots are written: the kScreenshotFolderName folder inside the given
 * pictures folder, created with its parents when missing. Failing that, it falls back to the home
 * folder when that is a directory, with a warning saying why the pictures folder was passed over.
 */
#include "app/storage/screenshot_folder.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

#include "app/logic/display_text.h"

namespace app {

namespace {
// An empty path counts as no directory, so an empty home leaves Path empty.
bool IsDirectory(const std::string& path) { return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }
}  // namespace

ScreenshotFolder PrepareScreenshotFolder(const std::optional<std::string>& pictures, const std::string& home) {
  ScreenshotFolder folder;
  if (pictures && !pictures->empty()) {
    const std::string ours = *pictures + "/" + kScreenshotFolderName;
    if (g_mkdir_with_parents(ours.c_str(), 0755) == 0) {
      folder.Path = ours;
      return folder;
    }
    // Read right after the failed call, while errno still holds its reason.
    const std::string reason = std::strerror(errno);
    folder.Warning =
        "Le dossier des captures « " + DisplayedFileName(ours) + " » n'a pas pu être créé (" + reason + ").";
  }
  if (IsDirectory(home)) folder.Path = home;
  return folder;
}

ScreenshotFolder PrepareUserScreenshotFolder() {
  const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  return PrepareScreenshotFolder(pictures ? std::optional<std::string>(pictures) : std::nullopt, g_get_home_dir());
}

std::string ScreenshotTakenMessage(const std::string& file) {
  return "Capture enregistrée : « " + DisplayedFileName(file) + " »";
}

std::string NoScreenshotFolderMessage() {
  return "Pas de capture : ni le dossier des images ni le dossier personnel ne peuvent la recevoir.";
}

}  // namespace app
