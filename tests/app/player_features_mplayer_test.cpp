// The keys for speed, loop, screenshots, "what is playing" and MPlayer's log, against the real
// MPlayer playing clips made by ffmpeg (and a shipped sound-only file).
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/playback_failure.h"
#include "app/logic/screenshot_text.h"
#include "app/storage/screenshot_folder.h"
#include "app/window/everyday_controls.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/support/gtk_test_support.h"

namespace {

using app::TForm1;
using testsupport::TempDir;
using testsupport::WaitUntil;
using windowinput::Press;

const std::string kClip3 = std::string(VIDMORA_CLIPS) + "/clip3.avi";    // 320x240, video and sound
const std::string kClip90 = std::string(VIDMORA_CLIPS) + "/clip90.avi";  // 160x120, video only
const std::string kSoundOnly = VIDMORA_SOUND_ONLY;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PlayerFeaturesTest : public testing::Test {
 protected:
  void SetUp() override {
    char* cwd = g_get_current_dir();
    start_dir_ = cwd;
    g_free(cwd);
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    // No sound device is needed: the sound goes nowhere.
    player_->SetStartArguments("-vo x11 -zoom -fs -ao null");
    watch_.emplace(form_->Playback());
    watch_->Output = [this](const std::vector<std::string>& lines) {
      output_.insert(output_.end(), lines.begin(), lines.end());
    };
    watch_->Ended = [this](const std::string&, const player::TPlayerEnd& end) {
      ++stops_;
      if (!end.Requested) ++ended_by_itself_;
    };
    watch_->Polls = [this](float position) { positions_.push_back(position); };
    watch_->Started = [this](const std::string&) { ++starts_; };
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }
  void TearDown() override {
    window_->DestroyWindow();
    // A screenshot folder changed the process's working directory.
    ASSERT_EQ(chdir(start_dir_.c_str()), 0);
    EXPECT_TRUE(window_->Errors.empty()) << window_->Errors.front();
  }

  app::PlayerFeatures& Features() { return form_->Features(); }
  std::string Modes() { return Features().ModeLabel()->Caption(); }
  void Play(const std::string& file) {
    form_->Playback().PlayFiles({file});
    ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f && !positions_.empty(); }));
  }
  bool Answered(const std::string& prefix) const {
    return std::any_of(output_.begin(), output_.end(), [&](const std::string& l) { return l.starts_with(prefix); });
  }

  std::string start_dir_;
  std::vector<std::string> output_;
  std::vector<float> positions_;
  int stops_ = 0, ended_by_itself_ = 0, starts_ = 0;
  TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
  std::optional<testsupport::PlaybackWatch> watch_;
};

TEST_F(PlayerFeaturesTest, SpeedKeysChangeHowFastThePositionAdvancesAndANewFileStartsAtNormalSpeed) {
  // Nothing plays: the keys change nothing and show nothing.
  for (guint key : {guint{GDK_bracketright}, guint{GDK_bracketleft}, guint{GDK_BackSpace}}) Press(*form_, key);
  EXPECT_EQ(Modes(), "");

  Play(kClip90);
  for (int i = 0; i < 15; ++i) Press(*form_, GDK_bracketright);
  EXPECT_FLOAT_EQ(player_->Rate(), 4.177f);
  EXPECT_EQ(Modes(), "×4.18");
  player_->SendPlayerCommand("get_property speed");
  EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_speed=4.177"); }));

  // The position MPlayer reports runs ahead of the clock: over a stretch of at least two seconds, it
  // covers well over twice the time that passed (at normal speed it covers at most what passed).
  const std::size_t from = positions_.size();
  ASSERT_TRUE(WaitUntil([&] { return positions_.size() > from; }));
  const float startPosition = positions_.back();
  const auto startTime = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() - startTime > std::chrono::seconds(2); }));
  const float advanced = positions_.back() - startPosition;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
  EXPECT_GT(advanced, 2.0 * elapsed) << "advanced " << advanced << " s in " << elapsed << " s";

  // Backspace: normal speed, and the window stops showing it.
  Press(*form_, GDK_BackSpace);
  EXPECT_EQ(player_->Rate(), 1.0f);
  EXPECT_EQ(Modes(), "");
  Press(*form_, GDK_bracketleft);
  EXPECT_EQ(Modes(), "×0.91");
  output_.clear();
  player_->SendPlayerCommand("get_property speed");
  EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_speed=0.909"); }));

  // A new file plays at normal speed.
  Play(kClip90);
  EXPECT_EQ(player_->Rate(), 1.0f);
  EXPECT_EQ(Modes(), "");
  output_.clear();
  player_->SendPlayerCommand("get_property speed");
  EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_speed=1.000"); }));
  player_->Stop();
  EXPECT_EQ(Modes(), "");
}

TEST_F(PlayerFeaturesTest, LoopKeepsTheFileGoingUntilItIsTurnedOffAndDoesNotCarryToTheNextFile) {
  Press(*form_, GDK_l);  // nothing plays: no state to show, nothing stored for the next player
  EXPECT_EQ(Modes(), "");
  EXPECT_EQ(player_->Loop(), 0);

  Play(kClip3);
  Press(*form_, GDK_l);
  EXPECT_EQ(Modes(), "boucle");
  player_->SendPlayerCommand("get_property loop");
  EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_loop=0"); })) << "MPlayer is not looping forever";
  // The 3 s clip comes back to its start, twice, and never ends meanwhile.
  int wraps = 0;
  std::size_t seen = 0;
  float highest = 0.0f;
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (; seen < positions_.size(); ++seen) {
          if (highest > 2.0f && positions_[seen] < 1.0f) {
            ++wraps;
            highest = 0.0f;
          }
          highest = std::max(highest, positions_[seen]);
        }
        return wraps >= 2;
      },
      std::chrono::seconds(40)));
  EXPECT_EQ(stops_, 0);
  EXPECT_TRUE(player_->IsRunning());

  // Off: MPlayer's count is back at "once", and the file ends by itself.
  Press(*form_, GDK_l);
  EXPECT_EQ(Modes(), "");
  output_.clear();
  player_->SendPlayerCommand("get_property loop");
  EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_loop=-1"); }));
  ASSERT_TRUE(WaitUntil([&] { return ended_by_itself_ == 1; }));
  EXPECT_EQ(Modes(), "");

  // Looping the file playing when another is opened: the next one does not loop.
  Play(kClip3);
  Press(*form_, GDK_l);
  EXPECT_EQ(Modes(), "boucle");
  Play(kClip3);
  EXPECT_EQ(Modes(), "");
  EXPECT_EQ(player_->Loop(), 0);
  ASSERT_TRUE(WaitUntil([&] { return ended_by_itself_ == 2; })) << "the next file looped";
}

TEST_F(PlayerFeaturesTest, ScreenshotGoesToThePicturesFolderAndIsNamedInTheWindow) {
  // Before any folder is set (as when neither pictures nor home folder exists), S says so.
  Play(kClip3);
  Press(*form_, GDK_space);
  Press(*form_, GDK_s);
  ASSERT_TRUE(Features().NoticeBar()->Visible());
  EXPECT_EQ(Features().NoticeBar()->Text(), app::NoScreenshotFolderMessage());
  player_->Stop();

  TempDir home;
  const std::string pictures = home.File("Images");
  form_->Playback().UseScreenshotFolder(app::PrepareScreenshotFolder(pictures, home.Path()));
  const std::string folder = pictures + "/Vidmora";
  EXPECT_EQ(player_->ImagePath(), folder);

  // The open dialog still starts where the program was started, not in the screenshot folder.
  struct DialogFolder {
    GtkWidget* Dialog = nullptr;
    std::string Folder;
  } seen;
  watch_->DialogShown = [&seen](GtkWidget* dialog) {
    seen.Dialog = dialog;
    g_idle_add(
        +[](gpointer data) -> gboolean {
          auto* s = static_cast<DialogFolder*>(data);
          gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(s->Dialog));
          s->Folder = current ? current : "";
          g_free(current);
          gtk_dialog_response(GTK_DIALOG(s->Dialog), GTK_RESPONSE_CANCEL);
          return G_SOURCE_REMOVE;
        },
        &seen);
  };
  EXPECT_FALSE(form_->OpenDialog1->Execute());
  EXPECT_EQ(seen.Folder, start_dir_);

  Play(kClip3);
  Press(*form_, GDK_space);  // paused, the clip lasts as long as the test needs
  EXPECT_FALSE(Features().NoticeBar()->Visible());
  Press(*form_, GDK_s);
  ASSERT_TRUE(WaitUntil([&] { return Features().NoticeBar()->Visible(); })) << "no screenshot reported";
  const std::string file = player_->LastImageFilename();
  EXPECT_TRUE(file.starts_with(folder + "/")) << file;
  EXPECT_EQ(Features().NoticeBar()->Text(), app::ScreenshotTakenMessage(file));
  EXPECT_EQ(Features().NoticeBar()->Kind(), toolkit::TMessageKind::Info);
  GError* error = nullptr;
  GdkPixbuf* image = gdk_pixbuf_new_from_file(file.c_str(), &error);
  ASSERT_NE(image, nullptr) << (error ? error->message : "");
  EXPECT_EQ(gdk_pixbuf_get_width(image), 320);
  EXPECT_EQ(gdk_pixbuf_get_height(image), 240);
  g_object_unref(image);
  player_->Stop();

  // A file without a picture: the window says there is nothing to take, and MPlayer is not asked.
  // Once MPlayer has begun: only then is it known that the file has no picture. (Play's own wait can
  // end on the length alone, which MPlayer may say in an earlier read.)
  const int starts = starts_;
  Play(kSoundOnly);
  ASSERT_TRUE(WaitUntil([&] { return starts_ > starts; }));
  Press(*form_, GDK_space);
  Press(*form_, GDK_s);
  EXPECT_EQ(Features().NoticeBar()->Text(), "Pas de capture : « " + kSoundOnly + " » n'a pas d'image.");
  EXPECT_EQ(Features().NoticeBar()->Kind(), toolkit::TMessageKind::Error);
  player_->Stop();

  // Nor has a sound file with a cover, which MPlayer names as a video stream and then draws no more.
  Features().NoticeBar()->Dismiss();
  const std::string cover = VIDMORA_CLIPS "/cover.flac";
  Play(cover);
  ASSERT_TRUE(WaitUntil([&] { return starts_ > starts + 1; }));
  Press(*form_, GDK_s);
  EXPECT_EQ(Features().NoticeBar()->Text(), "Pas de capture : « " + cover + " » n'a pas d'image.");
  player_->Stop();
}

TEST_F(PlayerFeaturesTest, AScreenshotThatCannotBeWrittenIsToldInTheWindowNamingTheFolder) {
  TempDir home;
  const std::string pictures = home.File("Images");
  form_->Playback().UseScreenshotFolder(app::PrepareScreenshotFolder(pictures, home.Path()));
  const std::string folder = pictures + "/Vidmora";
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // Root writes into a read-only folder all the same: MPlayer runs without that power then.
  const std::string player = home.File("mplayer-without-override.sh");
  std::ofstream(player) << "#!/bin/sh\n"
                           "[ \"$(id -u)\" = 0 ] && exec setpriv --bounding-set -dac_override /usr/bin/mplayer \"$@\"\n"
                           "exec /usr/bin/mplayer \"$@\"\n";
  ASSERT_EQ(chmod(player.c_str(), 0755), 0);
  player_->SetPlayerPath(player);

  // Playing, not paused: the screenshot filter takes the next picture shown.
  Play(kClip90);
  Press(*form_, GDK_s);
  ASSERT_TRUE(WaitUntil([&] { return Features().NoticeBar()->Visible(); })) << Features().Log().Text();
  EXPECT_EQ(Features().NoticeBar()->Kind(), toolkit::TMessageKind::Error);
  EXPECT_EQ(Features().NoticeBar()->Text(), app::ScreenshotNotWrittenMessage("shot0001.png", folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // The player goes on.
  EXPECT_TRUE(player_->IsRunning());
  player_->Stop();
  chmod(folder.c_str(), 0755);
}

TEST_F(PlayerFeaturesTest, WhatIsPlayingShowsTheStreamsTheFileHasAndEmptiesWhenItStops) {
  Press(*form_, GDK_i, GDK_CONTROL_MASK);
  toolkit::TTextWindow& window = Features().MediaInfoWindow();
  ASSERT_TRUE(window.IsOpen());
  GtkWidget* opened = window.Window();
  EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(opened)));
  EXPECT_EQ(window.Text(), "");

  struct Case {
    std::string file;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {kClip3,
       {"Fichier : " + kClip3, "Durée : 00:00:03,0", "Vidéo : ffodivx, fmp4, 320×240, 25.000 images/s",
        "Son : mpg123, 85, 64 kbit/s, 2 canaux, 44100 Hz"}},
      {kClip90, {"Durée : 00:01:30,000", "Vidéo : ffodivx, fmp4, 160×120, 10.000 images/s", "Son : aucun\n"}},
      {kSoundOnly, {"Vidéo : aucune\n", "Son : ffvorbis"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Play(c.file);
    Press(*form_, GDK_space);
    for (const std::string& part : c.shown)
      EXPECT_TRUE(WaitUntil([&] { return Contains(window.Text(), part); })) << "missing " << part << " in\n"
                                                                            << window.Text();
    // Ctrl+I again: the same window, raised.
    Press(*form_, GDK_i, GDK_CONTROL_MASK);
    EXPECT_EQ(window.Window(), opened);
    player_->Stop();
    EXPECT_EQ(window.Text(), "");
  }
  // Closed by its window manager (the close button), and opened again from the key.
  gtk_widget_destroy(opened);
  EXPECT_FALSE(window.IsOpen());
  Press(*form_, GDK_i, GDK_CONTROL_MASK);
  EXPECT_TRUE(window.IsOpen());
}

TEST_F(PlayerFeaturesTest, PlayerLogHoldsTheLastTwoRunsWithStandardErrorMarkedAndTheFailureMessagePointsToIt) {
  TempDir dir;
  const std::string missing = dir.File("absent.avi");
  // The default sound output: on this machine MPlayer finds no sound device and says so on standard
  // error.
  player_->SetStartArguments("-vo x11 -zoom -fs");
  form_->Playback().PlayFiles({missing});
  ASSERT_TRUE(WaitUntil([&] { return stops_ == 1; }));
  EXPECT_TRUE(form_->FailureBar->Text().ends_with(std::string("\n") + app::kPlayerLogHint))
      << form_->FailureBar->Text();

  Press(*form_, GDK_l, GDK_CONTROL_MASK);
  toolkit::TTextWindow& window = Features().PlayerLogWindow();
  ASSERT_TRUE(window.IsOpen());
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(window.TextView())));
  const std::string first = window.Text();
  EXPECT_TRUE(first.starts_with("——— " + missing + "\n/")) << first;
  EXPECT_TRUE(Contains(first, "mplayer -slave ")) << first;
  EXPECT_TRUE(Contains(first, "File not found: '" + missing + "'")) << first;

  // While open it follows the player: the next run comes at the bottom, under the first.
  Play(kClip3);
  ASSERT_TRUE(WaitUntil([&] { return Contains(window.Text(), "Starting playback..."); })) << window.Text();
  std::string both = window.Text();
  EXPECT_TRUE(both.starts_with(first)) << both;
  EXPECT_TRUE(Contains(both, "\n——— " + kClip3 + "\n"));
  EXPECT_TRUE(Contains(both, "\n[erreur] ")) << "no line of standard error marked:\n" << both;
  EXPECT_EQ(both, Features().Log().Text());
  player_->Stop();

  // A third run: the first goes.
  Play(kClip90);
  ASSERT_TRUE(WaitUntil([&] { return Contains(window.Text(), "ID_VIDEO_WIDTH=160"); }));
  EXPECT_FALSE(Contains(window.Text(), missing));
  EXPECT_TRUE(window.Text().starts_with("——— " + kClip3 + "\n")) << window.Text();
  EXPECT_EQ(window.Text(), Features().Log().Text());
  player_->Stop();
}

}  // namespace
