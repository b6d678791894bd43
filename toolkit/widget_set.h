// The widget-set layer: which class makes the native GTK widget of a control, and the per-widget
// record that ties a GTK widget back to its control.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include <gtk/gtk.h>

#include "toolkit/messages.h"

namespace toolkit {

class TWinControl;

using TWndProc = void (*)(TWinControl& control, TLMessage& message);

struct TWindowClass {
  TWndProc lpfnWndProc = nullptr;
};

// What a control asks of its native window when it is made.
struct TCreateParams {
  int X = 0, Y = 0, Width = 0, Height = 0;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  TWindowClass WindowClass;
};

// Attached to every managed widget as GObject data under kWidgetInfoKey.
struct TWidgetInfo {
  TWinControl* LCLObject = nullptr;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  TWndProc WndProc = nullptr;
};
inline constexpr const char* kWidgetInfoKey = "widgetinfo";

// The record of a widget, or null.
TWidgetInfo* GetWidgetInfo(GtkWidget* widget);

// Makes and releases the native widget of a windowed control.
class TWSWinControl {
 public:
  virtual ~TWSWinControl() = default;
  virtual GtkWidget* CreateHandle(TWinControl& control, const TCreateParams& params) = 0;
  virtual void DestroyHandle(TWinControl& control) = 0;
};

// The default GTK 2 class: the control's own widget (TWinControl::CreateNativeWidget), a per-widget
// record that goes with the widget, and the standard signals turned into messages and events.
class TGtk2WSWinControl : public TWSWinControl {
 public:
  GtkWidget* CreateHandle(TWinControl& control, const TCreateParams& params) override;
  void DestroyHandle(TWinControl& control) override;
  static TGtk2WSWinControl& Instance();
};

// Binds a control class (and its descendants) to a widget-set class. The latest binding that
// matches a control wins; controls of no bound class get TGtk2WSWinControl.
void RegisterWSComponent(std::function<bool(const TWinControl&)> matches, TWSWinControl& wsClass);

template <class ControlClass>
void RegisterWSComponent(TWSWinControl& wsClass) {
  RegisterWSComponent([](const TWinControl& c) { return dynamic_cast<const ControlClass*>(&c) != nullptr; }, wsClass);
}

TWSWinControl& FindWSComponent(const TWinControl& control);

}  // namespace toolkit
