#include "app/window/playlist_window.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "app/logic/dropped_files.h"
#include "app/logic/glib_memory.h"
#include "app/logic/key_bindings.h"
#include "app/logic/time_text.h"
#include "app/window/playback_coordinator.h"
#include "toolkit/component.h"
#include "toolkit/signal_connect.h"
#include "toolkit/window_over.h"

namespace app {

namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 420;
// Between the main window's frame and this one's.
constexpr int kGap = 8;
// What a drop onto the list carries: rows of this list, or files from another program.
constexpr guint kRowsInfo = 0;
constexpr guint kUriListInfo = 1;

void AddColumn(GtkWidget* list, const char* heading, PlaylistColumn column, bool expand) {
  GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
  if (expand) g_object_set(renderer, "ellipsize", PANGO_ELLIPSIZE_MIDDLE, nullptr);
  GtkTreeViewColumn* shown =
      gtk_tree_view_column_new_with_attributes(heading, renderer, "text", column, "weight", kPlaylistWeight, nullptr);
  gtk_tree_view_column_set_expand(shown, expand ? TRUE : FALSE);
  gtk_tree_view_append_column(GTK_TREE_VIEW(list), shown);
}

// Beside the main window, on its right when the screen has room there, else on its left.
void PlaceBeside(GtkWidget* window, GtkWidget* parent) {
  if (!parent || !parent->window) return;
  GdkRectangle frame;
  gdk_window_get_frame_extents(parent->window, &frame);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_NONE);
  const int screen_width = gdk_screen_get_width(gtk_widget_get_screen(parent));
  int x = frame.x + frame.width + kGap;
  if (x + kWidth > screen_width) x = std::max(0, frame.x - kWidth - kGap);
  gtk_window_move(GTK_WINDOW(window), x, frame.y);
}

// The drag's rows as text: their indices, separated by blanks.
std::string RowsText(const std::vector<std::size_t>& rows) {
  std::string text;
  for (const std::size_t row : rows) text += (text.empty() ? "" : " ") + std::to_string(row);
  return text;
}

// Read with from_chars: a string stream would bring the C++ library's whole locale machinery into the
// program (some 0.8 MiB of code, resident as the program runs).
std::vector<std::size_t> RowsOfText(const std::string& text) {
  std::vector<std::size_t> rows;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    if (*at == ' ') {
      ++at;
      continue;
    }
    std::size_t row = 0;
    const auto [next, error] = std::from_chars(at, end, row);
    if (error != std::errc()) break;
    rows.push_back(row);
    at = next;
  }
  return rows;
}

}  // namespace

PlaylistWindow::PlaylistWindow(const WindowView& view, PlaybackCoordinator& playback)
    : view_(view), playback_(playback), subscription_(playback.Watch(*this)) {}

PlaylistWindow::~PlaylistWindow() { Close(); }

void PlaylistWindow::Toggle() {
  if (IsOpen())
    Close();
  else
    Open();
}

void PlaylistWindow::Open() {
  if (window_) {
    gtk_window_present(GTK_WINDOW(window_));
    return;
  }
  window_ = toolkit::NewWindowOver(view_.Form.Handle(), kPlaylistWindowTitle, kWidth, kHeight);
  PlaceBeside(window_, view_.Form.Handle());

  store_ =
      gtk_list_store_new(kPlaylistColumnCount, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_INT);
  list_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store_));
  // The list holds the store from here on.
  g_object_unref(store_);
  AddColumn(list_, "N°", kPlaylistNumber, false);
  AddColumn(list_, "Fichier", kPlaylistName, true);
  AddColumn(list_, "Durée", kPlaylistLength, false);
  gtk_tree_view_set_tooltip_column(GTK_TREE_VIEW(list_), kPlaylistTooltip);
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(list_)), GTK_SELECTION_MULTIPLE);
  // Rows move within this list only: what a drag carries is the rows' places, which the coordinator
  // moves in the list, and the rows follow the list. Files dropped from elsewhere (a file manager's
  // URI list) go at the end of the list.
  std::string rows_name = kListRowsTarget;
  std::string uris_name = "text/uri-list";
  const GtkTargetEntry targets[] = {{rows_name.data(), GTK_TARGET_SAME_WIDGET, kRowsInfo},
                                    {uris_name.data(), GTK_TARGET_OTHER_APP, kUriListInfo}};
  gtk_tree_view_enable_model_drag_source(GTK_TREE_VIEW(list_), GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_MOVE);
  gtk_tree_view_enable_model_drag_dest(GTK_TREE_VIEW(list_), targets, 2,
                                       static_cast<GdkDragAction>(GDK_ACTION_MOVE | GDK_ACTION_COPY));

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), list_);
  add_button_ = gtk_button_new_with_label(kAddFilesCaption);
  clear_button_ = gtk_button_new_with_label(kClearListCaption);
  GtkWidget* buttons = gtk_hbutton_box_new();
  gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_START);
  gtk_box_set_spacing(GTK_BOX(buttons), 6);
  gtk_container_add(GTK_CONTAINER(buttons), add_button_);
  gtk_container_add(GTK_CONTAINER(buttons), clear_button_);
  GtkWidget* column = gtk_vbox_new(FALSE, 6);
  gtk_container_set_border_width(GTK_CONTAINER(column), 6);
  gtk_box_pack_start(GTK_BOX(column), scrolled, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), buttons, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window_), column);

  // The close button destroys the window (GTK's default); the handler forgets it.
  toolkit::ConnectSignal<&PlaylistWindow::Destroyed>(window_, "destroy", this);
  toolkit::ConnectSignal<&PlaylistWindow::KeyPressed>(window_, "key-press-event", this);
  toolkit::ConnectSignal<&PlaylistWindow::RowActivated>(list_, "row-activated", this);
  toolkit::ConnectSignal<&PlaylistWindow::DragDataGet>(list_, "drag-data-get", this);
  toolkit::ConnectSignal<&PlaylistWindow::DragDataReceived>(list_, "drag-data-received", this);
  toolkit::ConnectSignal(add_button_, "clicked", [this](GtkButton*) { AddFiles(); });
  toolkit::ConnectSignal(clear_button_, "clicked", [this](GtkButton*) { playback_.ClearList(); });
  Fill();
  gtk_widget_show_all(window_);
}

void PlaylistWindow::Destroyed(GtkWidget* /*window*/) {
  window_ = nullptr;
  list_ = nullptr;
  store_ = nullptr;
  add_button_ = nullptr;
  clear_button_ = nullptr;
  marked_.reset();
}

void PlaylistWindow::Close() {
  if (!window_) return;
  GtkWidget* window = window_;
  g_signal_handlers_disconnect_by_data(window, this);
  Destroyed(window);
  gtk_widget_destroy(window);
}

void PlaylistWindow::AddFiles() {
  toolkit::TOpenDialog& dialog = view_.OpenDialog1;
  if (!dialog.Execute(toolkit::TOpenDialog::TChoice::SeveralFiles)) return;
  playback_.Enqueue(dialog.FileNames);
}

// ---- The rows ----

void PlaylistWindow::Fill() {
  if (!store_) return;
  const PlayQueue& queue = playback_.Queue();
  // Detached while it is filled, the list lays out its rows once rather than at each row added.
  GtkTreeModel* model = GTK_TREE_MODEL(g_object_ref(store_));
  gtk_tree_view_set_model(GTK_TREE_VIEW(list_), nullptr);
  gtk_list_store_clear(store_);
  for (std::size_t index = 0; index < queue.Size(); ++index) {
    const std::string& file = queue.Entry(index).File;
    const std::string name = TakeGlibString(g_filename_display_basename(file.c_str()));
    const GCharsPtr path(g_filename_display_name(file.c_str()));
    const GCharsPtr tooltip(g_markup_escape_text(path.get(), -1));
    GtkTreeIter row;
    gtk_list_store_insert_with_values(store_, &row, -1, kPlaylistNumber, std::to_string(index + 1).c_str(),
                                      kPlaylistName, name.c_str(), kPlaylistTooltip, tooltip.get(), kPlaylistWeight,
                                      PANGO_WEIGHT_NORMAL, -1);
    SetLength(&row, index);
  }
  gtk_tree_view_set_model(GTK_TREE_VIEW(list_), model);
  g_object_unref(model);
  marked_.reset();
  MarkCurrent();
}

void PlaylistWindow::SetLength(GtkTreeIter* row, std::size_t index) {
  const std::optional<float> length = playback_.Queue().Entry(index).Length;
  gtk_list_store_set(store_, row, kPlaylistLength, length ? FormatWholeTime(*length).c_str() : "", -1);
}

void PlaylistWindow::SetWeight(std::size_t index, int weight) {
  GtkTreeIter row;
  if (!gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_), &row, nullptr, static_cast<gint>(index))) return;
  gtk_list_store_set(store_, &row, kPlaylistWeight, weight, -1);
}

void PlaylistWindow::MarkCurrent() {
  if (!store_) return;
  const std::size_t current = playback_.Queue().CurrentIndex();
  if (marked_ == current) return;
  if (marked_) SetWeight(*marked_, PANGO_WEIGHT_NORMAL);
  marked_.reset();
  if (current >= playback_.Queue().Size()) return;
  SetWeight(current, PANGO_WEIGHT_BOLD);
  marked_ = current;
}

void PlaylistWindow::RunStarting(const std::string& /*file*/) { MarkCurrent(); }

void PlaylistWindow::ListChanged() { Fill(); }

void PlaylistWindow::EntryLengthKnown(std::size_t index) {
  GtkTreeIter row;
  if (!store_ || !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_), &row, nullptr, static_cast<gint>(index)))
    return;
  SetLength(&row, index);
}

std::vector<std::size_t> PlaylistWindow::SelectedRows() const {
  std::vector<std::size_t> rows;
  GList* paths = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(list_)), nullptr);
  for (GList* item = paths; item; item = item->next) {
    auto* path = static_cast<GtkTreePath*>(item->data);
    if (gtk_tree_path_get_depth(path) == 1)
      rows.push_back(static_cast<std::size_t>(gtk_tree_path_get_indices(path)[0]));
    gtk_tree_path_free(path);
  }
  g_list_free(paths);
  return rows;
}

void PlaylistWindow::SelectRows(std::size_t first, std::size_t count) {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list_));
  gtk_tree_selection_unselect_all(selection);
  if (count == 0) return;
  GtkTreePath* from = gtk_tree_path_new_from_indices(static_cast<gint>(first), -1);
  GtkTreePath* to = gtk_tree_path_new_from_indices(static_cast<gint>(first + count - 1), -1);
  // The cursor first: setting it selects its row alone.
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(list_), from, nullptr, FALSE);
  gtk_tree_selection_select_range(selection, from, to);
  gtk_tree_path_free(from);
  gtk_tree_path_free(to);
}

// ---- What the user does ----

// Connected before the window's own handler, which hands keys to the list.
bool PlaylistWindow::KeyPressed(GtkWidget* /*window*/, GdkEventKey* event) {
  // The key that opened the window closes it too.
  const std::optional<KeyAction> action = FindKeyAction(event->keyval, event->state);
  if (toolkit::IsCloseKey(event->keyval, event->state) || action == KeyAction::PlayList) {
    Close();
    return true;
  }
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if ((event->keyval == GDK_Delete || event->keyval == GDK_KP_Delete) && modifiers == 0) {
    const std::vector<std::size_t> rows = SelectedRows();
    if (rows.empty()) return false;
    const std::size_t first = *std::min_element(rows.begin(), rows.end());
    playback_.RemoveEntries(rows);
    // The row that took the place of the first removed is the one selected, for the next Delete.
    if (store_ && first < playback_.Queue().Size()) SelectRows(first, 1);
    return true;
  }
  return false;
}

void PlaylistWindow::RowActivated(GtkTreeView* /*list*/, GtkTreePath* path, GtkTreeViewColumn* /*column*/) {
  if (gtk_tree_path_get_depth(path) != 1) return;
  playback_.PlayEntry(static_cast<std::size_t>(gtk_tree_path_get_indices(path)[0]));
}

// The list's own handler would hand over the row under the pointer as a row of its model: what goes is
// the selected rows' places instead, as text.
void PlaylistWindow::DragDataGet(GtkWidget* list, GdkDragContext* /*context*/, GtkSelectionData* data, guint /*info*/,
                                 guint /*time*/) {
  g_signal_stop_emission_by_name(list, "drag-data-get");
  const std::string text = RowsText(SelectedRows());
  gtk_selection_data_set(data, data->target, 8, reinterpret_cast<const guchar*>(text.data()),
                         static_cast<gint>(text.size()));
}

// The list's own handler would insert a copy of the row into the store and the drag would delete the
// original: the list moves instead, and the rows follow it.
void PlaylistWindow::DragDataReceived(GtkWidget* list, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                                      guint info, guint time) {
  g_signal_stop_emission_by_name(list, "drag-data-received");
  // The list's own handler would also take away the mark of where the rows would go.
  gtk_tree_view_set_drag_dest_row(GTK_TREE_VIEW(list), nullptr, GTK_TREE_VIEW_DROP_BEFORE);
  const bool readable = data && data->length >= 0 && data->data;
  if (info == kUriListInfo) {
    if (context) gtk_drag_finish(context, readable, FALSE, time);
    if (!readable) return;
    const DroppedFiles dropped =
        FilesOfUriList(std::string(reinterpret_cast<const char*>(data->data), static_cast<std::size_t>(data->length)));
    if (!dropped.Refusal.empty()) throw toolkit::Exception(dropped.Refusal);
    playback_.Enqueue(dropped.Files);
    return;
  }
  const std::vector<std::size_t> rows =
      readable
          ? RowsOfText(std::string(reinterpret_cast<const char*>(data->data), static_cast<std::size_t>(data->length)))
          : std::vector<std::size_t>{};
  if (!rows.empty()) {
    std::size_t before = playback_.Queue().Size();
    GtkTreePath* path = nullptr;
    GtkTreeViewDropPosition position = GTK_TREE_VIEW_DROP_BEFORE;
    if (gtk_tree_view_get_dest_row_at_pos(GTK_TREE_VIEW(list), x, y, &path, &position)) {
      const auto row = static_cast<std::size_t>(gtk_tree_path_get_indices(path)[0]);
      const bool above = position == GTK_TREE_VIEW_DROP_BEFORE || position == GTK_TREE_VIEW_DROP_INTO_OR_BEFORE;
      before = above ? row : row + 1;
      gtk_tree_path_free(path);
    }
    const std::size_t first = playback_.MoveEntries(rows, before);
    if (store_) SelectRows(first, std::min(rows.size(), playback_.Queue().Size() - first));
  }
  if (context) gtk_drag_finish(context, !rows.empty(), FALSE, time);
}

}  // namespace app
