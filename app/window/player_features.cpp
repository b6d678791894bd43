#include "app/window/player_features.h"

#include "app/logic/display_text.h"
#include "app/logic/screenshot_text.h"
#include "app/logic/speed_and_loop.h"
#include "app/logic/working_directory.h"

namespace app {

PlayerFeatures::PlayerFeatures(const WindowView& view)
    : view_(view), media_info_window_(kMediaInfoTitle, 420, 200, false), log_window_(kPlayerLogTitle, 640, 360, true) {
  // At the right end of the top bar, after "00:01:00,000"; empty while speed and looping are normal
  // and the player is not paused.
  mode_label_ = view_.Form.Make<toolkit::TLabel>();
  mode_label_->Name = "LbModes";
  mode_label_->ParentColor = false;
  mode_label_->SetParent(&view_.Panel1);
  mode_label_->SetBounds(514, 17, 80, 17);
  mode_label_->SetCaption("");

  // Above the player view, like the failure bar; it says where a screenshot went.
  notice_bar_ = view_.Form.Make<toolkit::TMessageBar>();
  notice_bar_->Name = "NoticeBar";
  notice_bar_->SetParent(&view_.Panel3);
  notice_bar_->SetBounds(1, 1, 598, 40);
  notice_bar_->SetAlign(toolkit::TAlign::alTop);
}

// The window destroys its components, the player view among them, before its own destructor lets
// this go: the player view is not touched here.
PlayerFeatures::~PlayerFeatures() = default;

player::TMPlayerControl& PlayerFeatures::Player() { return view_.MPlayerControl1; }

void PlayerFeatures::UseScreenshotFolder(const ScreenshotFolder& folder) {
  screenshot_warning_ = folder.Warning;
  Player().SetImagePath(folder.Path);
}

// ---- Speed and loop ----

void PlayerFeatures::Faster() {
  if (!Player().IsRunning()) return;
  Player().SetRate(FasterRate(Player().Rate()));
  ShowModes();
}

void PlayerFeatures::Slower() {
  if (!Player().IsRunning()) return;
  Player().SetRate(SlowerRate(Player().Rate()));
  ShowModes();
}

void PlayerFeatures::NormalSpeed() {
  Player().SetRate(kNormalRate);
  ShowModes();
}

void PlayerFeatures::SetSpeed(float rate) {
  if (!Player().IsRunning()) return;
  Player().SetRate(rate);
  ShowModes();
}

void PlayerFeatures::ToggleLoop() {
  // Stored without a player, a value would not reach the next one: looping is for the file playing.
  if (!Player().IsRunning()) return;
  Player().SetLoop(LoopIsOn(Player().Loop()) ? kLoopOff : kLoopOn);
  ShowModes();
}

void PlayerFeatures::ShowModes() {
  player::TMPlayerControl& player = Player();
  const std::string text =
      player.IsRunning() ? PlaybackModeText(player.Rate(), LoopIsOn(player.Loop()), player.Paused()) : "";
  if (text != mode_label_->Caption()) mode_label_->SetCaption(text);
}

// ---- Screenshots ----

void PlayerFeatures::TakeScreenshot() {
  player::TMPlayerControl& player = Player();
  if (!player.IsRunning()) return;
  if (player.ImagePath().empty()) {
    notice_bar_->ShowMessage(NoScreenshotFolderMessage());
    return;
  }
  // MPlayer says nothing when there is no picture to take: the window says it. A sound file's cover
  // is a video stream to MPlayer, which the player view turns off.
  if (started_ && (!streams_.Video || !player.HasVideo())) {
    notice_bar_->ShowMessage("Pas de capture : « " + DisplayedFileName(player.Filename()) + " » n'a pas d'image.");
    return;
  }
  player.GrabImage();
}

// ---- What is playing ----

void PlayerFeatures::OpenMediaInfo() {
  media_info_window_.Open(view_.Form.Handle());
  ShowMediaInfo();
}

void PlayerFeatures::ShowMediaInfo() {
  if (!media_info_window_.IsOpen()) return;
  player::TMPlayerControl& player = Player();
  if (!player.IsRunning()) {
    media_info_window_.SetText("");
    return;
  }
  MediaInfoInput input;
  input.Filename = player.Filename();
  input.Duration = player.Duration();
  input.Started = started_;
  input.Streams = streams_;
  input.Video = player.VideoInfo();
  input.Audio = player.AudioInfo();
  if (stream_details_) input.StreamDetails = stream_details_();
  const std::string text = MediaInfoText(input);
  if (text != media_info_window_.Text()) media_info_window_.SetText(text);
}

// ---- MPlayer's words ----

void PlayerFeatures::OpenPlayerLog() {
  const bool wasOpen = log_window_.IsOpen();
  log_window_.Open(view_.Form.Handle());
  if (wasOpen) return;
  log_window_.SetText(log_.Text());
  log_shown_ = log_.Added();
}

void PlayerFeatures::RunStarting(const std::string& file) {
  log_.StartRun(DisplayedFileName(file));
  // The player about to start writes its screenshots into the working directory it inherits.
  run_image_folder_ = Player().ImagePath().empty() ? WorkingDirectory() : Player().ImagePath();
  streams_ = {};
  started_ = false;
  // A new MPlayer starts without looping; the player view only stores this while none runs.
  Player().SetLoop(kLoopAsStarted);
}

void PlayerFeatures::OutputRead(const std::vector<std::string>& lines) {
  log_.AddOutput(lines);
  streams_.Take(lines);
  ShowLog();
}

void PlayerFeatures::ErrorRead(const std::vector<std::string>& lines) {
  log_.AddError(lines);
  // MPlayer tells a screenshot it could not write on standard error alone: the window says it, naming
  // the folder the running player writes into.
  for (const std::string& line : lines) {
    if (const auto image = UnwrittenScreenshotName(line))
      notice_bar_->ShowMessage(ScreenshotNotWrittenMessage(*image, run_image_folder_));
  }
  ShowLog();
}

void PlayerFeatures::ImageGrabbed(const std::string& file) {
  std::string message = ScreenshotTakenMessage(file);
  if (!screenshot_warning_.empty()) message += "\n" + screenshot_warning_;
  notice_bar_->ShowMessage(message, toolkit::TMessageKind::Info);
}

void PlayerFeatures::ShowLog() {
  if (!log_window_.IsOpen()) return;
  // Only what is new goes into the window, and what the log let go leaves it: the work follows
  // MPlayer's output, not the size of the log.
  const std::size_t fresh = log_.Added() - log_shown_;
  const auto& lines = log_.Lines();
  if (fresh >= lines.size()) {
    log_window_.SetText(log_.Text());
  } else if (fresh > 0) {
    std::string text;
    for (std::size_t i = lines.size() - fresh; i < lines.size(); ++i) text += lines[i] + "\n";
    log_window_.AppendText(text);
    log_window_.KeepLastLines(lines.size());
  }
  log_shown_ = log_.Added();
}

// ---- The player view's events ----

void PlayerFeatures::PlayerStarted() {
  started_ = true;
  notice_bar_->Dismiss();
  ShowModes();
  ShowMediaInfo();
}

void PlayerFeatures::PlayerPolled() {
  ShowModes();
  ShowMediaInfo();
}

void PlayerFeatures::PlayerStopped() {
  started_ = false;
  Player().SetLoop(kLoopAsStarted);
  ShowModes();
  ShowMediaInfo();
}

}  // namespace app
