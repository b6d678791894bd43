// The player view's abilities that the window's buttons do not reach, offered through keys: the
// playback speed, looping the current file, screenshots of the picture, the "what is playing" window
// and the window of MPlayer's own words. All of it goes through the player view's properties; the
// playback coordinator tells it of each run's start, polls, output and end. Nothing here runs while
// none of it is used but the bounded keeping of MPlayer's lines.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/media_info.h"
#include "app/logic/player_log.h"
#include "app/storage/screenshot_folder.h"
#include "app/window/window_view.h"
#include "toolkit/label.h"
#include "toolkit/message_bar.h"
#include "toolkit/text_window.h"

namespace app {

inline constexpr const char* kMediaInfoTitle = "Lecture en cours";
inline constexpr const char* kPlayerLogTitle = "Journal de MPlayer";

class PlayerFeatures {
 public:
  explicit PlayerFeatures(const WindowView& view);
  ~PlayerFeatures();
  PlayerFeatures(const PlayerFeatures&) = delete;
  PlayerFeatures& operator=(const PlayerFeatures&) = delete;

  // The folder becomes the player view's ImagePath, so that every player started from now on writes
  // its screenshots there (the playback coordinator calls this before the first player starts).
  void UseScreenshotFolder(const ScreenshotFolder& folder);

  void Faster();
  void Slower();
  void NormalSpeed();
  // Any speed the player view accepts (a menu's preset, a remote control's rate), shown as the keys'
  // speeds are.
  void SetSpeed(float rate);
  void ToggleLoop();
  void TakeScreenshot();
  void OpenMediaInfo();
  // What the "what is playing" window lists of the file's tracks, subtitles and chapters, asked each
  // time the window's text is made (only while it is open).
  void SetStreamDetails(std::function<std::string()> details) { stream_details_ = std::move(details); }
  void OpenPlayerLog();

  // The playback coordinator calls these: a new run, its start, each poll, what MPlayer wrote, a
  // screenshot written, the run's end.
  void RunStarting(const std::string& file);
  void PlayerStarted();
  void PlayerPolled();
  void OutputRead(const std::vector<std::string>& lines);
  void ErrorRead(const std::vector<std::string>& lines);
  void ImageGrabbed(const std::string& file);
  void PlayerStopped();

  // The modes label shows the speed, looping and pause as the player view has them now.
  void ShowModes();
  toolkit::TLabel* ModeLabel() const { return mode_label_; }
  toolkit::TMessageBar* NoticeBar() const { return notice_bar_; }
  const PlayerLog& Log() const { return log_; }
  toolkit::TTextWindow& MediaInfoWindow() { return media_info_window_; }
  toolkit::TTextWindow& PlayerLogWindow() { return log_window_; }

 private:
  player::TMPlayerControl& Player();
  void ShowMediaInfo();
  void ShowLog();

  WindowView view_;
  toolkit::TLabel* mode_label_ = nullptr;       // owned by the window
  toolkit::TMessageBar* notice_bar_ = nullptr;  // owned by the window
  PlayerLog log_;
  std::size_t log_shown_ = 0;  // log_.Added() when the log window last took the log's lines
  AnnouncedStreams streams_;
  bool started_ = false;  // between the player view's OnPlay and OnStop
  toolkit::TTextWindow media_info_window_;
  toolkit::TTextWindow log_window_;
  std::string screenshot_warning_;  // why the pictures folder could not be used, told with each screenshot
  std::string run_image_folder_;    // where the current run's player writes its screenshots
  std::function<std::string()> stream_details_;
};

}  // namespace app
