// Input for the main window's tests, handed to GTK as the X server's events are: key presses to the
// window or another top-level one (which passes them on to the focused widget unless a handler of its
// own takes them), wheel steps, button presses and double-clicks to a widget's window.
#pragma once

#include <cstdlib>
#include <initializer_list>

#include <gtk/gtk.h>

#include "app/window/main_form.h"
#include "tests/support/gtk_test_support.h"

namespace windowinput {

// A key pressed and released in a top-level window; the release goes to the same X window even when
// the press closed it.
inline void PressIn(GtkWidget* toplevel, guint keyval, guint state = 0) {
  testsupport::PressKey(toplevel, keyval, state);
}

inline void Press(app::TForm1& form, guint keyval, guint state = 0) { PressIn(form.Handle(), keyval, state); }

// Wheel steps over a widget, up (positive) or down (negative).
inline void Wheel(GtkWidget* widget, int steps) {
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(widget->window));
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.direction = steps > 0 ? GDK_SCROLL_UP : GDK_SCROLL_DOWN;
  for (int i = 0; i < std::abs(steps); ++i) gtk_main_do_event(event);
  gdk_event_free(event);
}

// A press of `button` over a widget, as the X server reports it.
inline void PressButton(GtkWidget* widget, guint button) {
  GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
  event->button.window = GDK_WINDOW(g_object_ref(widget->window));
  event->button.time = GDK_CURRENT_TIME;
  event->button.button = button;
  event->button.x = event->button.y = 20;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// The events of a double-click of the first button, in the order GDK makes them.
inline void DoubleClick(GtkWidget* widget) {
  for (GdkEventType type :
       {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(widget->window));
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = 1;
    event->button.x = event->button.y = 20;
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

}  // namespace windowinput
