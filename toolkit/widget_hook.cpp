/*
 * Connects a hook to its control's widget: it attaches at once or from OnHandleCreated, a weak
 * reference clears widget_ if GTK finalizes the widget first, and Detach then skips Detaching.
 */
#include "toolkit/widget_hook.h"

#include <gtk/gtk.h>

#include "toolkit/win_control.h"

namespace toolkit {

TWidgetHook::~TWidgetHook() = default;

void TWidgetHook::AttachWhenReady() {
  if (control_.HandleAllocated())
    Attach();
  else
    control_.OnHandleCreated = [this](TObject*) { Attach(); };
}

void TWidgetHook::Attach() {
  control_.OnHandleCreated = nullptr;
  widget_ = control_.Handle();
  g_object_weak_ref(G_OBJECT(widget_), &TWidgetHook::WidgetGone, this);
  Attached(widget_);
}

void TWidgetHook::Detach() {
  if (!widget_) {
    // Not attached yet, so the deferred call is dropped and can never reach a destroyed hook.
    control_.OnHandleCreated = nullptr;
    return;
  }
  g_object_weak_unref(G_OBJECT(widget_), &TWidgetHook::WidgetGone, this);
  Detaching(widget_);
  widget_ = nullptr;
}

void TWidgetHook::WidgetGone(void* data, GObject* /*widget*/) { static_cast<TWidgetHook*>(data)->widget_ = nullptr; }

}  // namespace toolkit
