#include "toolkit/uri_drop.h"

#include <gtk/gtk.h>

#include "toolkit/signal_connect.h"
#include "toolkit/win_control.h"

namespace toolkit {

namespace {
// The info numbers GTK hands back with the data of each target.
constexpr guint kUriListInfo = 0;
constexpr guint kPlainTextInfo = 1;
}  // namespace

// GTK_DEST_DEFAULT_ALL finishes the drag itself once this returns.
void TUriListDrop::DataReceived(GtkWidget* widget, GdkDragContext* /*context*/, int /*x*/, int /*y*/,
                                GtkSelectionData* data, unsigned info, unsigned /*time*/) {
  const gint length = gtk_selection_data_get_length(data);
  const guchar* bytes = gtk_selection_data_get_data(data);
  const std::string text =
      length > 0 && bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)) : "";
  // The drop's own events carry no keyboard state: the X server says what is held now, as the drop
  // lands (the user still holds Ctrl then).
  GdkModifierType held = GdkModifierType(0);
  if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_get_pointer(window, nullptr, nullptr, &held);
  Received(info == kUriListInfo ? TDropKind::UriList : TDropKind::PlainText, text, static_cast<unsigned>(held));
}

TUriListDrop::TUriListDrop(TWinControl& control) : TWidgetHook(control) { AttachWhenReady(); }

TUriListDrop::~TUriListDrop() { Detach(); }

void TUriListDrop::Attached(GtkWidget* widget) {
  static GtkTargetEntry targets[] = {
      {const_cast<gchar*>("text/uri-list"), 0, kUriListInfo},
      {const_cast<gchar*>("text/plain"), 0, kPlainTextInfo},
      {const_cast<gchar*>("text/plain;charset=utf-8"), 0, kPlainTextInfo},
      {const_cast<gchar*>("UTF8_STRING"), 0, kPlainTextInfo},
  };
  gtk_drag_dest_set(widget, GTK_DEST_DEFAULT_ALL, targets, G_N_ELEMENTS(targets),
                    GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  ConnectSignal<&TUriListDrop::DataReceived>(widget, "drag-data-received", this);
}

void TUriListDrop::Detaching(GtkWidget* widget) {
  g_signal_handlers_disconnect_by_data(widget, this);
  gtk_drag_dest_unset(widget);
}

void TUriListDrop::Received(TDropKind kind, const std::string& text, unsigned modifiers) {
  modifiers_ = modifiers;
  if (OnDrop) OnDrop(&control_, kind, text);
}

}  // namespace toolkit
