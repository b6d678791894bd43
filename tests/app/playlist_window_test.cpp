// The list window on a real display: its rows, the row of the current file, and what double-clicks,
// Return, Delete, drags and its buttons do to the list and to what plays, against a fake player that
// records every start.
#include "app/window/playlist_window.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/window/everyday_controls.h"
#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace {

using fakes::FakePlayer;
using testsupport::WaitUntil;
using windowinput::Press;
using windowinput::PressIn;
using Files = std::vector<std::string>;

// A file of 125.5 s whose playback starts at once and lasts until "quit".
const Files kLongPlayback = {"--print", "ID_LENGTH=125.50", "--print", "Starting playback..."};
// A file that starts and ends by itself at once.
const Files kEndingPlayback = {"--print", "ID_LENGTH=1.00", "--print", "Starting playback...", "--exit", "0"};

// The texts of a column of the list, row by row.
Files ColumnTexts(GtkWidget* list, gint column) {
  Files texts;
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
  GtkTreeIter row;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
    gchar* text = nullptr;
    gtk_tree_model_get(model, &row, column, &text, -1);
    texts.emplace_back(text ? text : "");
    g_free(text);
  }
  return texts;
}

// The rows in bold.
std::vector<int> BoldRows(GtkWidget* list) {
  std::vector<int> bold;
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
  GtkTreeIter row;
  int index = 0;
  for (gboolean more = gtk_tree_model_get_iter_first(model, &row); more;
       more = gtk_tree_model_iter_next(model, &row), ++index) {
    gint weight = 0;
    gtk_tree_model_get(model, &row, app::kPlaylistWeight, &weight, -1);
    if (weight == PANGO_WEIGHT_BOLD) bold.push_back(index);
  }
  return bold;
}

GdkRectangle RowArea(GtkWidget* list, int row) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  GdkRectangle area;
  gtk_tree_view_get_background_area(GTK_TREE_VIEW(list), path, nullptr, &area);
  gtk_tree_path_free(path);
  return area;
}

// A double-click of the first button in the middle of a row, as the X server reports it to the list's
// window of rows.
void DoubleClickRow(GtkWidget* list, int row) {
  const GdkRectangle area = RowArea(list, row);
  GdkWindow* rows = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(list));
  for (GdkEventType type :
       {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(rows));
    event->button.time = GDK_CURRENT_TIME;
    event->button.button = 1;
    event->button.x = area.x + 20;
    event->button.y = area.y + area.height / 2.0;
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

void SelectRows(GtkWidget* list, const std::vector<int>& rows) {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list));
  gtk_tree_selection_unselect_all(selection);
  for (int row : rows) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_path_free(path);
  }
}

// The selected rows dragged onto the upper part of row `onto` (dropped before it), through the list's
// drag signals as GTK emits them: the source hands its data over, the destination receives it.
void DragSelectedOnto(GtkWidget* list, int onto) {
  GtkSelectionData data{};
  data.selection = gdk_atom_intern_static_string("XdndSelection");
  data.target = gdk_atom_intern(app::kListRowsTarget, FALSE);
  data.length = -1;
  g_signal_emit_by_name(list, "drag-data-get", nullptr, &data, 0u, 0u);
  ASSERT_GE(data.length, 0) << "the list handed nothing over";
  const GdkRectangle area = RowArea(list, onto);
  gint x = 0, y = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(list), area.x + 20, area.y + area.height / 8, &x, &y);
  g_signal_emit_by_name(list, "drag-data-received", nullptr, x, y, &data, 0u, 0u);
  g_free(data.data);
}

// Files dropped onto the list from another program (a file manager's URI list), as the list's
// drag signal hands them over.
void DropUris(GtkWidget* list, const std::string& uris) {
  GtkSelectionData data{};
  data.selection = gdk_atom_intern_static_string("XdndSelection");
  data.target = gdk_atom_intern_static_string("text/uri-list");
  data.type = data.target;
  data.format = 8;
  data.data = reinterpret_cast<guchar*>(const_cast<char*>(uris.data()));
  data.length = static_cast<gint>(uris.size());
  g_signal_emit_by_name(list, "drag-data-received", nullptr, 10, 10, &data, 1u, 0u);
}

// Answers the open dialog once every file of `Folder` is selected in it (as Ctrl+A does there), or only
// `File` when one is named, or cancels it after a generous while. The chooser selects only what it has
// read of the folder.
struct ChosenFolder {
  std::string Folder;
  std::size_t Count = 0;
  std::string File;
  GtkWidget* Dialog = nullptr;
  int Looks = 0;
  bool Accepted = false;

  static gboolean Step(gpointer data) {
    auto* self = static_cast<ChosenFolder*>(data);
    auto* chooser = GTK_FILE_CHOOSER(self->Dialog);
    if (self->File.empty())
      gtk_file_chooser_select_all(chooser);
    else
      gtk_file_chooser_select_filename(chooser, self->File.c_str());
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    const bool ready = g_slist_length(names) == self->Count;
    g_slist_free_full(names, g_free);
    if (!ready && ++self->Looks <= 1000) return G_SOURCE_CONTINUE;
    self->Accepted = ready;
    gtk_dialog_response(GTK_DIALOG(self->Dialog), ready ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
  }
};

class PlaylistWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }
  void TearDown() override {
    EXPECT_TRUE(window_->Errors.empty()) << window_->Errors.front();
    window_.reset();
  }

  app::PlaybackCoordinator& Playback() { return form_->Playback(); }
  app::PlaylistWindow& List() { return form_->Everyday().Playlist(); }
  GtkWidget* Rows() { return List().ListView(); }

  // Plays `files` with the fake, once its start is noted (the starts are noted in the order they
  // come only when each waits for the one before).
  void Play(const FakePlayer& fake, Files files) {
    player_->SetPlayerPath(fake.Path());
    const std::size_t starts = fake.Starts().size();
    Playback().PlayFiles(std::move(files));
    ASSERT_TRUE(player_->IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() > starts; }));
  }
  // Opens the list window with its key, over the main window.
  void OpenList() {
    Press(*form_, GDK_F9);
    ASSERT_TRUE(List().IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(List().Window()); }));
  }
  Files QueueFiles() {
    Files files;
    for (std::size_t index = 0; index < Playback().Queue().Size(); ++index)
      files.push_back(Playback().Queue().Entry(index).File);
    return files;
  }

  app::TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
};

TEST_F(PlaylistWindowTest, RowsShowTheListAndTheCurrentRowFollowsNPAndTheEnd) {
  FakePlayer fake(kLongPlayback);
  // The second name is not UTF-8: GLib shows the byte as U+FFFD; markup in a name stays text.
  Play(fake, {"/m/a.avi", "/m/caf\xE9.avi", "/m/x & <y>.avi"});
  OpenList();
  GtkWidget* window = List().Window();
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(window)), GTK_WINDOW(form_->Handle()));
  EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(window)));
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistNumber), (Files{"1", "2", "3"}));
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistName), (Files{"a.avi", "caf\uFFFD.avi", "x & <y>.avi"}));
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistTooltip),
            (Files{"/m/a.avi", "/m/caf\uFFFD.avi", "/m/x &amp; &lt;y&gt;.avi"}));
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{0});
  // The length comes once the player told it, for the file that played only.
  ASSERT_TRUE(WaitUntil([&] { return ColumnTexts(Rows(), app::kPlaylistLength)[0] == "00:02:05"; }));
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistLength), (Files{"00:02:05", "", ""}));

  // N and P in the main window move the bold row.
  Press(*form_, GDK_n);
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{1});
  Press(*form_, GDK_n);
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{2});
  Press(*form_, GDK_p);
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{1});

  // A list that plays on by itself: the bold row follows each end.
  FakePlayer ending(kEndingPlayback);
  Play(ending, {"/m/1.avi", "/m/2.avi", "/m/3.avi"});
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistName), (Files{"1.avi", "2.avi", "3.avi"}));
  ASSERT_TRUE(WaitUntil([&] { return ending.Starts().size() == 3 && !player_->IsRunning(); }));
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{2});

  // F9 in the list window closes it, as Escape does; the main window's menu item shows it open.
  PressIn(window, GDK_F9);
  EXPECT_FALSE(List().IsOpen());
  OpenList();
  EXPECT_TRUE(form_->Everyday().IsOn(app::KeyAction::PlayList));
  PressIn(List().Window(), GDK_Escape);
  EXPECT_FALSE(List().IsOpen());
  EXPECT_FALSE(form_->Everyday().IsOn(app::KeyAction::PlayList));
}

TEST_F(PlaylistWindowTest, DoubleClickAndReturnPlayARow) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi", "/m/c.avi", "/m/d.avi"});
  OpenList();
  DoubleClickRow(Rows(), 2);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_EQ(fake.Starts().back(), "/m/c.avi");
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{2});

  GtkTreePath* path = gtk_tree_path_new_from_indices(1, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(Rows()), path, nullptr, FALSE);
  gtk_tree_path_free(path);
  // The list takes keys only in the window that has the keyboard.
  gtk_window_present(GTK_WINDOW(List().Window()));
  ASSERT_TRUE(WaitUntil([&] { return gtk_window_has_toplevel_focus(GTK_WINDOW(List().Window())); }));
  gtk_widget_grab_focus(Rows());
  PressIn(List().Window(), GDK_Return);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 3; }));
  EXPECT_EQ(fake.Starts().back(), "/m/b.avi");
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{1});
  // What follows is the list's next, as after N.
  Press(*form_, GDK_n);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 4; }));
  EXPECT_EQ(fake.Starts().back(), "/m/c.avi");
}

TEST_F(PlaylistWindowTest, DeleteRemovesTheSelectedRowsAndThePlayingOneMakesWayForTheNext) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi", "/m/c.avi", "/m/d.avi", "/m/e.avi"});
  Press(*form_, GDK_n);  // b plays
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  OpenList();

  struct Step {
    const char* what;
    std::vector<int> selected;
    Files left;
    std::optional<std::string> playing;  // what plays afterwards; nothing: no player runs
    std::size_t starts;                  // the starts so far
  };
  const std::vector<Step> steps = {
      {"one before the file playing", {0}, {"/m/b.avi", "/m/c.avi", "/m/d.avi", "/m/e.avi"}, "/m/b.avi", 2},
      {"the file playing and the next: the one after plays", {0, 1}, {"/m/d.avi", "/m/e.avi"}, "/m/d.avi", 3},
      {"one after", {1}, {"/m/d.avi"}, "/m/d.avi", 3},
      {"the last, playing: nothing follows", {0}, {}, std::nullopt, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    SelectRows(Rows(), step.selected);
    PressIn(List().Window(), GDK_Delete);
    EXPECT_EQ(QueueFiles(), step.left);
    EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistTooltip), step.left);
    ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == step.starts; }));
    EXPECT_EQ(player_->IsRunning(), step.playing.has_value());
    if (step.playing) {
      EXPECT_EQ(fake.Starts().back(), *step.playing);
      EXPECT_EQ(BoldRows(Rows()), std::vector<int>{0});
    }
  }
  EXPECT_TRUE(BoldRows(Rows()).empty());
  EXPECT_EQ(fake.Starts().size(), 3u);
}

TEST_F(PlaylistWindowTest, DraggedRowsMoveAndNFollowsTheNewOrder) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi", "/m/c.avi", "/m/d.avi"});
  OpenList();
  // The last row onto the second: a, d, b, c.
  SelectRows(Rows(), {3});
  DragSelectedOnto(Rows(), 1);
  const Files moved = {"/m/a.avi", "/m/d.avi", "/m/b.avi", "/m/c.avi"};
  EXPECT_EQ(QueueFiles(), moved);
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistTooltip), moved);
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistNumber), (Files{"1", "2", "3", "4"}));
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{0});
  Press(*form_, GDK_n);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_EQ(fake.Starts().back(), "/m/d.avi");

  // The file playing and another, together, below the last: b, c, a, d; the bold row goes with it.
  SelectRows(Rows(), {0, 1});
  DragSelectedOnto(Rows(), 3);
  EXPECT_EQ(QueueFiles(), (Files{"/m/b.avi", "/m/a.avi", "/m/d.avi", "/m/c.avi"}));
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{2});
  EXPECT_EQ(fake.Starts().size(), 2u);  // moving the file playing restarts nothing
  Press(*form_, GDK_n);
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 3; }));
  EXPECT_EQ(fake.Starts().back(), "/m/c.avi");
}

// Dropped onto the list window, files go at the end of the list, whatever plays goes on; a drop that
// names anything but local files is refused as a whole and changes nothing.
TEST_F(PlaylistWindowTest, FilesDroppedFromElsewhereGoAtTheEndOrAreRefusedWhole) {
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi", "/m/b.avi"});
  OpenList();
  DropUris(Rows(), "file:///m/c%20d.avi\r\nfile:///m/e.avi\r\n");
  EXPECT_EQ(QueueFiles(), (Files{"/m/a.avi", "/m/b.avi", "/m/c d.avi", "/m/e.avi"}));
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistTooltip), QueueFiles());
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{0});
  EXPECT_EQ(fake.Starts().size(), 1u) << "a drop onto the list starts nothing while a file plays";

  DropUris(Rows(), "file:///m/f.avi\r\nhttp://example.org/g.avi\r\n");
  ASSERT_EQ(window_->Errors.size(), 1u);
  window_->Errors.clear();
  EXPECT_EQ(QueueFiles().size(), 4u);
  EXPECT_TRUE(player_->IsRunning());
}

TEST_F(PlaylistWindowTest, AddAppendsSeveralFilesAndClearEmptiesTheList) {
  testsupport::TempDir folder;
  const Files added = {folder.File("one.avi"), folder.File("two.avi")};
  for (const std::string& file : added) std::ofstream(file) << "x";
  FakePlayer fake(kLongPlayback);
  Play(fake, {"/m/a.avi"});
  OpenList();

  testsupport::PlaybackWatch watch(Playback());
  ChosenFolder answer{folder.Path(), added.size(), ""};
  watch.DialogShown = [&answer](GtkWidget* dialog) {
    answer.Dialog = dialog;
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), answer.Folder.c_str());
    answer.Looks = 0;
    g_timeout_add(20, &ChosenFolder::Step, &answer);
  };
  gtk_button_clicked(GTK_BUTTON(List().AddButton()));
  ASSERT_TRUE(answer.Accepted) << "the dialog did not select both files";
  EXPECT_EQ(QueueFiles(), (Files{"/m/a.avi", added[0], added[1]}));
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistName), (Files{"a.avi", "one.avi", "two.avi"}));
  // Added while a file plays, they wait their turn.
  EXPECT_EQ(fake.Starts(), Files{"/m/a.avi"});
  EXPECT_EQ(BoldRows(Rows()), std::vector<int>{0});

  // "Ouvrir" still makes the list the one file chosen, and plays it.
  answer = ChosenFolder{folder.Path(), 1, added[1]};
  gtk_button_clicked(GTK_BUTTON(form_->BtOuvrir->Handle()));
  ASSERT_TRUE(answer.Accepted) << "the dialog did not select the file";
  EXPECT_EQ(QueueFiles(), Files{added[1]});
  EXPECT_EQ(ColumnTexts(Rows(), app::kPlaylistName), Files{"two.avi"});
  ASSERT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2; }));
  EXPECT_EQ(fake.Starts().back(), added[1]);

  gtk_button_clicked(GTK_BUTTON(List().ClearButton()));
  EXPECT_EQ(Playback().Queue().Size(), 0u);
  EXPECT_TRUE(ColumnTexts(Rows(), app::kPlaylistName).empty());
  EXPECT_FALSE(player_->IsRunning());
  Press(*form_, GDK_n);
  Press(*form_, GDK_p);
  EXPECT_EQ(fake.Starts().size(), 2u);
}

}  // namespace
