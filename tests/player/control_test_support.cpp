/*
 * Implements the ControlTest fixture. SetUp saves the working directory, starts catching debug
 * lines and makes a form that owns one player control. TearDown destroys the form, runs pending
 * GTK events and returns to the saved directory. Tests call ShowInForm before anything that needs
 * the X window and PlayFake to start the fake child. The Record and MarkTicks methods bind
 * handlers that append strings to the single Events list, which EventsByTick and CountEvents then
 * read. Recorded reads the file the fake writes, so it only has lines when RecordOption was among
 * the fake's options.
 */
#include "tests/player/control_test_support.h"

#include <unistd.h>

#include <stdexcept>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "player/numbers.h"

namespace controltest {

using testsupport::ReadFile;
using testsupport::WaitUntil;

void ControlTest::SetUp() {
  char here[4096];
  // If getcwd fails, startDir_ stays empty and TearDown leaves the directory as it is.
  if (getcwd(here, sizeof here)) startDir_ = here;
  capture_ = std::make_unique<testsupport::DebugLogCapture>();
  Form = toolkit::MakeComponent<toolkit::TForm>();
  Control = Form->Make<player::TMPlayerControl>();
}

void ControlTest::TearDown() {
  // The control goes with the form; a player still running is stopped on the way.
  Form.reset();
  // Control points into the form just destroyed; clearing it keeps later code from reaching a
  // freed control.
  Control = nullptr;
  // Runs the GTK events left pending by the destruction before the next test starts.
  testsupport::PumpEvents();
  if (!startDir_.empty() && chdir(startDir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << startDir_;
  // Shows the debug lines beside a failure.
  capture_.reset();
}

std::uint64_t ControlTest::SurfaceXid() {
  if (!Control || !Control->HandleAllocated()) return 0;
  GtkWidget* widget = Control->Handle();
  // Before realization there is no GDK window, so 0 here means "not yet" and ShowInForm keeps
  // waiting.
  if (!GTK_WIDGET_REALIZED(widget) || !widget->window) return 0;
  // MPlayer draws into the one window inside the surface's.
  GList* children = gdk_window_peek_children(widget->window);
  // No child or more than one child both give 0: only a surface with exactly one child window
  // yields an id.
  if (!children || children->next) return 0;
  return gdk_x11_drawable_get_xid(GDK_DRAWABLE(children->data));
}

void ControlTest::ShowInForm() {
  Control->SetParent(Form.get());
  Control->SetAlign(toolkit::TAlign::alClient);
  Form->SetBounds(0, 0, 320, 240);
  Form->Show();
  // A failed ASSERT here returns only from this helper, not from the calling test.
  ASSERT_TRUE(WaitUntil([&] { return SurfaceXid() != 0; })) << "the control's surface never got an X window";
}

void ControlTest::PlayFake(const std::string& fakeOptions) {
  Control->SetPlayerPath(kFake);
  Control->SetStartArguments(fakeOptions);
  Control->Play();
  // A fake told to exit may already have ended; the process object stays until the next Stop.
  ASSERT_NE(Control->PlayerProcess(), nullptr) << "the fake child was not started";
}

std::vector<std::string> ControlTest::Recorded() const { return SplitLines(ReadFile(RecordPath())); }

// Only the last line counts, so a line followed by later ones does not match; every retry rereads
// the whole file.
bool ControlTest::WaitForLastRecorded(const std::string& line) {
  return WaitUntil([&] {
    const std::vector<std::string> lines = Recorded();
    return !lines.empty() && lines.back() == line;
  });
}

void ControlTest::RecordEvents() {
  // Handlers compare against sender_, not Control, so their checks still hold after a test sets
  // Control to nullptr.
  sender_ = Control;
  Control->OnGrabImage = [this](toolkit::TObject* sender, std::string file) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("grab " + file);
  };
  Control->OnFeedback = [this](toolkit::TObject* sender, toolkit::TStringList& lines) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("feedback");
    FeedbackLists.push_back(lines.Items());
  };
  Control->OnError = [this](toolkit::TObject* sender, toolkit::TStringList& lines) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("error");
    ErrorLists.push_back(lines.Items());
  };
  Control->OnPlay = [this](toolkit::TObject* sender) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("play");
  };
  Control->OnPlaying = [this](toolkit::TObject* sender, float position) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("playing " + player::FormatFixed3(position));
    PlayingPositions.push_back(position);
  };
  Control->OnStop = [this](toolkit::TObject* sender) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("stop");
  };
}

void ControlTest::RecordStreamEvents() {
  sender_ = Control;
  Control->OnStreamsChange = [this](toolkit::TObject* sender) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("streams");
  };
  Control->OnSubtitleLoad = [this](toolkit::TObject* sender, const std::string& file, bool loaded) {
    EXPECT_EQ(sender, static_cast<toolkit::TObject*>(sender_));
    Events.push_back("load " + file + (loaded ? " yes" : " no"));
  };
}

void ControlTest::MarkTicks() {
  toolkit::TTimer* timer = Control->PollTimer();
  // The previous timer handler is captured by value and still called after the mark, so polling
  // goes on. Calling MarkTicks twice wraps it twice and logs two "tick" entries per tick.
  timer->OnTimer = [this, tick = timer->OnTimer](toolkit::TObject* sender) {
    Events.push_back("tick");
    tick(sender);
  };
}

// For Events {"play", "tick", "feedback", "tick"} this returns {{"feedback"}, {}}; "play" comes
// before any tick and is dropped.
std::vector<std::vector<std::string>> ControlTest::EventsByTick() const {
  std::vector<std::vector<std::string>> ticks;
  for (const std::string& event : Events) {
    if (event == "tick") {
      ticks.emplace_back();
    } else if (!ticks.empty()) {
      ticks.back().push_back(event);
    }
  }
  return ticks;
}

int ControlTest::CountEvents(const std::string& event) const {
  int count = 0;
  // Matches whole strings only, so "playing 1.000" is not counted for "playing".
  for (const std::string& e : Events) count += e == event ? 1 : 0;
  return count;
}

std::vector<std::string> ControlTest::DebugLines() const { return capture_->Lines(); }

}  // namespace controltest
