// The real MPlayer playing a small clip inside the player control's surface under Xvfb: the window id
// it is given, the pixels it draws, the events and properties it drives, pausing and seeking, the
// screenshot, and that no player process outlives a stop or the end of the clip.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "player/mplayer_control.h"
#include "tests/player/gtk2/player_view_fixture.h"
#include "tests/support/gtk_test_support.h"

namespace {

using namespace surfacetest;
using namespace testsupport;
namespace fs = std::filesystem;

constexpr const char* kAppArguments = "-vo x11 -zoom -fs";
// The clip's length as MPlayer reports it (3 s of picture, its MP3 track ends a little later).
constexpr float kClipLength = 3.0f;
// testsrc has hundreds of colours in every frame; an empty surface has one.
constexpr std::size_t kVideoColours = 50;

std::string Clip() { return std::string(VIDMORA_CLIPS) + "/clip3.avi"; }

// The value after `key` in the latest matching line of `lines` from `from` on, read with "." as the
// decimal mark whatever the locale.
std::optional<float> LatestNumber(const std::vector<std::string>& lines, std::size_t from, const std::string& key) {
  for (std::size_t i = lines.size(); i-- > from;) {
    if (!lines[i].starts_with(key)) continue;
    float value = 0.0f;
    const char* begin = lines[i].data() + key.size();
    if (std::from_chars(begin, lines[i].data() + lines[i].size(), value).ec == std::errc()) return value;
  }
  return std::nullopt;
}

// The argument that follows "-wid" in a running process's command line ("" when there is none).
std::string WindowIdArgument(pid_t pid) {
  const std::vector<std::string> argv = ProcessArguments(pid);
  const auto wid = std::find(argv.begin(), argv.end(), "-wid");
  return wid == argv.end() || wid + 1 == argv.end() ? std::string() : *(wid + 1);
}

class RealMPlayer : public testing::Test {
 protected:
  void SetUp() override { cwd_ = fs::current_path(); }
  // ImagePath and the tests that play a relative name change the working directory.
  void TearDown() override { fs::current_path(cwd_); }

  // Shows a form holding one player control on `tile`, and records the control's events.
  bool ShowView(ScreenTile tile) {
    view_ = std::make_unique<PlayerForm<>>(tile);
    Watch(*view_->View);
    return view_->Show();
  }
  player::TMPlayerControl& View() { return *view_->View; }

  // Records every event of the control.
  void Watch(player::TMPlayerControl& control) {
    control.OnPlay = [this](toolkit::TObject*) { ++plays_; };
    control.OnStop = [this](toolkit::TObject*) { ++stops_; };
    control.OnPlaying = [this](toolkit::TObject*, float position) { positions_.push_back(position); };
    control.OnFeedback = [this](toolkit::TObject*, toolkit::TStringList& lines) {
      for (const std::string& line : lines.Items()) feedback_.push_back(line);
    };
    control.OnGrabImage = [this](toolkit::TObject*, std::string filename) { images_.push_back(filename); };
  }

  // Starts the clip `file` and returns the player's process id once MPlayer runs.
  pid_t Start(player::TMPlayerControl& control, const std::string& file, const std::string& arguments = kAppArguments) {
    control.SetStartArguments(arguments);
    control.SetFilename(file);
    control.Play();
    if (!control.IsRunning()) return 0;
    return control.PlayerProcess()->ProcessId();
  }

  // Waits for `count` more polls (OnPlaying comes once per poll, every 0.5 s or so).
  bool WaitPolls(std::size_t count) {
    const std::size_t target = positions_.size() + count;
    return WaitUntil([&] { return positions_.size() >= target || stops_ > 0; }) && stops_ == 0;
  }

  // Asks MPlayer itself: sends `command` and returns the number of its answer `key`. The control takes
  // only answers to its own time queries, which it does not send while paused, so the answer reaches
  // OnFeedback.
  std::optional<float> Ask(player::TMPlayerControl& control, const std::string& command, const std::string& key) {
    const std::size_t from = feedback_.size();
    control.SendPlayerCommand(command);
    WaitUntil([&] { return LatestNumber(feedback_, from, key).has_value(); }, std::chrono::seconds(10));
    return LatestNumber(feedback_, from, key);
  }
  std::optional<float> AskPosition(player::TMPlayerControl& control) {
    return Ask(control, "get_time_pos", "ANS_TIME_POSITION=");
  }
  // MPlayer's own pause state: its answer "ANS_pause=yes" or "=no".
  std::string AskPaused(player::TMPlayerControl& control) {
    const std::size_t from = feedback_.size();
    control.SendPlayerCommand("get_property pause");
    std::string answer;
    WaitUntil(
        [&] {
          for (std::size_t i = from; i < feedback_.size(); ++i)
            if (feedback_[i].starts_with("ANS_pause=")) answer = feedback_[i];
          return !answer.empty();
        },
        std::chrono::seconds(10));
    return answer;
  }

  // Stops a running player and waits until its process is gone.
  void StopAndReap(player::TMPlayerControl& control, pid_t pid) {
    control.Stop();
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); })) << "mplayer " << pid << " outlived Stop";
  }

  int plays_ = 0;
  int stops_ = 0;
  std::vector<float> positions_;
  std::vector<std::string> feedback_;
  std::vector<std::string> images_;
  // Declared after the records: a control destroyed with the fixture still raises OnStop into them.
  std::unique_ptr<PlayerForm<>> view_;

 private:
  fs::path cwd_;
};

TEST_F(RealMPlayer, PlaysTheClipInsideTheSurfaceToItsEnd) {
  ASSERT_TRUE(ShowView(ScreenTile{10}));
  player::TMPlayerControl& control = View();
  const std::uint64_t xid = SurfaceXid(control);
  const Pixels empty = GrabWindow(xid);
  ASSERT_EQ(empty.Width, kViewWidth);
  EXPECT_LE(DistinctColours(empty), 1u);

  const pid_t pid = Start(control, Clip());
  ASSERT_NE(pid, 0);
  const std::vector<std::string> argv = ProcessArguments(pid);
  ASSERT_FALSE(argv.empty());
  EXPECT_EQ(fs::path(argv.front()).filename(), "mplayer");
  EXPECT_EQ(WindowIdArgument(pid), std::to_string(VideoXid(control)));
  EXPECT_EQ(argv.back(), Clip());

  ASSERT_TRUE(WaitUntil([&] { return plays_ > 0; })) << "no OnPlay";
  EXPECT_NEAR(control.Duration(), kClipLength, 0.15f);

  // The video is drawn into the surface, and it moves.
  Pixels first;
  ASSERT_TRUE(WaitUntil([&] {
    first = GrabWindow(xid);
    return DistinctColours(first) > kVideoColours;
  })) << "no video in the surface";
  const float firstAt = positions_.empty() ? 0.0f : positions_.back();
  ASSERT_TRUE(WaitUntil([&] { return !positions_.empty() && positions_.back() >= firstAt + 1.0f; }))
      << "the position did not advance";
  const Pixels second = GrabWindow(xid);
  EXPECT_GT(DistinctColours(second), kVideoColours);
  EXPECT_GT(DifferingPixels(first, second), first.Rgb.size() / 3 / 100) << "the picture did not change";

  // The end of the clip stops the player once, and its process goes.
  ASSERT_TRUE(WaitUntil([&] { return stops_ > 0; })) << "no OnStop at the end of the clip";
  EXPECT_FALSE(control.IsRunning());
  EXPECT_EQ(control.PlayerProcess(), nullptr);
  EXPECT_FALSE(control.PollTimer()->Enabled());
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); }));
  EXPECT_TRUE(ChildProcesses().empty());
  EXPECT_EQ(stops_, 1);
  EXPECT_EQ(plays_, 1);
  EXPECT_TRUE(std::is_sorted(positions_.begin(), positions_.end()));
  EXPECT_GT(positions_.back(), kClipLength - 1.0f);
}

TEST_F(RealMPlayer, PauseHoldsThePictureAndASeekWhilePausedStaysPaused) {
  ASSERT_TRUE(ShowView(ScreenTile{11}));
  player::TMPlayerControl& control = View();
  const std::uint64_t xid = SurfaceXid(control);
  const pid_t pid = Start(control, Clip(), std::string(kAppArguments) + " -ao null");
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return plays_ > 0 && !positions_.empty() && positions_.back() >= 1.2f; }));

  control.SetPaused(true);
  EXPECT_TRUE(control.Paused());
  EXPECT_FALSE(control.IsPlaying());
  ASSERT_TRUE(WaitPolls(1));
  const std::optional<float> pausedAt = AskPosition(control);
  ASSERT_TRUE(pausedAt.has_value()) << "MPlayer did not answer get_time_pos";
  const Pixels pausedPicture = GrabWindow(xid);
  ASSERT_TRUE(WaitPolls(2));
  EXPECT_EQ(AskPosition(control), pausedAt) << "the position moved while paused";
  EXPECT_EQ(DifferingPixels(pausedPicture, GrabWindow(xid)), 0u) << "the picture moved while paused";
  EXPECT_EQ(AskPaused(control), "ANS_pause=yes");

  // An absolute seek back while paused lands on a keyframe near the target, shows it, and stays paused.
  control.SetPosition(0.3f);
  ASSERT_TRUE(WaitPolls(1));
  const std::optional<float> seekedTo = AskPosition(control);
  ASSERT_TRUE(seekedTo.has_value());
  EXPECT_NEAR(*seekedTo, 0.3f, 0.5f);
  EXPECT_LT(*seekedTo, *pausedAt - 0.4f);
  const Pixels seekedPicture = GrabWindow(xid);
  EXPECT_GT(DifferingPixels(pausedPicture, seekedPicture), 0u) << "the sought frame is not shown";
  EXPECT_EQ(AskPaused(control), "ANS_pause=yes");
  EXPECT_TRUE(control.Paused());
  ASSERT_TRUE(WaitPolls(2));
  EXPECT_EQ(AskPosition(control), seekedTo) << "the position moved after a seek while paused";
  EXPECT_EQ(DifferingPixels(seekedPicture, GrabWindow(xid)), 0u);

  // Play resumes from there.
  control.Play();
  EXPECT_FALSE(control.Paused());
  EXPECT_TRUE(WaitUntil([&] { return stops_ > 0 || positions_.back() >= *seekedTo + 0.3f; }));
  EXPECT_EQ(stops_, 0);
  EXPECT_GE(positions_.back(), *seekedTo + 0.3f);
  StopAndReap(control, pid);
}

TEST_F(RealMPlayer, GrabImageWritesTheScreenshotIntoImagePath) {
  TempDir shots;
  ASSERT_TRUE(ShowView(ScreenTile{6}));
  player::TMPlayerControl& control = View();
  control.SetImagePath(shots.Path());
  ASSERT_EQ(control.ImagePath(), shots.Path());
  const pid_t pid = Start(control, Clip());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return plays_ > 0; }));

  control.GrabImage();
  ASSERT_TRUE(WaitUntil([&] { return !images_.empty() || stops_ > 0; }));
  ASSERT_EQ(images_.size(), 1u) << "no OnGrabImage";
  const std::string image = images_.front();
  EXPECT_EQ(fs::canonical(fs::path(image).parent_path()), fs::canonical(shots.Path()));
  EXPECT_EQ(control.LastImageFilename(), image);
  // A whole PNG of the clip's frame: signature, then the header chunk with width and height.
  const std::string png = ReadFile(image);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const auto be32 = [&](std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(png[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(png[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(png[at + 2])} << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 320u);
  EXPECT_EQ(be32(20), 240u);
  StopAndReap(control, pid);
}

TEST_F(RealMPlayer, StopLeavesNoPlayerProcessWhetherPlayingOrPaused) {
  ASSERT_TRUE(ShowView(ScreenTile{7}));
  player::TMPlayerControl& control = View();
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    plays_ = stops_ = 0;
    const pid_t pid = Start(control, Clip());
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return plays_ > 0; }));
    if (paused) {
      control.SetPaused(true);
      ASSERT_EQ(AskPaused(control), "ANS_pause=yes");
    }
    control.Stop();
    EXPECT_EQ(stops_, 1);
    EXPECT_FALSE(control.IsRunning());
    EXPECT_FALSE(control.Paused());
    EXPECT_EQ(control.Duration(), -1.0f);
    EXPECT_EQ(control.PlayerProcess(), nullptr);
    EXPECT_FALSE(control.PollTimer()->Enabled());
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); })) << "mplayer outlived Stop";
    EXPECT_TRUE(ChildProcesses().empty());
    control.Stop();
    EXPECT_EQ(stops_, 1);
  }
}

TEST_F(RealMPlayer, DestroyingTheViewWhilePlayingEndsThePlayer) {
  ASSERT_TRUE(ShowView(ScreenTile{4}));
  const pid_t pid = Start(View(), Clip());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return plays_ > 0; }));
  // The window MPlayer draws into goes with the view, right after it was told to quit.
  view_.reset();
  EXPECT_EQ(stops_, 1);
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); })) << "mplayer outlived its view";
  EXPECT_TRUE(ChildProcesses().empty());
}

TEST_F(RealMPlayer, PlaysFileNamesThatAreNotPlainWords) {
  TempDir media;
  ASSERT_TRUE(ShowView(ScreenTile{3}));
  player::TMPlayerControl& control = View();
  fs::current_path(media.Path());
  struct Case {
    std::string Filename;  // as the control is given it
    std::string OnDisk;    // the file's name in the media folder
    std::string Argument;  // what MPlayer receives
  };
  const std::string quoted = "clip \"with\" 'quotes' and  blanks.avi";
  const std::vector<Case> cases{
      {media.File(quoted), quoted, media.File(quoted)},
      // A relative name that looks like an option must reach MPlayer as a file name.
      {"-clip.avi", "-clip.avi", "./-clip.avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Filename);
    fs::copy_file(Clip(), media.File(c.OnDisk));
    plays_ = stops_ = 0;
    const pid_t pid = Start(control, c.Filename);
    ASSERT_NE(pid, 0);
    const std::vector<std::string> argv = ProcessArguments(pid);
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv.back(), c.Argument);
    ASSERT_TRUE(WaitUntil([&] { return plays_ > 0 || stops_ > 0; }));
    EXPECT_EQ(plays_, 1) << "MPlayer did not play it";
    EXPECT_NEAR(control.Duration(), kClipLength, 0.15f);
    StopAndReap(control, pid);
  }
}

TEST_F(RealMPlayer, ANewNativeWindowIsHandedToTheNextPlayer) {
  DebugLogCapture log;
  ASSERT_TRUE(ShowView(ScreenTile{12}));
  player::TMPlayerControl& control = View();

  const std::uint64_t firstXid = VideoXid(control);
  pid_t pid = Start(control, Clip());
  ASSERT_NE(pid, 0);
  EXPECT_EQ(WindowIdArgument(pid), std::to_string(firstXid));
  ASSERT_TRUE(WaitUntil([&] { return plays_ > 0; }));
  StopAndReap(control, pid);

  control.DestroyHandle();
  EXPECT_FALSE(control.HandleAllocated());
  control.HandleNeeded();
  ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(control, kViewWidth, kViewHeight); }));
  GtkWidget* box = control.Handle();
  EXPECT_TRUE(GTK_IS_EVENT_BOX(box));
  const std::uint64_t secondXid = VideoXid(control);
  EXPECT_NE(secondXid, firstXid);

  plays_ = 0;
  pid = Start(control, Clip());
  ASSERT_NE(pid, 0);
  EXPECT_EQ(WindowIdArgument(pid), std::to_string(secondXid));
  ASSERT_TRUE(WaitUntil([&] { return plays_ > 0; })) << "MPlayer did not play into the new window";
  Pixels picture;
  EXPECT_TRUE(WaitUntil([&] {
    picture = GrabWindow(secondXid);
    return DistinctColours(picture) > kVideoColours;
  })) << "no video in the new window";
  StopAndReap(control, pid);

  const std::string text = log.Text();
  EXPECT_EQ(CountLinesStartingWith(text, "TWSMPlayerControl.CreateHandle "), 2) << text;
  EXPECT_EQ(CountLines(text, "TWSMPlayerControl.CreateHandle " + HexAddress(box)), 1) << text;
}

// MPlayer crashes ("signal 11 in module: decode_video") when the picture it scales into its window is
// a few pixels across: a view 2 pixels high or wide killed it with each of these shapes. Made that
// small while it plays, the view keeps MPlayer's window at a size it survives: it plays on.
TEST_F(RealMPlayer, PlaysOnInAViewTooSmallForAnyPicture) {
  ASSERT_TRUE(ShowView(ScreenTile{15}));
  player::TMPlayerControl& control = View();
  const std::string clips = VIDMORA_CLIPS;
  for (const std::string& clip : {clips + "/clip43.avi", clips + "/clip169.avi", clips + "/clipportrait.avi"}) {
    for (const auto& [width, height] : {std::pair{kViewWidth, 2}, std::pair{2, kViewHeight}}) {
      SCOPED_TRACE(clip + " in " + std::to_string(width) + "x" + std::to_string(height));
      plays_ = stops_ = 0;
      const pid_t pid = Start(control, clip);
      ASSERT_NE(pid, 0);
      ASSERT_TRUE(WaitUntil([&] { return plays_ > 0 && !positions_.empty() && positions_.back() > 0.0f; }));

      toolkit::TForm& form = *view_->Form;
      form.SetBounds(form.Left(), form.Top(), width, height);
      ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(control, width, height); }));
      // A second of playback at that size, and more: MPlayer would have drawn several frames into it.
      const float shrunkAt = positions_.back();
      EXPECT_TRUE(WaitUntil([&] { return stops_ > 0 || positions_.back() >= shrunkAt + 1.5f; }));
      EXPECT_EQ(stops_, 0) << "MPlayer ended: " << (feedback_.empty() ? "" : feedback_.back());
      EXPECT_TRUE(control.IsRunning());
      EXPECT_FALSE(ProcessGone(pid));

      if (control.IsRunning()) StopAndReap(control, pid);
      form.SetBounds(form.Left(), form.Top(), kViewWidth, kViewHeight);
      ASSERT_TRUE(WaitUntil([&] { return SurfaceShown(control, kViewWidth, kViewHeight); }));
    }
  }
}

// MPlayer never draws into the window for a file without pictures, and the player before may have
// left its last picture there, drawing one more even after the next one started (it reads its "quit"
// only between two pictures). Stopped and followed at once by a sound file, as the window does it: the
// view turns black as the sound file begins to play and stays so; the file's tags are reported.
TEST_F(RealMPlayer, AFileWithoutPicturesShowsNothingOfThePictureBefore) {
  ASSERT_TRUE(ShowView(ScreenTile{14}));
  player::TMPlayerControl& control = View();
  const std::uint64_t xid = SurfaceXid(control);
  // Sound alone plays without any sound output here.
  const std::string arguments = std::string(kAppArguments) + " -ao null";
  ASSERT_NE(Start(control, Clip(), arguments), 0);
  ASSERT_TRUE(WaitUntil([&] { return plays_ == 1 && DistinctColours(GrabWindow(xid)) > kVideoColours; }));
  EXPECT_TRUE(control.HasVideo());

  control.Stop();
  stops_ = 0;
  const pid_t pid = Start(control, std::string(VIDMORA_CLIPS) + "/tagged.flac", arguments);
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return plays_ == 2; }));
  EXPECT_FALSE(control.HasVideo());
  ASSERT_GE(control.ClipInfo().size(), 2u);
  EXPECT_EQ(control.ClipInfo()[0], (player::TClipInfo{"title", "Chanson d'été"}));
  EXPECT_EQ(control.ClipInfo()[1], (player::TClipInfo{"artist", "Zoë & Co"}));
  const auto black = [&] {
    const Pixels seen = GrabWindow(xid);
    return DistinctColours(seen) == 1 && seen.At(0, 0) == 0;
  };
  EXPECT_TRUE(WaitUntil(black)) << DistinctColours(GrabWindow(xid)) << " colours in the view";
  ASSERT_TRUE(WaitPolls(3));
  EXPECT_TRUE(black());
  EXPECT_EQ(control.ViewCaption(), "");
  StopAndReap(control, pid);
}

// ---- Tracks, subtitles, chapters, frames ----
// Clips of make_clips.sh: tracks.mkv (audio "fra" and "eng", subtitles "fre" and "eng", the French
// subtitles the default), chapters3.mkv (chapters at 0, 2 and 4 s, 10 frames a second).

class RealMPlayerStreams : public RealMPlayer {
 protected:
  // Starts `clip` without sound output, paused once MPlayer plays it (so that the clip's end never
  // comes first), with the stream events recorded.
  pid_t StartPaused(const std::string& clip) {
    if (!ShowView(ScreenTile{14})) return 0;
    player::TMPlayerControl& control = View();
    control.OnStreamsChange = [this](toolkit::TObject*) { ++streamChanges_; };
    control.OnSubtitleLoad = [this](toolkit::TObject*, const std::string& file, bool loaded) {
      loads_.push_back(file + (loaded ? " yes" : " no"));
    };
    const pid_t pid = Start(control, std::string(VIDMORA_CLIPS) + "/" + clip, std::string(kAppArguments) + " -ao null");
    if (pid == 0 || !WaitUntil([&] { return plays_ > 0; })) return 0;
    control.SetPaused(true);
    return AskPaused(control) == "ANS_pause=yes" ? pid : 0;
  }

  // Waits until MPlayer's answers make `choice` hold `value`.
  template <class T>
  bool WaitForChoice(const std::optional<T>& choice, T value) {
    return WaitUntil([&] { return choice == value || stops_ > 0; }) && stops_ == 0;
  }

  int streamChanges_ = 0;
  std::vector<std::string> loads_;
};

TEST_F(RealMPlayerStreams, TheAudioTrackMPlayerAnswersFollowsTheChoice) {
  const pid_t pid = StartPaused("tracks.mkv");
  ASSERT_NE(pid, 0);
  player::TMPlayerControl& control = View();
  EXPECT_EQ(control.AudioTracks(), (std::vector<player::TTrack>{{0, "fra", "Dialogues"}, {1, "eng", "Commentary"}}));
  EXPECT_GT(streamChanges_, 0);
  const player::TStreamChoices& choices = control.StreamChoices();
  EXPECT_FALSE(choices.AudioTrack.has_value()) << "nothing is asked unless told";

  control.QueryStreamChoices();
  ASSERT_TRUE(WaitForChoice(choices.AudioTrack, 0));
  control.SetAudioTrack(1);
  ASSERT_TRUE(WaitForChoice(choices.AudioTrack, 1)) << "MPlayer did not answer track 1";
  control.SetAudioTrack(0);
  ASSERT_TRUE(WaitForChoice(choices.AudioTrack, 0));
  EXPECT_TRUE(control.Paused());
  StopAndReap(control, pid);
}

TEST_F(RealMPlayerStreams, TheSubtitlesMPlayerAnswersFollowTheChoice) {
  const pid_t pid = StartPaused("tracks.mkv");
  ASSERT_NE(pid, 0);
  player::TMPlayerControl& control = View();
  EXPECT_EQ(control.SubtitleTracks(), (std::vector<player::TTrack>{{0, "fre", "Français"}, {1, "eng", "English"}}));
  const player::TStreamChoices& choices = control.StreamChoices();

  control.QueryStreamChoices();
  ASSERT_TRUE(WaitForChoice(choices.SubtitleTrack, 0)) << "the file's default track";
  EXPECT_EQ(choices.SubtitleSource, player::kSubtitleSourceTrack);
  EXPECT_FALSE(choices.SubtitleFile.has_value()) << "no subtitle file: MPlayer has no such property";
  EXPECT_EQ(choices.SubtitlesVisible, true);
  EXPECT_EQ(choices.SubtitleDelay, 0.0f);

  control.SetSubtitleTrack(1);
  ASSERT_TRUE(WaitForChoice(choices.SubtitleTrack, 1));
  control.SetSubtitleOff();
  ASSERT_TRUE(WaitForChoice(choices.SubtitleSource, player::kSubtitleSourceNone));
  EXPECT_EQ(choices.SubtitleTrack, -1);

  // A subtitle file is loaded and shown.
  const std::string file = std::string(VIDMORA_CLIPS) + "/accents-utf8.srt";
  ASSERT_TRUE(control.LoadSubtitleFile(file));
  ASSERT_TRUE(WaitUntil([&] { return !loads_.empty() || stops_ > 0; }));
  EXPECT_EQ(loads_, std::vector<std::string>{file + " yes"});
  EXPECT_EQ(control.SubtitleFiles(), (std::vector<player::TSubtitleFile>{{0, file}}));
  ASSERT_TRUE(WaitForChoice(choices.SubtitleFile, 0));
  EXPECT_EQ(choices.SubtitleSource, player::kSubtitleSourceFile);
  control.SetSubtitleTrack(0);
  ASSERT_TRUE(WaitForChoice(choices.SubtitleSource, player::kSubtitleSourceTrack));
  EXPECT_EQ(choices.SubtitleFile, -1);

  // One that does not exist is refused, and changes nothing.
  ASSERT_TRUE(control.LoadSubtitleFile(std::string(VIDMORA_CLIPS) + "/missing.srt"));
  ASSERT_TRUE(WaitUntil([&] { return loads_.size() == 2 || stops_ > 0; }));
  EXPECT_EQ(loads_.back(), std::string(VIDMORA_CLIPS) + "/missing.srt no");
  EXPECT_EQ(control.SubtitleFiles().size(), 1u);

  control.SetSubtitleVisible(false);
  ASSERT_TRUE(WaitForChoice(choices.SubtitlesVisible, false));
  control.SetSubtitleDelay(-0.3f);
  ASSERT_TRUE(WaitForChoice(choices.SubtitleDelay, -0.3f));
  EXPECT_EQ(choices.SubtitleTrack, 0);
  StopAndReap(control, pid);
}

// Without a picture MPlayer ignores a subtitle file without a word: one given while the file opens counts
// as refused once it plays, and one given after is not sent.
TEST_F(RealMPlayerStreams, NoSubtitleFileForSoundAlone) {
  ASSERT_TRUE(ShowView(ScreenTile{14}));
  player::TMPlayerControl& control = View();
  control.OnSubtitleLoad = [this](toolkit::TObject*, const std::string& file, bool loaded) {
    loads_.push_back(file + (loaded ? " yes" : " no"));
  };
  const pid_t pid = Start(control, VIDMORA_SOUND_CLIP, std::string(kAppArguments) + " -ao null");
  ASSERT_NE(pid, 0);
  const std::string file = std::string(VIDMORA_CLIPS) + "/accents-utf8.srt";
  ASSERT_TRUE(control.LoadSubtitleFile(file));
  ASSERT_TRUE(WaitUntil([&] { return !loads_.empty() || stops_ > 0; }));
  EXPECT_EQ(loads_, std::vector<std::string>{file + " no"});
  EXPECT_GT(plays_, 0);
  EXPECT_FALSE(control.LoadSubtitleFile(file));
  EXPECT_TRUE(control.SubtitleFiles().empty());
  StopAndReap(control, pid);
}

TEST_F(RealMPlayerStreams, AChapterSeekLandsAtTheChaptersStartAndStaysPaused) {
  const pid_t pid = StartPaused("chapters3.mkv");
  ASSERT_NE(pid, 0);
  player::TMPlayerControl& control = View();
  ASSERT_EQ(control.Chapters().size(), 3u);
  EXPECT_EQ(control.Chapters()[1], (player::TChapter{1, 2.0f, 4.0f, "Milieu"}));
  EXPECT_EQ(control.CurrentChapter(), 0);

  control.SeekChapter(control.CurrentChapter() + 1);
  EXPECT_EQ(control.Position(), 2.0f);
  EXPECT_EQ(control.CurrentChapter(), 1);
  // A query read together with the seek is answered before it lands: ask until MPlayer has moved.
  std::optional<float> landed;
  ASSERT_TRUE(WaitUntil([&] {
    landed = AskPosition(control);
    return !landed || *landed >= 1.5f;
  }));
  ASSERT_TRUE(landed.has_value());
  EXPECT_NEAR(*landed, 2.0f, 0.01f) << "the chapter starts on a key frame";
  EXPECT_EQ(AskPaused(control), "ANS_pause=yes");
  EXPECT_TRUE(control.Paused());

  control.SeekChapter(2);
  ASSERT_TRUE(WaitUntil([&] {
    landed = AskPosition(control);
    return !landed || *landed >= 3.5f;
  }));
  ASSERT_TRUE(landed.has_value());
  EXPECT_NEAR(*landed, 4.0f, 0.01f);
  StopAndReap(control, pid);
}

TEST_F(RealMPlayerStreams, AFrameStepMovesOneFrameStaysPausedAndTheShownPositionFollows) {
  const pid_t pid = StartPaused("chapters3.mkv");
  ASSERT_NE(pid, 0);
  player::TMPlayerControl& control = View();
  const std::optional<float> pausedAt = AskPosition(control);
  ASSERT_TRUE(pausedAt.has_value());

  for (int step = 1; step <= 2; ++step) {
    SCOPED_TRACE(step);
    control.StepFrame();
    EXPECT_TRUE(control.Paused());
    // The poll hands the position MPlayer answered for the new frame to OnPlaying.
    const float frame = *pausedAt + 0.1f * static_cast<float>(step);
    ASSERT_TRUE(WaitUntil([&] { return stops_ > 0 || (!positions_.empty() && positions_.back() >= frame - 0.01f); }));
    EXPECT_NEAR(positions_.back(), frame, 0.01f) << "one frame at 10 frames a second";
    EXPECT_EQ(AskPaused(control), "ANS_pause=yes");
  }
  // Paused, it stays on that frame.
  ASSERT_TRUE(WaitPolls(2));
  EXPECT_NEAR(*AskPosition(control), *pausedAt + 0.2f, 0.01f);
  StopAndReap(control, pid);
}

}  // namespace
