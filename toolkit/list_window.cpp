/*
 * Builds and shows a two-column list in a window of its own. Open fills a fresh GtkListStore with
 * one bold line per section title, whose second text is empty, and a normal-weight line for each
 * of that section's entries. It then puts a tree view over the store, adds the two headed columns
 * and hands the view to window_ to show over the parent. The headings are kept so the columns can
 * be built again at each opening, and Close and the destructor both just close window_.
 */
#include "toolkit/list_window.h"

#include <utility>

#include "toolkit/shown_text.h"

namespace toolkit {

namespace {

// The store is made with kColumnCount columns typed string, string, int, so these indices must
// keep that order.
enum Column : gint { kFirstColumn, kSecondColumn, kWeightColumn, kColumnCount };

void AppendLine(GtkListStore* store, const std::string& first, const std::string& second, int weight) {
  GtkTreeIter line;
  gtk_list_store_append(store, &line);
  // The trailing -1 ends GTK's list of column/value pairs.
  gtk_list_store_set(store, &line, kFirstColumn, ShownText(first).c_str(), kSecondColumn, ShownText(second).c_str(),
                     kWeightColumn, weight, -1);
}

void AddColumn(GtkWidget* view, const std::string& heading, Column column) {
  GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
  // Both columns take their font weight from kWeightColumn, so a title line is bold across the
  // whole row.
  GtkTreeViewColumn* shown = gtk_tree_view_column_new_with_attributes(ShownText(heading).c_str(), renderer, "text",
                                                                      column, "weight", kWeightColumn, nullptr);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view), shown);
}

}  // namespace

TListWindow::TListWindow(std::string title, std::string firstHeading, std::string secondHeading, int width, int height)
    : window_(std::move(title), width, height),
      first_heading_(std::move(firstHeading)),
      second_heading_(std::move(secondHeading)) {}

TListWindow::~TListWindow() { Close(); }

void TListWindow::Open(GtkWidget* parent, const std::vector<TListSection>& sections) {
  // When the window is open already it is only raised; the old store and view stay as they are.
  if (window_.Raise()) return;
  // A new store is built at each opening, since the view from the last opening went with its
  // window.
  GtkListStore* store = gtk_list_store_new(kColumnCount, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_INT);
  for (const TListSection& section : sections) {
    AppendLine(store, section.Title, "", PANGO_WEIGHT_BOLD);
    for (const TListEntry& entry : section.Entries) AppendLine(store, entry.First, entry.Second, PANGO_WEIGHT_NORMAL);
  }
  view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The view holds the store from here on.
  g_object_unref(store);
  AddColumn(view_, first_heading_, kFirstColumn);
  AddColumn(view_, second_heading_, kSecondColumn);
  window_.Open(parent, view_);
}

void TListWindow::Close() { window_.Close(); }

}  // namespace toolkit
