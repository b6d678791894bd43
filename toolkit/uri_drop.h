// A windowed control as a GTK drop target for what file managers drag: a URI list (text/uri-list),
// or plain text, handed over as the raw text the source sent. Deciding what the text means is the
// handler's business. Set up on the control's native widget (now, or once it is made) for this
// object's life.
#pragma once

#include <functional>
#include <string>

#include "toolkit/widget_hook.h"

typedef struct _GdkDragContext GdkDragContext;
typedef struct _GtkSelectionData GtkSelectionData;

namespace toolkit {

class TObject;
class TWinControl;

enum class TDropKind { UriList, PlainText };

using TDropEvent = std::function<void(TObject* Sender, TDropKind Kind, const std::string& Text)>;

class TUriListDrop : public TWidgetHook {
 public:
  explicit TUriListDrop(TWinControl& control);
  ~TUriListDrop() override;

  TDropEvent OnDrop;

  // What a drop with these selection bytes does; the signal handler's body, callable for a drop made
  // of selection data built elsewhere. `modifiers` are the GDK modifier bits held as it landed.
  void Received(TDropKind kind, const std::string& text, unsigned modifiers = 0);

  // The GDK modifier bits (Ctrl, Shift) held on the keyboard when the drop being handled landed; valid
  // during OnDrop.
  unsigned Modifiers() const { return modifiers_; }

 private:
  void DataReceived(GtkWidget* widget, GdkDragContext* context, int x, int y, GtkSelectionData* data, unsigned info,
                    unsigned time);
  void Attached(GtkWidget* widget) override;
  void Detaching(GtkWidget* widget) override;

  unsigned modifiers_ = 0;
};

}  // namespace toolkit
