#include "toolkit/list_window.h"

#include <utility>

#include "toolkit/shown_text.h"
#include "toolkit/signal_connect.h"
#include "toolkit/window_over.h"

namespace toolkit {

namespace {

enum Column : gint { kFirstColumn, kSecondColumn, kWeightColumn, kColumnCount };

void AppendLine(GtkListStore* store, const std::string& first, const std::string& second, int weight) {
  GtkTreeIter line;
  gtk_list_store_append(store, &line);
  gtk_list_store_set(store, &line, kFirstColumn, ShownText(first).c_str(), kSecondColumn, ShownText(second).c_str(),
                     kWeightColumn, weight, -1);
}

void AddColumn(GtkWidget* view, const std::string& heading, Column column) {
  GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
  GtkTreeViewColumn* shown = gtk_tree_view_column_new_with_attributes(ShownText(heading).c_str(), renderer, "text",
                                                                      column, "weight", kWeightColumn, nullptr);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view), shown);
}

}  // namespace

TListWindow::TListWindow(std::string title, std::string firstHeading, std::string secondHeading, int width, int height)
    : title_(std::move(title)),
      first_heading_(std::move(firstHeading)),
      second_heading_(std::move(secondHeading)),
      width_(width),
      height_(height) {}

TListWindow::~TListWindow() { Close(); }

void TListWindow::Open(GtkWidget* parent, const std::vector<TListSection>& sections) {
  if (window_) {
    gtk_window_present(GTK_WINDOW(window_));
    return;
  }
  GtkListStore* store = gtk_list_store_new(kColumnCount, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_INT);
  for (const TListSection& section : sections) {
    AppendLine(store, section.Title, "", PANGO_WEIGHT_BOLD);
    for (const TListEntry& entry : section.Entries) AppendLine(store, entry.First, entry.Second, PANGO_WEIGHT_NORMAL);
  }
  window_ = NewWindowOver(parent, title_, width_, height_);
  view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The view holds the store from here on.
  g_object_unref(store);
  AddColumn(view_, first_heading_, kFirstColumn);
  AddColumn(view_, second_heading_, kSecondColumn);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(scrolled), view_);
  gtk_container_add(GTK_CONTAINER(window_), scrolled);
  // The close button destroys the window (GTK's default); the handler forgets it.
  ConnectSignal<&TListWindow::Destroyed>(window_, "destroy", this);
  ConnectSignal<&TListWindow::KeyPressed>(window_, "key-press-event", this);
  gtk_widget_show_all(window_);
}

void TListWindow::Destroyed(GtkWidget* /*window*/) {
  window_ = nullptr;
  view_ = nullptr;
}

// Connected before the window's own handler, which hands keys to the list.
bool TListWindow::KeyPressed(GtkWidget* /*window*/, GdkEventKey* event) {
  if (!IsCloseKey(event->keyval, event->state)) return false;
  Close();
  return true;
}

void TListWindow::Close() {
  if (!window_) return;
  GtkWidget* window = window_;
  g_signal_handlers_disconnect_by_data(window, this);
  window_ = nullptr;
  view_ = nullptr;
  gtk_widget_destroy(window);
}

}  // namespace toolkit
