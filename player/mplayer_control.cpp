#include "player/mplayer_control.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include "player/command_line.h"
#include "player/executable_lookup.h"
#include "player/gtk2/surface_resize.h"
#include "player/gtk2/view_caption.h"
#include "player/gtk2/ws_mplayer_control.h"
#include "player/numbers.h"
#include "player/output_lines.h"
#include "player/slave_commands.h"
#include "toolkit/debug_log.h"

namespace player {

using toolkit::DebugLn;

namespace {

// The player's native window is made by the event-box surface.
const bool kSurfaceRegistered = [] {
  toolkit::RegisterWSComponent<TCustomMPlayerControl>(TWSMPlayerControl::Instance());
  return true;
}();

// Polls run when more than half a second has passed since the previous one. The time is taken from
// the monotonic clock: a wall clock set back (by hand or at a daylight-saving change) would otherwise
// stop the polls until it caught up again.
constexpr std::int64_t kPollIntervalMicroseconds = 500000;

// How long the view keeps a new size before the video window is cleared again and a paused picture is
// drawn again at it (a window being dragged larger changes size many times in a row). MPlayer notices
// a new size at its next frame; the poll tick that does it comes up to 250 ms later still.
constexpr std::int64_t kRedrawQuietMicroseconds = 100000;
// Long enough for MPlayer to draw a cover's one picture after its start line.
constexpr std::int64_t kCoverDrawnMicroseconds = 500000;

// How far back SetPositionAtOrBefore's second seek goes (see there).
constexpr float kSeekBackMargin = 1.0f;

// MPlayer gets this long to obey "quit" before it is terminated.
constexpr std::chrono::milliseconds kQuitGrace{3000};

std::string CurrentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (!getcwd(buffer.data(), buffer.size())) return {};
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

std::string ApplicationDirectory() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return CurrentDirectory();
  buffer.resize(static_cast<std::size_t>(n));
  const auto slash = buffer.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : buffer.substr(0, slash);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Carries the walk's requests back to the control: the pause query and the screenshot events.
class TCustomMPlayerControl::WalkSink : public StatusWalkSink {
 public:
  WalkSink(TCustomMPlayerControl& control, const std::shared_ptr<bool>& alive, std::uint64_t generation)
      : control_(control), alive_(alive), generation_(generation) {}

  void SendPauseQuery() override {
    if (control_.WriteToPlayer(kPauseQuery)) PauseQuerySent(control_.status_);
  }

  Next Screenshot(std::string_view imageName) override {
    control_.last_image_filename_ = ScreenshotPath(CurrentDirectory(), imageName);
    if (control_.OnGrabImage && PathExists(control_.last_image_filename_)) {
      control_.OnGrabImage(&control_, control_.last_image_filename_);
      // Destroyed, stopped or restarted by the handler: the tick ends here. A restart has already
      // refilled OutputLines with its command line, so the lines this walk consumed must not be
      // removed from it.
      if (!*alive_ || control_.process_generation_ != generation_) return Next::Abandon;
    }
    return Next::Continue;
  }

 private:
  TCustomMPlayerControl& control_;
  const std::shared_ptr<bool>& alive_;
  std::uint64_t generation_;
};

TCustomMPlayerControl::TCustomMPlayerControl(toolkit::TComponent* owner) : toolkit::TWinControl(owner) {
  canvas_ = std::make_unique<toolkit::TControlCanvas>(*this);
  SetInitialBounds(0, 0, 160, 90);
  output_lines_ = std::make_unique<TStringList>();
  player_path_ = "mplayer";
  poll_timer_.reset(new toolkit::TTimer(this));
  poll_timer_->SetEnabled(false);
  poll_timer_->SetInterval(250);
  poll_timer_->OnTimer = [this](TObject* sender) { PollTimerTick(sender); };
}

TCustomMPlayerControl::~TCustomMPlayerControl() {
  Stop();
  *alive_ = false;
  canvas_.reset();
  poll_timer_.reset();
  output_lines_.reset();
}

// ---- Process life cycle ----

bool TCustomMPlayerControl::IsRunning() { return player_process_ && player_process_->Running(); }

bool TCustomMPlayerControl::IsPlaying() { return IsRunning() && !Paused(); }

bool TCustomMPlayerControl::FindPlayerExecutable() {
  LookupEnvironment env;
  env.Exists = PathExists;
  const char* path = std::getenv("PATH");
  env.PathVariable = path ? path : "";
  env.CurrentDir = CurrentDirectory();
  env.StartDir = lookup_folder_;
  env.ApplicationDir = ApplicationDirectory();
  LookupResult result = player::FindPlayerExecutable(player_path_, env);
  player_path_ = result.PlayerPath;
  executable_ = result.Executable;
  // A bare name that names a file in the current folder but nothing on PATH: nothing to start.
  return result.Found && !executable_.empty();
}

void TCustomMPlayerControl::Play() {
  if (IsDesigning()) return;
  if (IsRunning() && Paused()) {
    SetPaused(false);
    return;
  }
  if (IsRunning()) {
    if (rate_ != 1.0f) SetRate(1.0f);
    return;
  }
  // MPlayer must get the id of a realized window: 0 would make it draw on the root window.
  if (!HandleAllocated() || !RealizeSurface(*this)) return;

  DebugLn("TCustomMPlayerControl.Play ");
  if (player_process_) {
    // The child ended by itself; its object goes without "quit" and without OnStop.
    player_process_.reset();
    ++process_generation_;
  }
  if (!FindPlayerExecutable()) throw toolkit::Exception(player_path_ + " not found");

  LaunchSettings settings;
  settings.Volume = status_.Volume;
  settings.WindowId = SurfaceWindowId(*this);
  settings.StartArguments = start_arguments_;
  settings.Filename = filename_;

  auto process = std::make_unique<toolkit::TProcessUTF8>();
  process->Options.insert(toolkit::ProcessOption::UsePipes);
  process->Options.insert(toolkit::ProcessOption::NoConsole);
  // What MPlayer starts of its own is ended with it.
  process->Options.insert(toolkit::ProcessOption::OwnProcessGroup);
  process->Executable = executable_;
  process->Parameters = BuildPlayerArguments(settings);
  const std::string rendered = RenderCommandLine(process->Parameters);
  DebugLn("TCustomMPlayerControl.Play " + rendered);

  if (OnFeedback) {
    output_lines_->Clear();
    output_lines_->Add(player_path_ + " " + rendered);
    output_lines_->Add("");
    const std::shared_ptr<bool> alive = alive_;
    OnFeedback(this, *output_lines_);
    if (!*alive) return;
  }
  ResetPlaybackInfo();
  // MPlayer leaves its last picture in the window when it ends, and a file without pictures would show
  // it for its whole length: the new player begins on a black view (and one that plays no picture is
  // cleared again as it starts, see PollTimerTick).
  view_caption_.clear();
  view_picture_.reset();
  RepaintVideoWindow();
  // A new player answers only the queries sent to it, and prints the name back as it got it.
  BeginOpen(status_, process->Parameters.back());
  playback_loop_.Launched();
  end_reasons_.Clear();
  redraw_after_ = 0;
  last_end_ = {};
  player_process_ = std::move(process);
  ++process_generation_;
  try {
    player_process_->Execute();
  } catch (...) {
    player_process_.reset();
    ++process_generation_;
    throw;
  }
  // MPlayer has no start option for its mute; the command waits in the pipe until it reads it.
  if (mute_) SendPlayerCommand(MuteCommand(true));
  poll_timer_->SetEnabled(true);
}

void TCustomMPlayerControl::Stop() {
  if (!player_process_) return;
  const int exitStatus = player_process_->ExitStatus();
  DebugLn("ExitStatus=" + std::to_string(exitStatus));
  // Only MPlayer's own start line, which no line of an opening followed, says that playback began.
  const bool began = status_.Phase == OpenPhase::Playing;
  if (began) end_reasons_.PlaybackBegan();
  last_end_ = {!std::exchange(ended_by_itself_, false), began, exitStatus, end_reasons_.Reason()};
  status_.Paused = false;
  status_.Duration = -1.0f;
  if (poll_timer_) poll_timer_->SetEnabled(false);
  SendPlayerCommand(kQuitCommand);
  // A player that does not obey "quit" is ended later, without waiting here.
  player_process_->EndChildAfter(kQuitGrace);
  player_process_.reset();
  ++process_generation_;
  if (OnStop) {
    const std::shared_ptr<bool> alive = alive_;
    OnStop(this);
    if (!*alive) return;
  }
  if (!IsDestroying()) Repaint();
}

// ---- Commands ----

void TCustomMPlayerControl::SendPlayerCommand(std::string_view command) { WriteToPlayer(command); }

bool TCustomMPlayerControl::WriteToPlayer(std::string_view command) {
  if (command.empty() || !IsRunning()) return false;
  const std::string line = CommandLineFor(command);
  if (!player_process_->WriteInput(line)) return false;
  playback_loop_.Wrote(line.size());
  return true;
}

void TCustomMPlayerControl::SetFilename(const std::string& value) {
  if (value == filename_) return;
  filename_ = value;
  if (!IsRunning()) return;
  const auto command = LoadFileCommand(filename_);
  if (!command || !WriteToPlayer(*command)) return;
  // MPlayer opens the new file: what it prints is an opening again, and the caption of the last one
  // goes.
  BeginOpen(status_, filename_);
  if (!view_caption_.empty()) ShowViewCaption({});
  playback_loop_.LoadfileWritten();
}

void TCustomMPlayerControl::SetLoop(std::int32_t value) {
  if (value == loop_) return;
  loop_ = value;
  if (IsRunning()) SendPlayerCommand(LoopCommand(value));
}

void TCustomMPlayerControl::SetPaused(bool value) {
  if (value == status_.Paused || !IsRunning()) return;
  status_.Paused = value;
  SendPlayerCommand(kPauseCommand);
}

void TCustomMPlayerControl::SetRate(float value) {
  if (value == rate_ || !(value >= 0.1f && value <= 100.0f) || !IsRunning()) return;
  rate_ = value;
  SendPlayerCommand(SpeedCommand(value));
}

void TCustomMPlayerControl::SetVolume(std::int32_t value) {
  if (value == status_.Volume) return;
  status_.Volume = value;
  mute_ = false;
  if (!IsRunning()) return;
  SendPlayerCommand(VolumeCommand(value));
  status_.VolumeQueryPending = true;
}

void TCustomMPlayerControl::SetMute(bool value) {
  if (value == mute_) return;
  mute_ = value;
  if (IsRunning()) SendPlayerCommand(MuteCommand(value));
}

float TCustomMPlayerControl::Position() {
  DebugLn("Get Position " + FormatFixed3(status_.Position));
  return status_.Position;
}

void TCustomMPlayerControl::SetPosition(float value) {
  if (!IsRunning()) return;
  WriteSeek(value);
  if (OnSeek) OnSeek(this, status_.Position);
}

void TCustomMPlayerControl::WriteSeek(float value) {
  status_.Position = value > 0.0f ? value : 0.0f;
  // The answers to the time queries already sent tell where the player was before this seek.
  status_.StaleTimeAnswers = status_.TimeQueriesUnanswered;
  DebugLn("Set Position to  " + FormatFixed3(status_.Position));
  SendPlayerCommand(SeekCommand(status_.Position));
}

// MPlayer 1.5 starts playback after a seek on a key frame, and has no option to decode from there up
// to the target (-hr-seek is not one of its options; -ss lands where an absolute seek does). An
// absolute seek lands on the first key frame at or after its target: a file with a key frame every
// 10 s left at 41 s would start again at 50 s. A relative seek backwards lands on the last key frame
// at or before its target. So the absolute seek is followed at once by a relative one back by
// kSeekBackMargin, which MPlayer reads after the first has landed and counts from there (for MP4,
// MKV and the other files libavformat reads: the landing plus the sound it has read ahead, measured
// at 0.2 to 0.3 s with PulseAudio and without sound; for AVI: from the first seek's target). Its target
// is then before the first landing, so the pair lands on the last key frame before the target: 40 s
// in the example, in AVI, MP4 and MKV alike.
void TCustomMPlayerControl::SetPositionAtOrBefore(float value) {
  if (!IsRunning()) return;
  WriteSeek(value);
  SendPlayerCommand(RelativeSeekCommand(-kSeekBackMargin));
  // Told once, after both commands: the pair is one seek.
  if (OnSeek) OnSeek(this, status_.Position);
}

// ---- Streams ----

void TCustomMPlayerControl::SendStreamQuery(StreamQuery query) {
  if (WriteToPlayer(StreamQueryCommand(query))) StreamQuerySent(status_, query);
}

void TCustomMPlayerControl::QuerySubtitleChoice() {
  SendStreamQuery(StreamQuery::SubtitleSource);
  SendStreamQuery(StreamQuery::SubtitleFile);
  SendStreamQuery(StreamQuery::SubtitleTrack);
}

void TCustomMPlayerControl::QueryStreamChoices() {
  SendStreamQuery(StreamQuery::AudioTrack);
  QuerySubtitleChoice();
  SendStreamQuery(StreamQuery::SubtitleVisibility);
  SendStreamQuery(StreamQuery::SubtitleDelay);
}

std::int32_t TCustomMPlayerControl::CurrentChapter() const {
  // Chapters lie on the file's time line, which begins at StartTime; Position counts from there.
  return ChapterAt(status_.Streams.Chapters, status_.Position + status_.StartTime);
}

void TCustomMPlayerControl::SetAudioTrack(std::int32_t id) {
  if (WriteToPlayer(AudioTrackCommand(id))) SendStreamQuery(StreamQuery::AudioTrack);
}

void TCustomMPlayerControl::SetSubtitleTrack(std::int32_t id) {
  if (WriteToPlayer(SubtitleTrackCommand(id))) QuerySubtitleChoice();
}

void TCustomMPlayerControl::SetSubtitleFile(std::int32_t id) {
  if (WriteToPlayer(SubtitleFileCommand(id))) QuerySubtitleChoice();
}

void TCustomMPlayerControl::SetSubtitleOff() {
  if (WriteToPlayer(kSubtitlesOffCommand)) QuerySubtitleChoice();
}

void TCustomMPlayerControl::SetSubtitleVisible(bool value) {
  if (WriteToPlayer(SubtitleVisibilityCommand(value))) SendStreamQuery(StreamQuery::SubtitleVisibility);
}

void TCustomMPlayerControl::SetSubtitleDelay(float seconds) {
  if (WriteToPlayer(SubtitleDelayCommand(seconds))) SendStreamQuery(StreamQuery::SubtitleDelay);
}

bool TCustomMPlayerControl::LoadSubtitleFile(const std::string& name, bool show) {
  // A line end would end the command early and run the rest of the name as another command.
  if (name.find_first_of("\r\n") != std::string::npos)
    throw toolkit::Exception("The subtitle file name holds a line break, which MPlayer's input cannot carry");
  if (!IsRunning()) return false;
  // Once the file plays, its properties are known: without a picture MPlayer ignores "sub_load" (a
  // sound file's cover, turned off, is none).
  if (status_.Phase == OpenPhase::Playing && !HasVideo()) return false;
  const std::optional<std::string> command = SubtitleLoadCommand(name);
  if (!command || !WriteToPlayer(*command)) return false;
  SubtitleLoadSent(status_, name, show);
  return true;
}

void TCustomMPlayerControl::SeekChapter(std::int32_t index) {
  if (!IsRunning()) return;
  const std::vector<TChapter>& chapters = status_.Streams.Chapters;
  const auto chapter =
      std::find_if(chapters.begin(), chapters.end(), [&](const TChapter& c) { return c.Index == index; });
  if (chapter == chapters.end()) return;
  const float start = chapter->Start - status_.StartTime;
  status_.Position = start > 0.0f ? start : 0.0f;
  // As after SetPosition: the time queries already sent tell where the player was before.
  status_.StaleTimeAnswers = status_.TimeQueriesUnanswered;
  SendPlayerCommand(ChapterSeekCommand(index));
}

void TCustomMPlayerControl::StepFrame() {
  if (!WriteToPlayer(kFrameStepCommand)) return;
  status_.Paused = true;
  // The poll asks for no position while paused; this one answers with the new frame's.
  if (OnPlaying && WriteToPlayer(kTimeQuery)) TimeQuerySent(status_);
}

void TCustomMPlayerControl::GrabImage() {
  if (IsRunning()) SendPlayerCommand(kScreenshotCommand);
}

void TCustomMPlayerControl::SetStartArguments(const std::string& value) {
  if (value != start_arguments_) start_arguments_ = value;
}

void TCustomMPlayerControl::SetPlayerPath(const std::string& value) {
  if (value != player_path_) player_path_ = value;
}

void TCustomMPlayerControl::SetImagePath(const std::string& value) {
  if (!IsDirectory(value)) return;
  const std::string before = CurrentDirectory();
  if (chdir(value.c_str()) != 0) return;
  if (lookup_folder_.empty()) lookup_folder_ = before;
  image_path_ = value;
}

// ---- Polling ----

void TCustomMPlayerControl::ResetPlaybackInfo() {
  status_.LastTimeAnswer.clear();
  status_.Position = 0.0f;
  status_.VolumeQueryPending = false;
  status_.StartTime = 0.0f;
  rate_ = 1.0f;
  status_.Duration = -1.0f;
  status_.VideoInfo.Format.clear();
  status_.VideoInfo.Width = 0;
  status_.VideoInfo.Height = 0;
  status_.VideoInfo.Fps = 0.0f;
  status_.VideoInfo.Bitrate = 0;
  status_.AudioInfo.Format.clear();
  status_.AudioInfo.Bitrate = 0.0f;
}

void TCustomMPlayerControl::PollTimerTick(TObject* /*Sender*/) {
  bool started = false, polled = false, streamsChanged = false;
  std::vector<TSubtitleFile> loadedFiles;
  std::vector<std::string> refusedFiles;
  std::array<bool, kStreamQueryKinds> streamAnswers{};
  // A handler raised here may stop or restart the player, or destroy this control; the tick then
  // ends at once and touches nothing that may have gone.
  const std::shared_ptr<bool> alive = alive_;
  const std::uint64_t generation = process_generation_;
  auto gone = [&] { return !*alive || process_generation_ != generation; };

  if (player_process_) {
    // First what MPlayer has taken of its input, then the output: all of the output read after the
    // playback loop was seen reached was printed in it.
    // Once the loop was seen reached a look can change nothing until the next "loadfile": the ioctl
    // is spared on every later tick.
    if (!playback_loop_.Reached())
      if (const std::optional<std::size_t> waiting = player_process_->InputWaiting()) playback_loop_.Look(*waiting);
    // IsRunning answers from the child watch, which the main loop told of the child's end before
    // this tick if the child ended before it.
    const std::int64_t now = g_get_monotonic_time();
    if (redraw_after_ != 0 && now >= redraw_after_) {
      redraw_after_ = 0;
      // MPlayer has taken the view's new size by now: whatever it drew at the old one goes, and a
      // paused picture is drawn again on the cleared window.
      if (IsRunning()) {
        RepaintVideoWindow();
        // A cover's one picture would be drawn over what the view shows in its place.
        if (status_.Paused && HasVideo()) WriteToPlayer(kRedrawCommand);
      }
    }
    if ((last_poll_time_ == 0 || now - last_poll_time_ > kPollIntervalMicroseconds) && IsRunning()) {
      if (OnPlaying && !status_.Paused && WriteToPlayer(kTimeQuery)) TimeQuerySent(status_);
      if (status_.VolumeQueryPending && WriteToPlayer(kVolumeQuery)) VolumeQuerySent(status_);
      last_poll_time_ = g_get_monotonic_time();
      polled = true;
    }

    if (const std::size_t available = player_process_->OutputAvailable(); available > 0) {
      output_lines_->Assign(CutLines(player_process_->ReadOutput(available)));
      WalkOptions options;
      options.OnPlayAssigned = static_cast<bool>(OnPlay);
      options.OnPlayingAssigned = static_cast<bool>(OnPlaying);
      options.PlaybackLoopReached = playback_loop_.Reached();
      WalkSink sink(*this, alive, generation);
      const OpenPhase phase = status_.Phase;
      const WalkResult walk = WalkOutputLines(output_lines_->Items(), status_, options, sink);
      if (walk.Abandoned || gone()) return;
      started = walk.Started;
      // A file without pictures begins to play: MPlayer never draws into the window, where the last
      // picture of the player before may still be (it reads its "quit" only between two pictures, and
      // can draw one more after Play cleared the window).
      if (phase == OpenPhase::Opening && status_.Phase == OpenPhase::Playing && !HasVideo()) {
        RepaintVideoWindow();
        // MPlayer draws a cover's one picture as it starts to play, maybe after this: the view is drawn
        // again once it has. Its video is turned off, or it would tell no time of the file.
        if (IsAttachedPicture(status_.VideoInfo)) {
          redraw_after_ = g_get_monotonic_time() + kCoverDrawnMicroseconds;
          WriteToPlayer(kVideoOffCommand);
        }
      }
      streamsChanged = walk.StreamsChanged;
      streamAnswers = walk.StreamAnswers;
      loadedFiles = walk.LoadedSubtitleFiles;
      // A file loaded for LoadSubtitleFile is shown (MPlayer only lists it): the latest one asked to be.
      if (const std::optional<std::int32_t> shown = TakeSubtitleFileToShow(status_, loadedFiles))
        if (WriteToPlayer(SubtitleFileCommand(*shown))) QuerySubtitleChoice();
      if (OnFeedback && !output_lines_->Empty()) {
        OnFeedback(this, *output_lines_);
        if (gone()) return;
      }
    }

    // Loads that MPlayer ignored, without a word, for a file without video.
    if (!status_.PendingSubtitleLoads.empty())
      refusedFiles = TakeIgnoredSubtitleLoads(status_, playback_loop_.Reached());

    if (const std::size_t available = player_process_->StderrAvailable(); available > 0) {
      TStringList errors(CutLines(player_process_->ReadStderr(available)));
      if (status_.VolumeQueryPending) {
        const std::ptrdiff_t index = errors.IndexOfIgnoreCase(kVolumeFailure);
        if (index >= 0 && TakeVolumeFailure(status_, playback_loop_.Reached()))
          errors.Delete(static_cast<std::size_t>(index));
      }
      if (StreamQueriesOrLoadsPending(status_)) {
        // A stream query MPlayer cannot answer is answered here (and is no error); a load it refused
        // keeps its lines, which say why.
        std::erase_if(errors.Items(), [&](const std::string& line) {
          const StreamErrorLine taken = TakeStreamErrorLine(status_, line, playback_loop_.Reached(), streamAnswers);
          streamsChanged = streamsChanged || taken.ChoicesChanged;
          if (taken.RefusedLoad) refusedFiles.push_back(*taken.RefusedLoad);
          return taken.QueryAnswered;
        });
      }
      // MPlayer says why it stops on standard error; tags, names and identification go to standard
      // output, so no text taken from the file stands for a reason.
      end_reasons_.Take(errors.Items());
      if (OnError) {
        OnError(this, errors);
        if (gone()) return;
      }
    }
  }

  if (!refusedFiles.empty()) SubtitleLoadsRefused(status_, refusedFiles);
  if (OnStreamsChange && streamsChanged) {
    OnStreamsChange(this);
    if (gone()) return;
  }
  if (OnSubtitleLoad) {
    for (const TSubtitleFile& file : loadedFiles) {
      OnSubtitleLoad(this, file.Filename, true);
      if (gone()) return;
    }
    for (const std::string& name : refusedFiles) {
      OnSubtitleLoad(this, name, false);
      if (gone()) return;
    }
  }
  if (OnPlay && started) {
    OnPlay(this);
    if (gone()) return;
  }
  if (OnPlaying && polled) {
    OnPlaying(this, status_.Position);
    if (gone()) return;
  }
  // The end is the process's own: MPlayer prints "ID_EXIT=" just before it exits, but a line of that
  // shape can also come from the file's tags or name.
  if (!IsRunning()) {
    ended_by_itself_ = true;
    Stop();
  }
}

// ---- Painting and messages ----

void TCustomMPlayerControl::Invalidate() {
  // Requests made while painting would only paint again.
  if (ControlState().Contains(toolkit::ControlFlag::csCustomPaint)) return;
  toolkit::TWinControl::Invalidate();
}

void TCustomMPlayerControl::EraseBackground(GdkDrawable* dc) {
  if (!canvas_) return;
  if (dc) canvas_->Bind(dc);
  canvas_->Brush.Color = toolkit::clSilver;
  canvas_->Rectangle(0, 0, Width(), Height());
  if (dc) canvas_->Release();
}

void TCustomMPlayerControl::HandleCreated() {
  if (IsDesigning()) return;
  WatchSurfaceSize(*this, [this] { SurfaceResized(); });
  // Only the caption is drawn by the program; MPlayer's pictures are MPlayer's.
  WatchVideoWindowExposed(*this, [this] {
    if (!view_caption_.empty()) DrawViewCaption(*this, view_caption_, view_picture_);
  });
}

bool TCustomMPlayerControl::HasVideo() const {
  return (!status_.VideoInfo.Format.empty() || status_.VideoInfo.Width > 0) && !IsAttachedPicture(status_.VideoInfo);
}

void TCustomMPlayerControl::ShowViewCaption(std::string text, ViewPicture picture) {
  view_caption_ = std::move(text);
  view_picture_ = view_caption_.empty() ? ViewPicture() : std::move(picture);
  RepaintVideoWindow();
}

void TCustomMPlayerControl::RepaintVideoWindow() {
  if (view_caption_.empty())
    ClearVideoWindow(*this);
  else
    DrawViewCaption(*this, view_caption_, view_picture_);
}

void TCustomMPlayerControl::SurfaceResized() {
  // A playing MPlayer draws its next frame at the new size by itself, but a frame it made for the old
  // size can still land after that clearing, and leave pieces of itself in the new bands. So once the
  // view has kept its size for a moment, the next poll tick clears the video window again, and a
  // paused MPlayer, which draws nothing by itself, is asked to draw again (asked at once, it would
  // draw before it has seen its window's new size, and then clear the window on seeing it).
  if (IsRunning()) redraw_after_ = g_get_monotonic_time() + kRedrawQuietMicroseconds;
  // The surface cleared the video window: a caption is drawn again at once, at the new size.
  if (!view_caption_.empty()) DrawViewCaption(*this, view_caption_, view_picture_);
}

void TCustomMPlayerControl::WMSize(toolkit::TLMSize& message) {
  // Only a size the native widget reported is passed on, as a resize notification.
  if (message.SizeType & toolkit::Size_SourceIsInterface) Resize();
}

void TCustomMPlayerControl::WMPaint(toolkit::TLMPaint& message) {
  ControlState().Include(toolkit::ControlFlag::csCustomPaint);
  struct ClearCustomPaint {
    TCustomMPlayerControl& control;
    ~ClearCustomPaint() { control.ControlState().Exclude(toolkit::ControlFlag::csCustomPaint); }
  } clear{*this};
  PaintHandler(message);
  if (!IsDesigning() || !canvas_) return;
  // The placeholder a form designer shows: a silver box, red outline, red diagonals.
  if (message.DC) canvas_->Bind(message.DC);
  canvas_->Brush.Color = toolkit::clSilver;
  canvas_->Pen.Color = toolkit::clRed;
  canvas_->Rectangle(0, 0, Width() - 1, Height() - 1);
  canvas_->Line(0, 0, Width(), Height());
  canvas_->Line(0, Height(), Width(), 0);
  if (message.DC) canvas_->Release();
}

}  // namespace player
