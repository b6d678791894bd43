// A bar that tells the user something inside the window, without stopping anything: a GtkInfoBar with
// the text and a close button. Hidden until a message is shown; the close button hides it again.
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

// What a message is: a failure (the default) or a plain piece of news.
enum class TMessageKind { Error, Info };

class TMessageBar : public TWinControl {
 public:
  explicit TMessageBar(TComponent* owner);
  ~TMessageBar() override;

  // Shows the bar with `text`, replacing a message already shown; the bar takes the height the text
  // needs at the bar's width (long texts wrap). Bytes that are not UTF-8 show as U+FFFD.
  void ShowMessage(const std::string& text, TMessageKind kind = TMessageKind::Error);
  // Hides the bar, as its close button does.
  void Dismiss();
  // The text of the last message shown, as shown.
  const std::string& Text() const { return text_; }
  TMessageKind Kind() const { return kind_; }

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
  GtkWidget* label_ = nullptr;  // owned by the info bar
};

}  // namespace toolkit
