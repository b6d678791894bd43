// A bar that tells the user something inside the window, without stopping anything: a GtkInfoBar with
// the text and a close button, and for some messages a button that does something about it. Hidden
// until a message is shown; the close button hides it again.
#pragma once

#include <functional>
#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

// What a message is: a failure (the default) or a plain piece of news.
enum class TMessageKind { Error, Info };

// A button shown beside the close button for one message: its caption, and what a click does (the bar
// stays shown unless that hides it).
struct TMessageAction {
  std::string Caption;
  std::function<void()> Run;
};

class TMessageBar : public TWinControl {
 public:
  explicit TMessageBar(TComponent* owner);
  ~TMessageBar() override;

  // Shows the bar with `text`, replacing a message already shown and its button; the bar takes the
  // height the text needs at the bar's width (long texts wrap). Without an action's caption, no button
  // beside the close button. Bytes that are not UTF-8 show as U+FFFD.
  void ShowMessage(const std::string& text, TMessageKind kind = TMessageKind::Error, TMessageAction action = {});
  // Hides the bar, as its close button does.
  void Dismiss();
  // The text of the last message shown, as shown.
  const std::string& Text() const { return text_; }
  TMessageKind Kind() const { return kind_; }
  // The caption of the message's button, empty when it has none.
  const std::string& ActionCaption() const { return action_.Caption; }
  // What a click on the button does, as if the user clicked it (nothing without a button).
  void RunAction();

  // The user closed the bar.
  TNotifyEvent OnClose;

  NativeWidget CreateNativeWidget(const TCreateParams& params) override;
  void ConnectStandardSignals(GtkWidget* top) override;

 protected:
  void BoundsChanged(bool resized) override;

 private:
  // The text wraps at the bar's width, and the bar takes the height the wrapped text needs.
  void FitToWidth();

  std::string text_;
  TMessageKind kind_ = TMessageKind::Error;
  TMessageAction action_;
  GtkWidget* label_ = nullptr;          // owned by the info bar
  GtkWidget* action_button_ = nullptr;  // owned by the info bar
};

}  // namespace toolkit
