#include "app/window/window_look.h"

#include <string>

#include <gtk/gtk.h>

namespace app {

void ApplyWindowLook(toolkit::TForm& form) {
  // A style for this window's widgets only (matched by the window's name): the file chooser and other
  // windows keep the desktop's look. The button's own padding (inner border, focus padding) gives its
  // caption the room a 75-pixel button has.
  static const bool parsed = [] {
    const std::string rc = std::string("style \"vidmora-window\" {\n") + "  font_name = \"" + kWindowFont +
                           "\"\n"
                           "  GtkButton::inner-border = {0, 0, 0, 0}\n"
                           "  GtkWidget::focus-padding = 0\n"
                           "}\n"
                           "widget \"Form1.*\" style \"vidmora-window\"\n";
    gtk_rc_parse_string(rc.c_str());
    return true;
  }();
  (void)parsed;
  form.SetMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
}

}  // namespace app
