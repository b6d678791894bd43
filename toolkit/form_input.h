// Key presses and window states of a form: the key handler of TForm sees every key before the
// focused control (returning true keeps it from that control), and the fullscreen state is the
// window manager's (EWMH _NET_WM_STATE_FULLSCREEN through gtk_window_fullscreen).
#pragma once

#include <functional>

typedef struct _GtkWidget GtkWidget;

namespace toolkit {

class TObject;
class TForm;

struct TKeyPress {
  unsigned Key = 0;        // GDK key value
  unsigned Modifiers = 0;  // GDK modifier state
};

// Returns true when the key was used.
using TKeyPressEvent = std::function<bool(TObject* Sender, const TKeyPress& Key)>;

// Connects a form's top-level window to its key handler and its window-state tracking.
void ConnectFormInput(TForm& form, GtkWidget* window);

}  // namespace toolkit
