// Watches a window's runs through its playback coordinator, for tests: each call runs the function
// the test set, after the window's own parts have reacted. Watching ends with the object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/window/playback_coordinator.h"

namespace testsupport {

class PlaybackWatch final : public app::PlaybackObserver {
 public:
  explicit PlaybackWatch(app::PlaybackCoordinator& playback) : subscription_(playback.Watch(*this)) {}

  std::function<void(const std::string& file)> RunStarts;
  std::function<void(const std::string& file)> Started;
  std::function<void(float position)> Polls;
  std::function<void(const std::vector<std::string>& lines)> Output;
  std::function<void(const std::vector<std::string>& lines)> ErrorOutput;
  std::function<void(const std::string& file, const player::TPlayerEnd& end)> Ended;
  std::function<void(GtkWidget* dialog)> DialogShown;

 private:
  void RunStarting(const std::string& file) override {
    if (RunStarts) RunStarts(file);
  }
  void PlaybackStarted(const std::string& file) override {
    if (Started) Started(file);
  }
  void Polled(float position) override {
    if (Polls) Polls(position);
  }
  void OutputRead(const std::vector<std::string>& lines) override {
    if (Output) Output(lines);
  }
  void ErrorRead(const std::vector<std::string>& lines) override {
    if (ErrorOutput) ErrorOutput(lines);
  }
  void RunEnded(const std::string& file, const player::TPlayerEnd& end) override {
    if (Ended) Ended(file, end);
  }
  void OpenDialogShown(GtkWidget* dialog) override {
    if (DialogShown) DialogShown(dialog);
  }

  app::PlaybackSubscription subscription_;
};

}  // namespace testsupport
