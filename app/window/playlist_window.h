// The list window: the files of the list, one row each (its number, its name, its length once a player
// told it), in a window of its own beside the main one, not modal (F9 or the menu on the picture shows
// and hides it). The row of the current file is in bold and follows N, P and the move to the next
// file. A double-click or Return plays a row, Delete removes the selected rows, rows are dragged to
// another place, and two buttons add files (the open dialog, several files at once) and empty the
// list. Every change goes through the playback coordinator, which alone starts files; the rows are
// made anew when the list changes and touched one by one as the current file or a length changes,
// never at the player's polls. The GTK window exists only while shown, so a closed window costs
// nothing.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/window/playback_observer.h"
#include "app/window/window_view.h"

namespace app {

class PlaybackCoordinator;

inline constexpr const char* kPlaylistWindowTitle = "Liste de lecture";
inline constexpr const char* kAddFilesCaption = "Ajouter des fichiers…";
inline constexpr const char* kClearListCaption = "Vider la liste";
// What a row carries while it is dragged to another place in the list.
inline constexpr const char* kListRowsTarget = "application/x-vidmora-list-rows";

// The columns of the list's store.
enum PlaylistColumn : gint {
  kPlaylistNumber,   // from 1, as text
  kPlaylistName,     // the file's name as GLib displays it
  kPlaylistLength,   // "hh:nn:ss" once known, empty before
  kPlaylistTooltip,  // the full path, as markup
  kPlaylistWeight,   // bold for the current file
  kPlaylistColumnCount
};

class PlaylistWindow final : public PlaybackObserver {
 public:
  PlaylistWindow(const WindowView& view, PlaybackCoordinator& playback);
  ~PlaylistWindow();
  PlaylistWindow(const PlaylistWindow&) = delete;
  PlaylistWindow& operator=(const PlaylistWindow&) = delete;

  // Shows the window beside the main one, or closes it when it is open.
  void Toggle();
  void Open();
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // The open dialog, several files selectable; those chosen go at the end of the list.
  void AddFiles();

  GtkWidget* Window() const { return window_; }
  GtkWidget* ListView() const { return list_; }
  GtkWidget* AddButton() const { return add_button_; }
  GtkWidget* ClearButton() const { return clear_button_; }

 private:
  void RunStarting(const std::string& file) override;
  void ListChanged() override;
  void EntryLengthKnown(std::size_t index) override;

  // Makes every row anew from the list.
  void Fill();
  void SetLength(GtkTreeIter* row, std::size_t index);
  // Puts the bold on the current file's row, off the one that had it.
  void MarkCurrent();
  void SetWeight(std::size_t index, int weight);
  std::vector<std::size_t> SelectedRows() const;
  void SelectRows(std::size_t first, std::size_t count);

  void Destroyed(GtkWidget* window);
  bool KeyPressed(GtkWidget* window, GdkEventKey* event);
  void RowActivated(GtkTreeView* list, GtkTreePath* path, GtkTreeViewColumn* column);
  void DragDataGet(GtkWidget* list, GdkDragContext* context, GtkSelectionData* data, guint info, guint time);
  void DragDataReceived(GtkWidget* list, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info,
                        guint time);

  WindowView view_;
  PlaybackCoordinator& playback_;
  PlaybackSubscription subscription_;
  GtkWidget* window_ = nullptr;        // a top-level window: GTK holds it until it is destroyed
  GtkWidget* list_ = nullptr;          // owned by window_
  GtkListStore* store_ = nullptr;      // owned by list_
  GtkWidget* add_button_ = nullptr;    // owned by window_
  GtkWidget* clear_button_ = nullptr;  // owned by window_
  // The row in bold, if any.
  std::optional<std::size_t> marked_;
};

}  // namespace app
