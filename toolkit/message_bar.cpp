#include "toolkit/message_bar.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/shown_text.h"
#include "toolkit/signal_connect.h"

namespace toolkit {

namespace {
// Room the close button and the bar's own padding take beside the text.
constexpr int kBesideText = 110;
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
  return {bar, nullptr};
}

void TMessageBar::ConnectStandardSignals(GtkWidget* top) {
  ConnectSignal(top, "response", [this](GtkInfoBar* /*bar*/, int /*response*/) {
    Dismiss();
    if (OnClose) OnClose(this);
  });
  ConnectSignal(top, "destroy", [this](GtkObject* /*bar*/) { label_ = nullptr; });
}

void TMessageBar::ShowMessage(const std::string& text, TMessageKind kind) {
  text_ = ShownText(text);
  kind_ = kind;
  HandleNeeded();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(Handle()),
                                kind == TMessageKind::Info ? GTK_MESSAGE_INFO : GTK_MESSAGE_ERROR);
  gtk_label_set_text(GTK_LABEL(label_), text_.c_str());
  FitToWidth();
  SetVisible(true);
}

void TMessageBar::Dismiss() { SetVisible(false); }

void TMessageBar::FitToWidth() {
  if (!label_) return;
  gtk_widget_set_size_request(label_, std::max(1, Width() - kBesideText), -1);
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
