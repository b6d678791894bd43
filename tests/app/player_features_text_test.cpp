// The text of the "what is playing" window and the folder of the screenshots.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/media_info.h"
#include "app/logic/screenshot_text.h"
#include "app/storage/screenshot_folder.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

app::MediaInfoInput Clip() {
  app::MediaInfoInput input;
  input.Filename = "/v/clip.avi";
  input.Duration = 3.0f;
  input.Started = true;
  input.Streams.Take({"ID_VIDEO_ID=0", "ID_AUDIO_ID=0"});
  input.Video = {"ffodivx", "fmp4", 320, 240, 25.0f, 480000};
  input.Audio = {"mpg123", "85", 64000.0f, 2, 44100};
  return input;
}

TEST(MediaInfoText, SaysWhatTheStreamsAreAndNothingFalseOfWhatIsMissing) {
  struct Case {
    const char* name;
    app::MediaInfoInput input;
    std::string text;
  };
  app::MediaInfoInput soundOnly = Clip();
  soundOnly.Streams = {};
  soundOnly.Streams.Take({"id_audio_id=0"});
  // The player view still holds the codec of the file before: not shown, as there is no video now.
  soundOnly.Video = {"ffodivx", "", 0, 0, 0.0f, 0};
  app::MediaInfoInput videoOnly = Clip();
  videoOnly.Streams = {};
  videoOnly.Streams.Take({"ID_VIDEO_ID=0"});
  app::MediaInfoInput starting = Clip();
  starting.Started = false;
  starting.Duration = -1.0f;
  starting.Streams = {};
  starting.Streams.Take({"ID_VIDEO_ID=0", "ID_VIDEO_FORMAT=FMP4"});
  starting.Video = {};
  app::MediaInfoInput nothing;
  const std::vector<Case> cases = {
      {"video and sound", Clip(),
       "Fichier : /v/clip.avi\nDurée : 00:00:03,000\n"
       "Vidéo : ffodivx, fmp4, 320×240, 25.000 images/s, 480 kbit/s\n"
       "Son : mpg123, 85, 64 kbit/s, 2 canaux, 44100 Hz\n"},
      {"sound only", soundOnly,
       "Fichier : /v/clip.avi\nDurée : 00:00:03,000\nVidéo : aucune\nSon : mpg123, 85, 64 kbit/s, 2 canaux, 44100 "
       "Hz\n"},
      {"video only", videoOnly,
       "Fichier : /v/clip.avi\nDurée : 00:00:03,000\nVidéo : ffodivx, fmp4, 320×240, 25.000 images/s, 480 kbit/s\nSon "
       ": aucun\n"},
      // Before playback begins, a stream not yet announced may still come: nothing is said of it.
      {"not yet begun", starting, "Fichier : /v/clip.avi\nVidéo : (détails pas encore connus)\n"},
      {"nothing playing", nothing, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(app::MediaInfoText(c.input), c.text) << c.name;
}

TEST(ScreenshotFolder, IsTheProgramsFolderInPicturesElseTheHomeFolder) {
  TempDir home;
  const std::string pictures = home.File("Images");
  ASSERT_EQ(mkdir(pictures.c_str(), 0755), 0);

  // Made when missing, and used as it is the next time.
  for (int run = 0; run < 2; ++run) {
    const app::ScreenshotFolder folder = app::PrepareScreenshotFolder(pictures, home.Path());
    EXPECT_EQ(folder.Path, pictures + "/Vidmora");
    EXPECT_EQ(folder.Warning, "");
    struct stat st;
    ASSERT_EQ(stat(folder.Path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
  }
  // No pictures folder: the home folder, and nothing is made.
  for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const app::ScreenshotFolder folder = app::PrepareScreenshotFolder(none, home.Path());
    EXPECT_EQ(folder.Path, home.Path());
    EXPECT_EQ(folder.Warning, "");
  }
  // A pictures folder that does not exist yet is made with ours inside.
  const std::string later = home.File("new/Pictures");
  EXPECT_EQ(app::PrepareScreenshotFolder(later, home.Path()).Path, later + "/Vidmora");
}

TEST(ScreenshotFolder, ThatCannotBeMadeFallsBackToHomeAndSaysWhy) {
  TempDir home;
  // "Vidmora" is a file where the folder should be.
  const std::string pictures = home.File("Images");
  ASSERT_EQ(mkdir(pictures.c_str(), 0755), 0);
  std::ofstream(pictures + "/Vidmora") << "not a folder\n";
  app::ScreenshotFolder folder = app::PrepareScreenshotFolder(pictures, home.Path());
  EXPECT_EQ(folder.Path, home.Path());
  EXPECT_NE(folder.Warning.find("« " + pictures + "/Vidmora »"), std::string::npos) << folder.Warning;

  EXPECT_NE(folder.Warning.find("Not a directory"), std::string::npos) << folder.Warning;
  // A pictures folder beneath a file: nothing can be made there.
  const std::string underFile = pictures + "/Vidmora/Images";
  folder = app::PrepareScreenshotFolder(underFile, home.Path());
  EXPECT_EQ(folder.Path, home.Path());
  EXPECT_NE(folder.Warning.find("« " + underFile + "/Vidmora »"), std::string::npos) << folder.Warning;

  // Not even a home folder: no folder, and "S" will say so.
  folder = app::PrepareScreenshotFolder(std::nullopt, home.File("missing"));
  EXPECT_EQ(folder.Path, "");
  EXPECT_FALSE(app::NoScreenshotFolderMessage().empty());
}

TEST(ScreenshotNotWritten, MPlayersLineNamesTheImageAndTheMessageTheFolder) {
  struct Case {
    std::string line;
    std::optional<std::string> image;
  };
  const std::vector<Case> cases = {
      {"PNG Error opening shot0001.png for writing!", "shot0001.png"},
      {"png error opening shot 2.png FOR WRITING!", "shot 2.png"},
      {"PNG Error opening  for writing!", std::nullopt},
      {"PNG Error opening shot0001.png for writing", std::nullopt},
      {"*** screenshot 'shot0001.png' ***", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(app::UnwrittenScreenshotName(c.line), c.image) << c.line;
  EXPECT_EQ(app::ScreenshotNotWrittenMessage("shot0001.png", "/home/u/Images/Vidmora"),
            "Pas de capture : « shot0001.png » n'a pas pu être écrite dans le dossier « /home/u/Images/Vidmora ».");
}

}  // namespace
