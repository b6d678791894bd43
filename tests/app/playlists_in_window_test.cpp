// Playlists in the main window against the fake player: given as files, dropped (Ctrl appends), bad
// ones said while the rest plays, the list saved through its dialog, kept across a restart (shown, not
// played), repeated and shuffled by the keys.
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>

#include "app/logic/playlist_files.h"
#include "app/window/everyday_controls.h"
#include "app/window/list_keeper.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/temp_dir.h"
#include "toolkit/open_dialog.h"
#include "toolkit/uri_drop.h"

// Last: Xlib's macros (None, Status) would change the names of the headers above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace {

using fakes::FakePlayer;
using testsupport::TempDir;
using testsupport::WaitUntil;
using windowinput::Press;

// A file that starts and ends by itself at once.
const std::vector<std::string> kEndingPlayback = {
    "--print", "ID_LENGTH=3.00", "--print", "Starting playback...", "--exit", "0"};
// A file that plays until "quit".
const std::vector<std::string> kLongPlayback = {"--print", "ID_LENGTH=125.50", "--print", "Starting playback..."};

void Write(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) << path;
}

// A drop with real selection data, as GTK hands it over once a file manager's drop arrived.
void Drop(app::TForm1& form, const std::string& uriList) {
  GtkSelectionData data{};
  data.selection = gdk_atom_intern_static_string("XdndSelection");
  data.target = gdk_atom_intern("text/uri-list", FALSE);
  gtk_selection_data_set(&data, data.target, 8, reinterpret_cast<const guchar*>(uriList.data()),
                         static_cast<gint>(uriList.size()));
  g_signal_emit_by_name(form.Handle(), "drag-data-received", nullptr, 10, 10, &data, 0u, GDK_CURRENT_TIME);
  g_free(data.data);
}

std::string Uri(const std::string& file) {
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  std::string text = uri;
  g_free(uri);
  return text;
}

class PlaylistsInWindowTest : public testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override {
    keeper_.reset();
    window_.reset();
  }

  // A window as the program starts it, with its list kept in the temporary folder.
  void Open() {
    keeper_.reset();
    window_.emplace();
    form_ = &window_->Form();
    keeper_.emplace(form_->Playback(), KeptFile());
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }
  void Close() {
    form_->Close();
    keeper_.reset();
    window_.reset();
  }
  std::string KeptFile() const { return dir_.File("state/vidmora/list.m3u8"); }
  std::string At(const std::string& name) const { return dir_.File(name); }
  app::PlaybackCoordinator& Playback() { return form_->Playback(); }
  std::vector<std::string> List() { return Playback().Queue().Files(); }
  void UsePlayer(const FakePlayer& fake) { form_->MPlayerControl1->SetPlayerPath(fake.Path()); }

  TempDir dir_;
  std::optional<testsupport::WindowUnderTest> window_;
  app::TForm1* form_ = nullptr;
  std::optional<app::ListKeeper> keeper_;
};

TEST_F(PlaylistsInWindowTest, PlaylistsGivenAsFilesAreReadInPlaceAndBadOnesSaidWhileTheRestPlays) {
  FakePlayer fake(kLongPlayback);
  UsePlayer(fake);
  Write(At("films.m3u"),
        "#EXTM3U\n#EXTINF:90,Premier, enfin\nun.avi\nhttp://example.org/web.avi\n"
        "file://" +
            At("deux.avi") + "\nself.m3u\n");
  Write(At("self.m3u"), "self.m3u\ntrois.avi\n");
  testsupport::StderrCapture errors;
  Playback().PlayFiles({At("films.m3u"), At("quatre.avi")});
  EXPECT_EQ(List(), (std::vector<std::string>{At("un.avi"), At("deux.avi"), At("trois.avi"), At("quatre.avi")}));
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 1; }));
  EXPECT_EQ(fake.Starts().front(), At("un.avi"));
  // Said once, above the picture, and kept there while the list plays.
  const std::string message =
      "La liste « self.m3u » se contient elle-même, directement ou par une autre : ignorée à cet endroit.\n"
      "1 entrée n'est pas un fichier local et a été ignorée : http://example.org/web.avi";
  // Past the start of playback, where a bar without failures goes.
  ASSERT_TRUE(WaitUntil([&] { return form_->Caption() != app::kProductCaption; }));
  EXPECT_TRUE(form_->FailureBar->Visible());
  EXPECT_EQ(form_->FailureBar->Text(), message);
  EXPECT_TRUE(window_->Errors.empty());
  EXPECT_NE(errors.Text().find("self.m3u"), std::string::npos);

  // Names that come to no file: said, and the list and the file playing stay.
  Write(At("binary.pls"), std::string("\0\1\2", 3));
  Playback().PlayFiles({At("binary.pls"), At("missing.m3u8")});
  EXPECT_EQ(form_->FailureBar->Text(),
            "« binary.pls » n'est pas une liste de lecture (ce n'est pas du texte).\n"
            "La liste « missing.m3u8 » n'a pas pu être lue : impossible de l'ouvrir (No such file or directory).");
  EXPECT_EQ(List().size(), 4u);
  EXPECT_TRUE(form_->MPlayerControl1->IsRunning());
  EXPECT_EQ(fake.Starts().size(), 1u);

  // Saved, with the title the playlist gave and the length MPlayer gave the file playing (125.5 s, over
  // the playlist's 90).
  form_->Everyday().SaveDialog().OnShow = [](GtkWidget* dialog) {
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), "gardée");
    // Answered once the dialog runs its own loop.
    g_idle_add(
        [](gpointer widget) {
          gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
          return G_SOURCE_REMOVE;
        },
        dialog);
  };
  form_->Everyday().SaveDialog().FileName = At(app::kSavedListName);
  Press(*form_, GDK_s, GDK_CONTROL_MASK);
  gchar* saved = nullptr;
  ASSERT_TRUE(g_file_get_contents(At("gardée.m3u8").c_str(), &saved, nullptr, nullptr));
  const std::string text = saved;
  g_free(saved);
  EXPECT_EQ(text, "#EXTM3U\n#EXTINF:126,Premier, enfin\n" + At("un.avi") + "\n" + At("deux.avi") + "\n" +
                      At("trois.avi") + "\n" + At("quatre.avi") + "\n");
}

TEST_F(PlaylistsInWindowTest, ADroppedPlaylistReplacesTheListAndWithCtrlGoesAtItsEnd) {
  FakePlayer fake(kLongPlayback);
  UsePlayer(fake);
  Playback().PlayFiles({At("a.avi")});
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 1; }));
  Write(At("list.pls"), "[playlist]\r\nFile1=b.avi\r\nFile2=c.avi\r\nNumberOfEntries=2\r\n");

  toolkit::TUriListDrop& drop = form_->Everyday().DropTarget();
  drop.Received(toolkit::TDropKind::UriList, Uri(At("list.pls")) + "\r\n", GDK_CONTROL_MASK);
  EXPECT_EQ(List(), (std::vector<std::string>{At("a.avi"), At("b.avi"), At("c.avi")}));
  EXPECT_EQ(form_->MPlayerControl1->Filename(), At("a.avi"));  // the file playing plays on
  EXPECT_EQ(fake.Starts().size(), 1u);

  drop.Received(toolkit::TDropKind::UriList, Uri(At("list.pls")) + "\r\n", 0);
  EXPECT_EQ(List(), (std::vector<std::string>{At("b.avi"), At("c.avi")}));
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_EQ(fake.Starts().back(), At("b.avi"));
  EXPECT_TRUE(window_->Errors.empty());
}

// The keyboard as the X server holds it while the drop lands decides, as the user's Ctrl does.
TEST_F(PlaylistsInWindowTest, CtrlHeldOnTheKeyboardAsFilesLandPutsThemAtTheEndOfTheList) {
  FakePlayer fake(kLongPlayback);
  UsePlayer(fake);
  Playback().PlayFiles({At("a.avi")});
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  XTestFakeKeyEvent(display, control, True, CurrentTime);
  XSync(display, False);
  Drop(*form_, Uri(At("b.avi")) + "\r\n");
  XTestFakeKeyEvent(display, control, False, CurrentTime);
  XSync(display, False);
  EXPECT_EQ(List(), (std::vector<std::string>{At("a.avi"), At("b.avi")}));
  EXPECT_EQ(form_->MPlayerControl1->Filename(), At("a.avi"));
  Drop(*form_, Uri(At("c.avi")) + "\r\n");
  EXPECT_EQ(List(), (std::vector<std::string>{At("c.avi")}));
  EXPECT_TRUE(window_->Errors.empty());
}

TEST_F(PlaylistsInWindowTest, TheListKeptAtCloseComesBackNotPlayingAndSpacePlaysWhereItWas) {
  {
    FakePlayer fake(kLongPlayback);
    UsePlayer(fake);
    Playback().PlayFiles({At("un.avi"), At("deux \xE9t\xE9.avi"), At("trois.avi")});
    Press(*form_, GDK_n);
    ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
    Close();
  }
  ASSERT_TRUE(g_file_test(KeptFile().c_str(), G_FILE_TEST_IS_REGULAR));

  Open();
  FakePlayer fake(kLongPlayback);
  UsePlayer(fake);
  keeper_->ShowKeptList();
  EXPECT_EQ(List(), (std::vector<std::string>{At("un.avi"), At("deux \xE9t\xE9.avi"), At("trois.avi")}));
  EXPECT_EQ(Playback().Queue().CurrentIndex(), 1u);
  testsupport::PumpEvents();
  EXPECT_FALSE(form_->MPlayerControl1->IsRunning());
  EXPECT_TRUE(fake.Starts().empty());
  EXPECT_EQ(form_->Caption(), app::kProductCaption);

  Press(*form_, GDK_space);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 1; }));
  EXPECT_EQ(fake.Starts().front(), At("deux \xE9t\xE9.avi"));
  Press(*form_, GDK_n);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_EQ(fake.Starts().back(), At("trois.avi"));

  // A window closed with an empty list leaves nothing kept.
  Playback().ShowList({}, 0);
  Close();
  EXPECT_FALSE(g_file_test(KeptFile().c_str(), G_FILE_TEST_EXISTS));
}

TEST_F(PlaylistsInWindowTest, WithNothingKeptTheWindowIsAsItWasAndClosingWritesNothing) {
  FakePlayer fake(kLongPlayback);
  UsePlayer(fake);
  testsupport::StderrCapture errors;
  keeper_->ShowKeptList();
  EXPECT_EQ(Playback().Queue().Size(), 0u);
  Press(*form_, GDK_space);
  testsupport::PumpEvents();
  EXPECT_FALSE(form_->MPlayerControl1->IsRunning());
  EXPECT_EQ(form_->MPlayerControl1->Filename(), "");
  EXPECT_EQ(form_->Caption(), app::kProductCaption);
  EXPECT_FALSE(form_->FailureBar->Visible());
  Close();
  EXPECT_EQ(errors.Text(), "");
  EXPECT_FALSE(g_file_test(dir_.File("state").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_TRUE(fake.Starts().empty());
}

TEST_F(PlaylistsInWindowTest, RepeatAndShuffleKeysSetTheOrderTheEndOfEachFileFollows) {
  FakePlayer fake(kEndingPlayback);
  UsePlayer(fake);
  Press(*form_, GDK_r, GDK_CONTROL_MASK);
  EXPECT_TRUE(form_->Everyday().IsOn(app::KeyAction::ToggleRepeat));
  // Each file ends by itself: with repeat the list goes round.
  Playback().PlayFiles({At("a.avi"), At("b.avi"), At("c.avi")});
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() >= 7; }));
  Press(*form_, GDK_r, GDK_CONTROL_MASK);
  // Off again: the list ends at its last file.
  ASSERT_TRUE(WaitUntil([&] { return !form_->MPlayerControl1->IsRunning() && fake.Starts().back() == At("c.avi"); }))
      << testing::PrintToString(fake.Starts());
  const std::vector<std::string> starts = fake.Starts();
  for (std::size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(starts[i], At(std::string(1, static_cast<char>('a' + i % 3)) + ".avi")) << i;

  // Shuffled: each file once, from the one playing.
  FakePlayer once(kEndingPlayback);
  UsePlayer(once);
  Playback().PlayFiles({At("1"), At("2"), At("3"), At("4"), At("5")});
  Press(*form_, GDK_h, GDK_CONTROL_MASK);
  EXPECT_TRUE(form_->Everyday().IsOn(app::KeyAction::ToggleShuffle));
  ASSERT_TRUE(WaitUntil([&] { return once.Starts().size() == 5 && !form_->MPlayerControl1->IsRunning(); }));
  testsupport::PumpEvents();
  const std::vector<std::string> played = once.Starts();
  EXPECT_EQ(played.size(), 5u);
  EXPECT_EQ(played.front(), At("1"));
  EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 5u);
}

}  // namespace
