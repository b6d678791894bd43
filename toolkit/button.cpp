/*
 * A push button backed by a GTK button: the label comes from the caption, and GTK's clicked signal
 * calls Click, which raises OnClick.
 */
#include "toolkit/button.h"

#include "toolkit/signal_connect.h"

namespace toolkit {

TButton::TButton(TComponent* owner) : TWinControl(owner) { SetInitialBounds(0, 0, 75, 25); }

void TButton::Click() {
  if (OnClick) OnClick(this);
}

NativeWidget TButton::CreateNativeWidget(const TCreateParams& /*params*/) {
  GtkWidget* button = gtk_button_new_with_label(Caption().c_str());
  return {button, nullptr};
}

void TButton::ConnectStandardSignals(GtkWidget* top) {
  ConnectSignal(top, "clicked", [this](GtkButton* /*button*/) { Click(); });
}

void TButton::CaptionChanged() {
  // Before the widget exists the caption is only stored.
  if (HandleAllocated()) gtk_button_set_label(GTK_BUTTON(Handle()), Caption().c_str());
}

}  // namespace toolkit
