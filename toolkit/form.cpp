#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/shown_text.h"

namespace toolkit {

namespace {

// The client area asks for no size of its own, so that the user can make the window smaller than
// its present layout; the layout follows the window, not the reverse.
void RequestNoSize(GtkWidget* /*widget*/, GtkRequisition* requisition, gpointer /*data*/) {
  requisition->width = 0;
  requisition->height = 0;
}

gboolean OnDelete(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer data) {
  auto* form = static_cast<TForm*>(data);
  GuardCallback([&] { form->Close(); });
  // The form's widget is destroyed with the form, not by GTK.
  return TRUE;
}

}  // namespace

struct FormSignals {
  static void OnClientAllocate(GtkWidget* /*widget*/, GtkAllocation* allocation, gpointer data) {
    auto* form = static_cast<TForm*>(data);
    GuardCallback([&] {
      if (allocation->width == form->Width() && allocation->height == form->Height()) return;
      form->syncing_from_widget_ = true;
      form->SetBounds(form->Left(), form->Top(), allocation->width, allocation->height);
      form->syncing_from_widget_ = false;
      form->Resize();
    });
  }
};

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
  g_signal_connect_after(client, "size-request", G_CALLBACK(RequestNoSize), nullptr);
  gtk_container_add(GTK_CONTAINER(window), client);
  gtk_widget_show(client);
  return {window, client};
}

void TForm::ConnectStandardSignals(GtkWidget* top) {
  g_signal_connect(top, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(ClientWidget(), "size-allocate", G_CALLBACK(FormSignals::OnClientAllocate), this);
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
