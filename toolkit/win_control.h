// Windowed controls: a native GTK widget made lazily through the widget-set registry, child
// controls laid out by their alignment on every resize, and the size and paint messages.
#pragma once

#include <vector>

#include <gtk/gtk.h>

#include "toolkit/control.h"
#include "toolkit/messages.h"
#include "toolkit/widget_set.h"

namespace toolkit {

// The widgets a control's native window consists of.
struct NativeWidget {
  GtkWidget* Top = nullptr;     // the handle: placed in the parent
  GtkWidget* Client = nullptr;  // where child controls are placed (a GtkFixed), or null
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The native widget; made on first use (the parent's first).
  GtkWidget* Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { (void)Handle(); }
  // Makes the native widgets of this control and of all its children.
  void CreateHandlesRecursively();
  void DestroyHandle();
  // The container child widgets go into, or null.
  GtkWidget* ClientWidget() const { return client_; }

  const std::vector<TControl*>& Controls() const { return controls_; }

  // Requests a redraw of the native window (when it exists and the control is neither loading nor
  // being destroyed).
  virtual void Invalidate();
  // Redraws at once: Invalidate, then the pending redraws of the window are processed.
  void Repaint();
  // Erases the background; `dc` null means the control's own window.
  virtual void EraseBackground(GdkDrawable* dc);

  // Hands a message to its handler.
  void Dispatch(TLMessage& message);
  // Lays out the aligned children in the client area and moves the anchored ones with its size.
  void AlignControls();
  // The area the aligned children share, relative to this control.
  virtual TRect AdjustedClientRect() const;

  void SetVisible(bool visible) override;

  // Raised once the native widget has been made and placed, for helpers that work on the widget and
  // must not make it before the window is shown.
  TNotifyEvent OnHandleCreated;

  // Used by the widget-set classes.
  virtual NativeWidget CreateNativeWidget(const TCreateParams& params);
  virtual void CreateParams(TCreateParams& params) const;
  // Standard signal connections made by the default widget-set class.
  virtual void ConnectStandardSignals(GtkWidget* top);

 protected:
  virtual void WMSize(TLMSize& message);
  virtual void WMPaint(TLMPaint& message);
  // Paint handling for windowed controls: the control's window, then its children.
  void PaintHandler(TLMPaint& message);
  virtual void PaintWindow(GdkDrawable* /*dc*/) {}
  void BoundsChanged(bool resized) override;
  void VisibleChanged() override;
  void HintChanged() override;
  // Called once the native widget exists and sits in its parent.
  virtual void HandleCreated() {}
  // Moves and sizes the native widget to the control's bounds.
  virtual void PushBoundsToWidget();

 private:
  friend class TControl;
  friend class TGtk2WSWinControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void PlaceInParent();

  GtkWidget* handle_ = nullptr;  // one reference held from creation to DestroyHandle
  GtkWidget* client_ = nullptr;
  TWSWinControl* ws_ = nullptr;  // the widget-set class that made handle_
  std::vector<TControl*> controls_;
  bool aligning_ = false;
};

}  // namespace toolkit
