// The player view: a windowed control that runs MPlayer in slave mode as a child process, hands it the
// X window of its native surface to draw the video into, writes commands to its standard input and,
// on a 250 ms timer, turns its output into properties and events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/gtk2/view_caption.h"
#include "player/playback_loop_watch.h"
#include "player/player_end.h"
#include "player/status_walk.h"
#include "player/streams.h"
#include "toolkit/canvas.h"
#include "toolkit/process/process.h"
#include "toolkit/string_list.h"
#include "toolkit/timer.h"
#include "toolkit/win_control.h"

namespace player {

using toolkit::TNotifyEvent;
using toolkit::TObject;
using toolkit::TStringList;

using TOnFeedback = std::function<void(TObject* ASender, TStringList& AStrings)>;
using TOnError = std::function<void(TObject* ASender, TStringList& AStrings)>;
using TOnPlaying = std::function<void(TObject* ASender, float APosition)>;
using TOnGrabImage = std::function<void(TObject* ASender, std::string AFilename)>;
// A subtitle file given to LoadSubtitleFile: MPlayer loaded it (ALoaded; it is then listed and shown) or
// refused it (its reasons came to OnError just before).
using TOnSubtitleLoad = std::function<void(TObject* ASender, const std::string& AFilename, bool ALoaded)>;

class TCustomMPlayerControl : public toolkit::TWinControl {
 public:
  explicit TCustomMPlayerControl(toolkit::TComponent* owner);
  ~TCustomMPlayerControl() override;

  // Starts MPlayer on Filename; on a running player resumes a paused playback or brings the speed
  // back to 1.0. Throws toolkit::Exception "<PlayerPath> not found" when there is no executable.
  void Play();
  // Tells MPlayer to quit, releases the process and raises OnStop. Never waits for the child.
  void Stop();
  bool IsRunning();
  bool IsPlaying();
  // Resolves PlayerPath: as given, on PATH, or in a folder "mplayer" beside the application. Relative
  // names with a folder and relative PATH entries count from the folder the process was in before
  // ImagePath first moved it, and the file to start is always named by its absolute path.
  bool FindPlayerExecutable();

  // Writes one command line to MPlayer (with the pause-keeping prefix unless it begins with "paus").
  void SendPlayerCommand(std::string_view command);
  // Asks MPlayer for one screenshot (written into its working directory).
  void GrabImage();

  // One poll: queries, reading of both pipes, events, and the stop when MPlayer has ended.
  void PollTimerTick(TObject* Sender);
  void ResetPlaybackInfo();

  const std::string& Filename() const { return filename_; }
  void SetFilename(const std::string& value);
  std::int32_t Loop() const { return loop_; }
  void SetLoop(std::int32_t value);
  std::int32_t Volume() const { return status_.Volume; }
  void SetVolume(std::int32_t value);
  // MPlayer's own mute. Kept across starts: a new player is muted at once when it is set. MPlayer's
  // "volume" command ends its mute, so a volume change clears it here too.
  bool Mute() const { return mute_; }
  void SetMute(bool value);
  bool Paused() const { return status_.Paused; }
  void SetPaused(bool value);
  float Rate() const { return rate_; }
  void SetRate(float value);
  // Reading writes the debug line "Get Position %.3f" and returns the last known position.
  float Position();
  // Seeks a running player there; OnSeek follows with the position written.
  void SetPosition(float value);
  // Moves to `value` or to a moment before it, never after it, as a file resumed where it was left
  // must (see the .cpp for how MPlayer is made to land there). Position reads `value` at once, as
  // after SetPosition.
  void SetPositionAtOrBefore(float value);
  float Duration() const { return status_.Duration; }
  float StartTime() const { return status_.StartTime; }
  const TVideoInfo& VideoInfo() const { return status_.VideoInfo; }
  const TAudioInfo& AudioInfo() const { return status_.AudioInfo; }
  // Whether MPlayer found a video stream in the running file: it names the stream's format and size
  // while it opens the file, before its start line. A cover embedded in a sound file is not one: MPlayer
  // draws it once as it starts and never again (IsAttachedPicture), so such a file is sound alone here.
  bool HasVideo() const;
  // The running file's tags as MPlayer reported them while it opened the file (player/README.md):
  // empty until then, and for a file without tags.
  const std::vector<TClipInfo>& ClipInfo() const { return status_.ClipInfo; }
  // Text the view shows in place of a picture while a file without one plays (MPlayer draws nothing
  // into the view then): centred, white on black, the first line larger. Plain text, lines separated
  // by "\n". With a `picture` (the file's cover), the picture shows above the text. Set for the
  // running player; the next Play clears the view and drops both.
  void ShowViewCaption(std::string text, ViewPicture picture = {});
  const std::string& ViewCaption() const { return view_caption_; }

  // The file's audio and subtitle tracks and chapters as MPlayer named them while it opened the file,
  // and the subtitle files it loaded (beside the file, or through LoadSubtitleFile). Emptied when a
  // file begins to open (Play, a new Filename while running). OnStreamsChange follows every change.
  const std::vector<TTrack>& AudioTracks() const { return status_.Streams.AudioTracks; }
  const std::vector<TTrack>& SubtitleTracks() const { return status_.Streams.SubtitleTracks; }
  const std::vector<TSubtitleFile>& SubtitleFiles() const { return status_.Streams.SubtitleFiles; }
  const std::vector<TChapter>& Chapters() const { return status_.Streams.Chapters; }
  // The choices as MPlayer last answered them: asked by QueryStreamChoices and after each change made
  // here; empty until then. OnStreamsChange follows every change.
  const TStreamChoices& StreamChoices() const { return status_.Choices; }
  // Asks MPlayer for every choice (the audio track, the subtitles, their visibility and delay).
  void QueryStreamChoices();
  // The chapter the last known position lies in (-1: none), counted as MPlayer counts it.
  std::int32_t CurrentChapter() const;

  // Each of these writes its command to a running player (nothing otherwise) and asks for the choices
  // it changes. MPlayer keeps the track playing for an audio id it does not have, and shows no
  // subtitles for a subtitle id it does not have.
  void SetAudioTrack(std::int32_t id);
  void SetSubtitleTrack(std::int32_t id);  // a subtitle track inside the file
  void SetSubtitleFile(std::int32_t id);   // a loaded subtitle file
  void SetSubtitleOff();
  void SetSubtitleVisible(bool value);
  // Absolute, in seconds; positive shows the subtitles later.
  void SetSubtitleDelay(float seconds);
  // Asks MPlayer to load a subtitle file and, once it has, to show it (or, with `show` false, only to
  // list it: MPlayer shows what it showed before); OnSubtitleLoad tells whether it did (a file without
  // video, which MPlayer ignores the load for, counts as refused). Throws toolkit::Exception for a name
  // that holds a line feed or a carriage return, which cannot be written on MPlayer's input. False when
  // nothing was sent: no player runs, the name is empty, or the file playing is known to have no video.
  bool LoadSubtitleFile(const std::string& name, bool show = true);
  // Moves to the start of chapter `index` (from 0) of Chapters(); Position reads that start at once, as
  // after SetPosition. A paused player stays paused.
  void SeekChapter(std::int32_t index);
  // One frame forward; the player is paused afterwards, and the position follows at the next poll.
  void StepFrame();
  const std::string& StartArguments() const { return start_arguments_; }
  void SetStartArguments(const std::string& value);
  const std::string& PlayerPath() const { return player_path_; }
  void SetPlayerPath(const std::string& value);
  const std::string& ImagePath() const { return image_path_; }
  // Accepted only for an existing directory, which becomes the working directory of the process. The
  // player is still looked for from the folder the process was in before (see FindPlayerExecutable).
  void SetImagePath(const std::string& value);
  const std::string& LastImageFilename() const { return last_image_filename_; }

  // State of the polling, readable for diagnostics.
  const std::string& LastTimeAnswer() const { return status_.LastTimeAnswer; }
  bool TimeQueryPending() const { return status_.TimeQueryPending; }
  bool VolumeQueryPending() const { return status_.VolumeQueryPending; }
  toolkit::TTimer* PollTimer() const { return poll_timer_.get(); }
  toolkit::TProcessUTF8* PlayerProcess() const { return player_process_.get(); }
  TStringList* OutputLines() const { return output_lines_.get(); }
  // How the last player ended: kept from its Stop (readable in OnStop) until the next Play.
  const TPlayerEnd& LastEnd() const { return last_end_; }

  TOnError OnError;
  TOnFeedback OnFeedback;
  TNotifyEvent OnPlay;
  TOnPlaying OnPlaying;
  TNotifyEvent OnStop;
  TOnGrabImage OnGrabImage;
  // A seek was written to the running player, whoever asked for it; the position is its target, which
  // Position reads from then on.
  TOnPlaying OnSeek;
  TNotifyEvent OnStreamsChange;
  TOnSubtitleLoad OnSubtitleLoad;

  void Invalidate() override;
  void EraseBackground(GdkDrawable* dc) override;

 protected:
  void WMSize(toolkit::TLMSize& message) override;
  void WMPaint(toolkit::TLMPaint& message) override;
  void HandleCreated() override;

 private:
  class WalkSink;
  friend class WalkSink;
  // The video surface took a new size: a caption is drawn again at once; the video window is cleared
  // again (a paused picture drawn again) by a poll tick once the size holds.
  void SurfaceResized();
  // Clears the video window and draws the view's caption, if any, on it.
  void RepaintVideoWindow();
  // Writes one command line to the running player; true when MPlayer got all of it.
  bool WriteToPlayer(std::string_view command);
  // Stores `value` as the position and writes the seek to it, without telling OnSeek.
  void WriteSeek(float value);
  // Writes a stream query and counts it.
  void SendStreamQuery(StreamQuery query);
  // Asks for the three choices that say which subtitles show.
  void QuerySubtitleChoice();

  std::string filename_;
  std::string image_path_;
  std::string last_image_filename_;
  float rate_ = 0.0f;
  std::string start_arguments_;
  std::int32_t loop_ = 0;
  bool mute_ = false;
  std::string player_path_;
  // The working directory before ImagePath first changed it ("" until then): relative player names
  // with a folder and relative PATH entries count from it, not from the screenshot folder, where anyone
  // may put a "mplayer".
  std::string lookup_folder_;
  // The absolute file FindPlayerExecutable found to start for PlayerPath.
  std::string executable_;
  std::unique_ptr<toolkit::TProcessUTF8> player_process_;
  toolkit::Owned<toolkit::TTimer> poll_timer_;
  std::unique_ptr<toolkit::TControlCanvas> canvas_;
  // Monotonic microseconds of the last poll (0: never).
  std::int64_t last_poll_time_ = 0;
  PlaybackStatus status_;
  std::unique_ptr<TStringList> output_lines_;
  // What is learnt of the running player's end while it runs.
  EndReasonWatch end_reasons_;
  // Whether the running player has reached the playback loop of its file.
  PlaybackLoopWatch playback_loop_;
  bool ended_by_itself_ = false;  // set by the poll just before it stops a player that ended
  TPlayerEnd last_end_;
  // Monotonic microseconds after which the next tick clears the video window and has a paused picture
  // drawn again (0: none due).
  std::int64_t redraw_after_ = 0;
  // What ShowViewCaption set for the running player ("": the view shows MPlayer's window as it is).
  std::string view_caption_;
  ViewPicture view_picture_;

  // Cleared when the control is destroyed; a tick checks it after every event it raised.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Changes whenever a player process is released or started, so that a tick notices that a handler
  // it raised stopped or restarted the player.
  std::uint64_t process_generation_ = 0;
};

// The class that forms hold.
class TMPlayerControl : public TCustomMPlayerControl {
 public:
  using TCustomMPlayerControl::TCustomMPlayerControl;
};

}  // namespace player
