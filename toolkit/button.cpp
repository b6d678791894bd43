#include "toolkit/button.h"

#include "toolkit/application.h"

namespace toolkit {

namespace {
void OnClicked(GtkButton* /*button*/, gpointer data) {
  auto* control = static_cast<TButton*>(data);
  GuardCallback([&] { control->Click(); });
}
}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner) { SetInitialBounds(0, 0, 75, 25); }

void TButton::Click() {
  if (OnClick) OnClick(this);
}

NativeWidget TButton::CreateNativeWidget(const TCreateParams& /*params*/) {
  GtkWidget* button = gtk_button_new_with_label(Caption().c_str());
  return {button, nullptr};
}

void TButton::ConnectStandardSignals(GtkWidget* top) { g_signal_connect(top, "clicked", G_CALLBACK(OnClicked), this); }

void TButton::CaptionChanged() {
  if (HandleAllocated()) gtk_button_set_label(GTK_BUTTON(Handle()), Caption().c_str());
}

}  // namespace toolkit
