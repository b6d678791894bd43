/*
 * Keeps the bindings from control classes to widget-set classes, plus the default GTK 2 class.
 * FindWSComponent scans the bindings newest first and falls back to TGtk2WSWinControl. Its
 * CreateHandle asks the control for its widgets, attaches a TWidgetInfo record to the top widget,
 * stores the client container and then connects the standard signals.
 */
#include "toolkit/widget_set.h"

#include <memory>

#include "toolkit/win_control.h"

namespace toolkit {

namespace {

struct Binding {
  std::function<bool(const TWinControl&)> Matches;
  TWSWinControl* WSClass;
};

// The bindings made at start-up; later ones take precedence.
std::vector<Binding>& Bindings() {
  // A function-local static is built on first use, so registrations made from other static
  // initializers still find it ready.
  static std::vector<Binding> bindings;
  return bindings;
}

// Taking ownership here deletes the record when GObject calls this destroy notify.
void FreeWidgetInfo(gpointer data) { std::unique_ptr<TWidgetInfo>(static_cast<TWidgetInfo*>(data)); }

}  // namespace

TWidgetInfo* GetWidgetInfo(GtkWidget* widget) {
  return static_cast<TWidgetInfo*>(g_object_get_data(G_OBJECT(widget), kWidgetInfoKey));
}

void RegisterWSComponent(std::function<bool(const TWinControl&)> matches, TWSWinControl& wsClass) {
  Bindings().push_back({std::move(matches), &wsClass});
}

TWSWinControl& FindWSComponent(const TWinControl& control) {
  const auto& bindings = Bindings();
  // Reverse order means a binding for a derived class, registered after its base's binding, is
  // found first.
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
    if (it->Matches(control)) return *it->WSClass;
  return TGtk2WSWinControl::Instance();
}

TGtk2WSWinControl& TGtk2WSWinControl::Instance() {
  static TGtk2WSWinControl instance;
  return instance;
}

GtkWidget* TGtk2WSWinControl::CreateHandle(TWinControl& control, const TCreateParams& params) {
  NativeWidget native = control.CreateNativeWidget(params);
  auto info = std::make_unique<TWidgetInfo>();
  info->LCLObject = &control;
  info->Style = params.Style;
  info->ExStyle = params.ExStyle;
  info->WndProc = params.WindowClass.lpfnWndProc;
  // The record goes with the widget: GObject frees it when the widget is finalized.
  g_object_set_data_full(G_OBJECT(native.Top), kWidgetInfoKey, info.release(), FreeWidgetInfo);
  control.client_ = native.Client;
  control.ConnectStandardSignals(native.Top);
  return native.Top;
}

void TGtk2WSWinControl::DestroyHandle(TWinControl& control) {
  if (control.HandleAllocated()) gtk_widget_destroy(control.Handle());
}

}  // namespace toolkit
