#include "toolkit/message_bar.h"

#include <algorithm>
#include <utility>

#include "toolkit/application.h"
#include "toolkit/shown_text.h"
#include "toolkit/signal_connect.h"

namespace toolkit {

namespace {
// Room the close button and the bar's own padding take beside the text.
constexpr int kBesideText = 110;
// Room between the message's own button and the close button.
constexpr int kButtonSpacing = 6;
// The response of the message's own button (GTK's own responses are negative).
constexpr int kActionResponse = 1;
}  // namespace

TMessageBar::TMessageBar(TComponent* owner) : TWinControl(owner) {
  SetInitialBounds(0, 0, 200, 40);
  SetVisible(false);
}

// The bar's "destroy" handler writes to this object, so the widget goes while it is still whole.
TMessageBar::~TMessageBar() { DestroyHandle(); }

NativeWidget TMessageBar::CreateNativeWidget(const TCreateParams& /*params*/) {
  GtkWidget* bar = gtk_info_bar_new_with_buttons(GTK_STOCK_CLOSE, GTK_RESPONSE_CLOSE, nullptr);
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), GTK_MESSAGE_ERROR);
  label_ = gtk_label_new(text_.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label_), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label_), TRUE);  // so that a path or a reason can be copied
  gtk_misc_set_alignment(GTK_MISC(label_), 0.0f, 0.5f);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label_);
  gtk_widget_show(label_);
  // Made once, and shown only for a message that has an action. The info bar packs its buttons from
  // the right end: this one comes left of the close button.
  action_button_ = gtk_info_bar_add_button(GTK_INFO_BAR(bar), "", kActionResponse);
  gtk_widget_set_no_show_all(action_button_, TRUE);
  gtk_widget_hide(action_button_);
  return {bar, nullptr};
}

void TMessageBar::ConnectStandardSignals(GtkWidget* top) {
  ConnectSignal(top, "response", [this](GtkInfoBar* /*bar*/, int response) {
    if (response == kActionResponse) {
      RunAction();
      return;
    }
    Dismiss();
    if (OnClose) OnClose(this);
  });
  ConnectSignal(top, "destroy", [this](GtkObject* /*bar*/) {
    label_ = nullptr;
    action_button_ = nullptr;
  });
}

void TMessageBar::RunAction() {
  if (action_.Caption.empty() || !action_.Run) return;
  // A copy: the action may show another message, which replaces this one's action.
  const std::function<void()> run = action_.Run;
  run();
}

void TMessageBar::ShowMessage(const std::string& text, TMessageKind kind, TMessageAction action) {
  text_ = ShownText(text);
  kind_ = kind;
  action_ = std::move(action);
  HandleNeeded();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(Handle()),
                                kind == TMessageKind::Info ? GTK_MESSAGE_INFO : GTK_MESSAGE_ERROR);
  gtk_label_set_text(GTK_LABEL(label_), text_.c_str());
  if (action_button_) {
    if (action_.Caption.empty()) {
      gtk_widget_hide(action_button_);
    } else {
      gtk_button_set_label(GTK_BUTTON(action_button_), action_.Caption.c_str());
      gtk_widget_show(action_button_);
    }
  }
  FitToWidth();
  SetVisible(true);
}

void TMessageBar::Dismiss() { SetVisible(false); }

void TMessageBar::FitToWidth() {
  if (!label_) return;
  int beside = kBesideText;
  if (action_button_ && gtk_widget_get_visible(action_button_)) {
    GtkRequisition button;
    gtk_widget_size_request(action_button_, &button);
    beside += button.width + kButtonSpacing;
  }
  gtk_widget_set_size_request(label_, std::max(1, Width() - beside), -1);
  GtkRequisition wanted;
  gtk_widget_size_request(Handle(), &wanted);
  // A new height comes back here once, with the width unchanged, and then stays.
  if (wanted.height != Height()) SetBounds(Left(), Top(), Width(), wanted.height);
}

void TMessageBar::BoundsChanged(bool resized) {
  TWinControl::BoundsChanged(resized);
  if (resized) FitToWidth();
}

}  // namespace toolkit
