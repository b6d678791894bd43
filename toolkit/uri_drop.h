// A windowed control as a GTK drop target for what file managers drag: a URI list (text/uri-list),
// or plain text, handed over as the raw text the source sent. Deciding what the text means is the
// handler's business. Set up on the control's native widget (now, or once it is made) for this
// object's life.
#pragma once

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GObject GObject;

namespace toolkit {

class TObject;
class TWinControl;

enum class TDropKind { UriList, PlainText };

using TDropEvent = std::function<void(TObject* Sender, TDropKind Kind, const std::string& Text)>;

class TUriListDrop {
 public:
  explicit TUriListDrop(TWinControl& control);
  ~TUriListDrop();
  TUriListDrop(const TUriListDrop&) = delete;
  TUriListDrop& operator=(const TUriListDrop&) = delete;

  TDropEvent OnDrop;

  // What a drop with these selection bytes does; the signal handler's body, callable for a drop made
  // of selection data built elsewhere.
  void Received(TDropKind kind, const std::string& text);

  GtkWidget* Widget() const { return widget_; }

 private:
  struct Signals;
  static void WidgetGone(void* data, GObject* widget);
  void Attach();

  TWinControl& control_;
  GtkWidget* widget_ = nullptr;  // not owned; cleared when GTK finalizes it
};

}  // namespace toolkit
