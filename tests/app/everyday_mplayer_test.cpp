// The volume scale, the wheel and mute against the real MPlayer's answers with the sound outputs a
// desktop uses (PulseAudio, and ALSA routed to it), on a private PulseAudio server with a null sink;
// and a list of real clips with a failing file in the middle.
#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/window/everyday_controls.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/volume_control.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/stderr_capture.h"

namespace {

using app::TForm1;
using testsupport::TempDir;
using testsupport::WaitUntil;
using windowinput::Press;
using windowinput::Wheel;

// A PulseAudio server of the test's own: a null sink, a socket in a temporary folder.
class PrivateSoundServer {
 public:
  PrivateSoundServer() {
    const std::string socket = dir_.File("native");
    std::vector<std::string> words = {"pulseaudio",
                                      "-n",
                                      "--daemonize=no",
                                      "--use-pid-file=no",
                                      "--exit-idle-time=-1",
                                      "--disable-shm",
                                      "--log-target=stderr",
                                      "-L",
                                      "module-null-sink",
                                      "-L",
                                      "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_words = {"HOME=" + dir_.Path(), "XDG_RUNTIME_DIR=" + dir_.Path(),
                                          "XDG_CONFIG_HOME=" + dir_.Path(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& w : env_words) envp.push_back(w.data());
    envp.push_back(nullptr);
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), envp.data(),
                       GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                   G_SPAWN_STDERR_TO_DEV_NULL),
                       nullptr, nullptr, &pid_, &error)) {
      ADD_FAILURE() << "pulseaudio did not start: " << error->message;
      g_error_free(error);
      return;
    }
    struct stat st;
    ready_ = WaitUntil([&] { return stat(socket.c_str(), &st) == 0; });
    address_ = "unix:" + socket;
  }
  ~PrivateSoundServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    g_spawn_close_pid(pid_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool Ready() const { return ready_; }
  const std::string& Address() const { return address_; }
  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
  GPid pid_ = 0;
  bool ready_ = false;
  std::string address_;
};

class EverydayMPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    watch_.emplace(form_->Playback());
    watch_->Output = [this](const std::vector<std::string>& lines) {
      output_.insert(output_.end(), lines.begin(), lines.end());
    };
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }
  void TearDown() override { window_.reset(); }

  bool Answered(const std::string& line) const {
    return std::find(output_.begin(), output_.end(), line) != output_.end();
  }
  // MPlayer has answered the volume it uses, and the scale shows the value set, `level`: its number,
  // and the thumb at what MPlayer's command takes of it.
  bool VolumeSettled(int level) {
    return !player_->VolumeQueryPending() && form_->Volume().Scale()->Position() == std::min(level, 100) &&
           form_->Volume().Scale()->DisplayedText() == std::to_string(level);
  }

  std::vector<std::string> output_;
  TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
  std::optional<testsupport::PlaybackWatch> watch_;
};

TEST_F(EverydayMPlayerTest, VolumeStepsOfFiveFromTheValueSetWheelAndMuteWithPulseAndAlsa) {
  PrivateSoundServer server;
  ASSERT_TRUE(server.Ready());
  // ALSA as desktops set it up: its default device and mixer are the PulseAudio server's.
  TempDir home;
  std::ofstream(home.File(".asoundrc")) << "pcm.!default { type pulse server \"" << server.Address() << "\" }\n"
                                        << "ctl.!default { type pulse server \"" << server.Address() << "\" }\n";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.Path().c_str(), 1);
  setenv("PULSE_SERVER", server.Address().c_str(), 1);

  for (const char* output : {"pulse", "alsa"}) {
    SCOPED_TRACE(output);
    output_.clear();
    // Each output from the window's start volume.
    player_->SetVolume(150);
    form_->Volume().ShowVolume();
    player_->SetStartArguments(std::string("-vo x11 -zoom -fs -ao ") + output);
    form_->Playback().PlayFiles({std::string(VIDMORA_CLIPS) + "/clip3.avi"});
    ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f; }));
    // Paused, the short clip lasts as long as the test needs; MPlayer answers all the same.
    Press(*form_, GDK_space);
    ASSERT_TRUE(player_->Paused());
    // Each change asks MPlayer for the volume it uses. The scale shows the value set, in steps of
    // exactly 5 counted from it; MPlayer's volume command stops at 100, and PulseAudio answers one
    // below the value given at times (94 for 95), which the next step does not count from.
    struct Step {
      const char* what;
      std::function<void()> act;
      int level;
    };
    GtkWidget* picture = player_->Handle();
    for (const Step& step :
         {Step{"9 from the start volume 150", [&] { Press(*form_, GDK_9); }, 145},
          Step{"wheel down nine steps", [&] { Wheel(picture, -9); }, 100}, Step{"9", [&] { Press(*form_, GDK_9); }, 95},
          Step{"/", [&] { Press(*form_, GDK_slash); }, 90}, Step{"wheel down", [&] { Wheel(picture, -1); }, 85},
          Step{"wheel up twice", [&] { Wheel(picture, 2); }, 95},
          Step{"* past the end",
               [&] {
                 for (int i = 0; i < 4; ++i) Press(*form_, GDK_KP_Multiply);
               },
               100}}) {
      SCOPED_TRACE(step.what);
      step.act();
      ASSERT_TRUE(WaitUntil([&] { return VolumeSettled(step.level); }))
          << player_->Volume() << " " << form_->Volume().Scale()->DisplayedText();
      const int given = std::min(step.level, 100);
      EXPECT_GE(player_->Volume(), given - 1);
      EXPECT_LE(player_->Volume(), given);
    }
    // MPlayer's own mute, shown on the scale; a volume change ends it in MPlayer and on the scale.
    Press(*form_, GDK_m);
    EXPECT_EQ(form_->Volume().Scale()->DisplayedText(), app::kMutedText);
    player_->SendPlayerCommand("get_property mute");
    EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_mute=yes"); }));
    Press(*form_, GDK_slash);
    ASSERT_TRUE(WaitUntil([&] { return VolumeSettled(95); }))
        << player_->Volume() << " pending " << player_->VolumeQueryPending() << " scale "
        << form_->Volume().Scale()->Position() << " " << form_->Volume().Scale()->DisplayedText();
    player_->SendPlayerCommand("get_property mute");
    EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_mute=no"); }));
    // Muted before the next start: the new player is muted at once.
    Press(*form_, GDK_m);
    output_.clear();
    form_->Playback().PlayFiles({std::string(VIDMORA_CLIPS) + "/clip3.avi"});
    ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f; }));
    Press(*form_, GDK_space);
    player_->SendPlayerCommand("get_property mute");
    EXPECT_TRUE(WaitUntil([&] { return Answered("ANS_mute=yes"); }));
    Press(*form_, GDK_m);
    player_->Stop();
  }
  setenv("HOME", oldHome.c_str(), 1);
  unsetenv("PULSE_SERVER");
  EXPECT_TRUE(window_->Errors.empty());
}

// Every failure of the list stays readable while the rest of it plays, and after; each is said once
// on standard error; another list starts a new count.
TEST_F(EverydayMPlayerTest, AFailingFileInTheMiddleDoesNotStopTheList) {
  testsupport::StderrCapture stderrFile;
  TempDir dir;
  const std::string first = std::string(VIDMORA_CLIPS) + "/clip3.avi";
  const std::string missing = dir.File("missing clip.avi");
  const std::string broken = dir.File("not a clip.avi");
  std::ofstream(broken) << "this is no media file\n";
  const std::string last = dir.File("Dernier été.avi");
  ASSERT_EQ(symlink(first.c_str(), last.c_str()), 0);

  std::vector<std::string> played, ended;
  std::vector<std::string> shownWhilePlaying;  // the failure bar's text as each file started, when shown
  watch_->Started = [&](const std::string& file) {
    played.push_back(file);
    shownWhilePlaying.push_back(form_->FailureBar->Visible() ? form_->FailureBar->Text() : "");
  };
  watch_->Ended = [&](const std::string& file, const player::TPlayerEnd& end) {
    if (!end.Requested) ended.push_back(file);
  };
  form_->Playback().PlayFiles({first, missing, broken, last});
  ASSERT_TRUE(WaitUntil([&] { return ended.size() == 4; }, std::chrono::seconds(60)));
  EXPECT_EQ(ended, (std::vector<std::string>{first, missing, broken, last}));
  EXPECT_EQ(played, (std::vector<std::string>{first, last}));
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_EQ(form_->Caption(), app::kProductCaption);

  const std::string bothFailures =
      "2 fichiers n'ont pas pu être lus :\n« " + missing + " » : le fichier n'existe pas.\n« " + broken +
      " » : ce n'est pas un fichier audio ou vidéo que MPlayer sait lire.\n" + app::kPlayerLogHint;
  EXPECT_EQ(shownWhilePlaying, (std::vector<std::string>{"", bothFailures})) << "gone while the list went on";
  ASSERT_TRUE(form_->FailureBar->Visible());
  EXPECT_EQ(form_->FailureBar->Text(), bothFailures);
  EXPECT_EQ(stderrFile.Count("Impossible de lire « " + missing + " » : le fichier n'existe pas.", true), 1);
  EXPECT_EQ(stderrFile.Count("Impossible de lire « " + broken + " » : ", true), 1);
  // MPlayer's own words, one click away (the log keeps the last two runs: the broken file's and the
  // last clip's).
  EXPECT_EQ(form_->FailureBar->ActionCaption(), app::kShowPlayerLog);
  form_->FailureBar->RunAction();
  EXPECT_TRUE(form_->Features().PlayerLogWindow().IsOpen());
  EXPECT_NE(form_->Features().PlayerLogWindow().Text().find("LAVF_header: av_open_input_stream() failed"),
            std::string::npos);

  // Another list: its failure alone, and the bar stays until the user closes it.
  form_->Playback().PlayFiles({broken});
  ASSERT_TRUE(WaitUntil([&] { return ended.size() == 5; }));
  EXPECT_EQ(form_->FailureBar->Text(), "Impossible de lire « " + broken +
                                           " » : ce n'est pas un fichier audio ou vidéo que MPlayer sait lire.\n" +
                                           app::kPlayerLogHint);
  EXPECT_EQ(stderrFile.Count("Impossible de lire « " + broken + " » : ", true), 2);
  gtk_info_bar_response(GTK_INFO_BAR(form_->FailureBar->Handle()), GTK_RESPONSE_CLOSE);
  EXPECT_FALSE(form_->FailureBar->Visible());
  EXPECT_TRUE(window_->Errors.empty());
}

}  // namespace
