#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/shown_text.h"
#include "toolkit/signal_connect.h"

namespace toolkit {

namespace {

// The client area asks for no size of its own, so that the user can make the window smaller than
// its present layout; the layout follows the window, not the reverse.
void RequestNoSize(GtkWidget* /*widget*/, GtkRequisition* requisition) {
  requisition->width = 0;
  requisition->height = 0;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

TForm::~TForm() {
  Destroying();
  DestroyComponents();
}

void TForm::AfterConstruction() {
  if (created_) return;
  created_ = true;
  if (OnCreate) OnCreate(this);
}

NativeWidget TForm::CreateNativeWidget(const TCreateParams& /*params*/) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Named after the form, so that a style can be given to this window's widgets alone.
  if (!Name.empty()) gtk_widget_set_name(window, Name.c_str());
  gtk_window_set_title(GTK_WINDOW(window), ShownText(Caption()).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), Width(), Height());
  gtk_window_move(GTK_WINDOW(window), Left(), Top());
  ApplyMinimumSize(GTK_WINDOW(window));
  GtkWidget* client = gtk_fixed_new();
  gtk_fixed_set_has_window(GTK_FIXED(client), TRUE);
  ConnectSignal(client, "size-request", &RequestNoSize, SignalOrder::AfterDefault);
  gtk_container_add(GTK_CONTAINER(window), client);
  gtk_widget_show(client);
  return {window, client};
}

void TForm::ConnectStandardSignals(GtkWidget* top) {
  ConnectSignal(top, "delete-event", [this](GtkWidget* /*window*/, GdkEvent* /*event*/) {
    // The form's widget is destroyed with the form, never by GTK: the answer is TRUE even when
    // closing failed, so closing gets a guard of its own rather than the handler's, which would
    // answer FALSE.
    GuardCallback([this] { Close(); });
    return true;
  });
  ConnectSignal(ClientWidget(), "size-allocate", [this](GtkWidget* /*client*/, GtkAllocation* allocation) {
    if (allocation->width == Width() && allocation->height == Height()) return;
    syncing_from_widget_ = true;
    SetBounds(Left(), Top(), allocation->width, allocation->height);
    syncing_from_widget_ = false;
    Resize();
  });
  ConnectFormInput(*this, top);
}

void TForm::SetMinimumSize(int width, int height) {
  min_width_ = width > 0 ? width : 0;
  min_height_ = height > 0 ? height : 0;
  if (HandleAllocated()) ApplyMinimumSize(GTK_WINDOW(Handle()));
}

void TForm::ApplyMinimumSize(GtkWindow* window) const {
  GdkGeometry hints{};
  hints.min_width = min_width_;
  hints.min_height = min_height_;
  gtk_window_set_geometry_hints(window, nullptr, &hints,
                                min_width_ > 0 || min_height_ > 0 ? GDK_HINT_MIN_SIZE : GdkWindowHints{});
}

void TForm::Show() {
  CreateHandlesRecursively();
  gtk_widget_show(Handle());
  showing_ = true;
}

void TForm::Close() {
  if (closing_) return;
  closing_ = true;
  if (OnClose) OnClose(this);
  if (HandleAllocated()) gtk_widget_hide(Handle());
  showing_ = false;
  closing_ = false;
  if (TApplication* app = Application(); app && app->MainForm() == this) app->Terminate();
}

void TForm::CaptionChanged() {
  if (HandleAllocated()) gtk_window_set_title(GTK_WINDOW(Handle()), ShownText(Caption()).c_str());
}

void TForm::PushBoundsToWidget() {
  if (!HandleAllocated() || syncing_from_widget_) return;
  GtkWindow* window = GTK_WINDOW(Handle());
  gtk_window_move(window, Left(), Top());
  int w = 0, h = 0;
  gtk_window_get_size(window, &w, &h);
  if (w != Width() || h != Height()) gtk_window_resize(window, Width() > 0 ? Width() : 1, Height() > 0 ? Height() : 1);
}

}  // namespace toolkit
