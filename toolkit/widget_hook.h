// The life of a helper that works on a control's native widget: it attaches once the widget exists
// (at once, or when the window is shown: a helper never makes the widget itself), forgets the
// widget when GTK finalizes it, and detaches when it goes first.
#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _GObject GObject;

namespace toolkit {

class TWinControl;

class TWidgetHook {
 public:
  TWidgetHook(const TWidgetHook&) = delete;
  TWidgetHook& operator=(const TWidgetHook&) = delete;

  // The widget attached to, or null.
  GtkWidget* Widget() const { return widget_; }

 protected:
  explicit TWidgetHook(TWinControl& control) : control_(control) {}
  virtual ~TWidgetHook();

  // The derived class's constructor calls this last, and its destructor calls Detach first: the
  // two virtual steps below need the whole object.
  void AttachWhenReady();
  void Detach();

  // Connects to the widget; Detaching disconnects what Attached connected.
  virtual void Attached(GtkWidget* widget) = 0;
  virtual void Detaching(GtkWidget* widget) = 0;

  TWinControl& control_;

 private:
  void Attach();
  static void WidgetGone(void* data, GObject* widget);

  GtkWidget* widget_ = nullptr;  // not owned; cleared when GTK finalizes it
};

}  // namespace toolkit
