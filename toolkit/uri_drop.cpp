#include "toolkit/uri_drop.h"

#include <gtk/gtk.h>

#include "toolkit/application.h"
#include "toolkit/win_control.h"

namespace toolkit {

namespace {
// The info numbers GTK hands back with the data of each target.
constexpr guint kUriListInfo = 0;
constexpr guint kPlainTextInfo = 1;
}  // namespace

struct TUriListDrop::Signals {
  // GTK_DEST_DEFAULT_ALL finishes the drag itself once this returns.
  static void OnDataReceived(GtkWidget* /*widget*/, GdkDragContext* /*context*/, gint /*x*/, gint /*y*/,
                             GtkSelectionData* data, guint info, guint /*time*/, gpointer self) {
    auto* drop = static_cast<TUriListDrop*>(self);
    GuardCallback([&] {
      const gint length = gtk_selection_data_get_length(data);
      const guchar* bytes = gtk_selection_data_get_data(data);
      const std::string text = length > 0 && bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : "";
      drop->Received(info == kUriListInfo ? TDropKind::UriList : TDropKind::PlainText, text);
    });
  }
};

TUriListDrop::TUriListDrop(TWinControl& control) : control_(control) {
  // Made before the window is shown, it waits for the control's widget rather than making it.
  if (control.HandleAllocated())
    Attach();
  else
    control.OnHandleCreated = [this](TObject*) { Attach(); };
}

void TUriListDrop::Attach() {
  control_.OnHandleCreated = nullptr;
  widget_ = control_.Handle();
  static GtkTargetEntry targets[] = {
      {const_cast<gchar*>("text/uri-list"), 0, kUriListInfo},
      {const_cast<gchar*>("text/plain"), 0, kPlainTextInfo},
      {const_cast<gchar*>("text/plain;charset=utf-8"), 0, kPlainTextInfo},
      {const_cast<gchar*>("UTF8_STRING"), 0, kPlainTextInfo},
  };
  gtk_drag_dest_set(widget_, GTK_DEST_DEFAULT_ALL, targets, G_N_ELEMENTS(targets),
                    GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  g_signal_connect(widget_, "drag-data-received", G_CALLBACK(Signals::OnDataReceived), this);
  g_object_weak_ref(G_OBJECT(widget_), &TUriListDrop::WidgetGone, this);
}

TUriListDrop::~TUriListDrop() {
  if (!widget_) {
    control_.OnHandleCreated = nullptr;
    return;
  }
  g_object_weak_unref(G_OBJECT(widget_), &TUriListDrop::WidgetGone, this);
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_drag_dest_unset(widget_);
}

void TUriListDrop::WidgetGone(void* data, GObject* /*widget*/) { static_cast<TUriListDrop*>(data)->widget_ = nullptr; }

void TUriListDrop::Received(TDropKind kind, const std::string& text) {
  if (OnDrop) OnDrop(&control_, kind, text);
}

}  // namespace toolkit
