// Pointer input over a windowed control that the control itself does not handle: the wheel, a
// double-click of the first button, a press of the third (the context menu's), motion; and hiding the pointer while it
// rests over the control. Connected to the control's native widget for this object's life.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/component.h"
#include "toolkit/widget_hook.h"

typedef struct _GdkCursor GdkCursor;
typedef struct _GdkEventScroll GdkEventScroll;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventMotion GdkEventMotion;

namespace toolkit {

class TWinControl;

class TPointerInput : public TWidgetHook {
 public:
  // Connects to the control's native widget now, or once it is made.
  explicit TPointerInput(TWinControl& control);
  ~TPointerInput() override;

  // +1 for each wheel step up (away from the user), -1 for each step down.
  std::function<void(TObject* Sender, int Steps)> OnWheel;
  TNotifyEvent OnDoubleClick;
  // The third button pressed, with the button and the event's time a popup menu is opened with.
  std::function<void(TObject* Sender, unsigned Button, unsigned Time)> OnMenuButton;
  TNotifyEvent OnMotion;

  // A blank pointer over the control, or the parent's again.
  void SetPointerHidden(bool hidden);
  bool PointerHidden() const { return hidden_; }

 private:
  // Each lets GTK go on, but for a press that opened a menu.
  bool Scrolled(GtkWidget* widget, GdkEventScroll* event);
  bool ButtonPressed(GtkWidget* widget, GdkEventButton* event);
  bool Moved(GtkWidget* widget, GdkEventMotion* event);
  void Attached(GtkWidget* widget) override;
  void Detaching(GtkWidget* widget) override;

  std::unique_ptr<GdkCursor, void (*)(GdkCursor*)> blank_cursor_;
  bool hidden_ = false;
};

}  // namespace toolkit
