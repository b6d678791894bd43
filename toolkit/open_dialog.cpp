/*
 * Runs GTK file-chooser dialogs for opening and saving. ParseFilter turns the filter text into
 * entries, and AddFilters gives the chooser one GtkFileFilter per entry, in order, so FilterIndex
 * n (counted from 1) means added[n - 1]. Each Execute builds a modal dialog, runs OnShow and then
 * loops on gtk_dialog_run until the user cancels or accepts a usable name. It copies the choice
 * into the public fields and destroys the dialog before returning.
 */
#include "toolkit/open_dialog.h"

#include <algorithm>
#include <utility>

#include <gtk/gtk.h>

namespace toolkit {

namespace {
// Empty parts are kept and a trailing separator yields a final empty part, so "a||b" gives {"a",
// "", "b"} and "" gives {""}.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// The pointers returned are used only for comparison while the dialog exists; the chooser holds
// the filters.
std::vector<GtkFileFilter*> AddFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  std::vector<GtkFileFilter*> added;
  for (const FileFilter& f : filters) {
    GtkFileFilter* gf = gtk_file_filter_new();
    gtk_file_filter_set_name(gf, f.Name.c_str());
    for (const std::string& pattern : f.Patterns) gtk_file_filter_add_pattern(gf, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, gf);
    added.push_back(gf);
  }
  return added;
}
}  // namespace

std::vector<FileFilter> ParseFilter(const std::string& filter) {
  std::vector<FileFilter> filters;
  if (filter.empty()) return filters;
  const std::vector<std::string> fields = SplitOn(filter, '|');
  // Fields are read in name/patterns pairs, and an odd last field is dropped.
  // "Audio|*.mp3;*.ogg|All|*" gives two entries, while "Audio|*.mp3|All" gives only Audio.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    FileFilter f;
    f.Name = fields[i];
    // Empty patterns, as from ";;" or a trailing ";", are skipped; an entry left with no patterns
    // is still added.
    for (auto& pattern : SplitOn(fields[i + 1], ';'))
      if (!pattern.empty()) f.Patterns.push_back(pattern);
    filters.push_back(std::move(f));
  }
  return filters;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute(TChoice choice) {
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(Title.empty() ? "Open File" : Title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
                                  GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
  // No parent window is given, so the dialog is modal but not transient for any window.
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, choice == TChoice::SeveralFiles ? TRUE : FALSE);
  if (!FileName.empty()) gtk_file_chooser_set_filename(chooser, FileName.c_str());
  // The entry is set after the name: the chooser drops its entry (a blank box, every file listed) when
  // the name given does not pass it, and the entry shown must be the one in effect.
  const std::vector<FileFilter> filters = ParseFilter(Filter);
  const std::vector<GtkFileFilter*> added = AddFilters(chooser, filters);
  // A FilterIndex out of range (0, negative, or 4 with three entries) leaves the chooser on its
  // own default entry.
  if (FilterIndex >= 1 && static_cast<std::size_t>(FilterIndex) <= added.size())
    gtk_file_chooser_set_filter(chooser, added[static_cast<std::size_t>(FilterIndex) - 1]);
  if (OnShow) OnShow(dialog);
  // "Open" with no file chosen (the empty "Recently Used" view, say) is no choice: the dialog stays.
  bool accepted = false;
  // Cancel or closing the dialog ends the loop with accepted false; an accept that yields no name
  // goes round again.
  while (!accepted && gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    std::vector<std::string> names;
    GSList* chosen_names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = chosen_names; item; item = item->next) {
      // Empty names are skipped, but every item is freed, kept or not.
      if (item->data && *static_cast<const gchar*>(item->data))
        names.emplace_back(static_cast<const gchar*>(item->data));
      g_free(item->data);
    }
    g_slist_free(chosen_names);
    if (names.empty()) continue;
    // FileName and FileNames change only on success, so a cancelled run leaves the last choice in
    // place.
    FileName = names.front();
    FileNames = std::move(names);
    accepted = true;
    // The entry the file was chosen through is the one the next opening shows.
    const auto chosen = std::find(added.begin(), added.end(), gtk_file_chooser_get_filter(chooser));
    // The second added filter gives 2; a filter not among those added leaves FilterIndex as it
    // was.
    if (chosen != added.end()) FilterIndex = static_cast<int>(chosen - added.begin()) + 1;
  }
  gtk_widget_destroy(dialog);
  return accepted;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

bool TSaveDialog::Execute() {
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(Title.empty() ? "Save File" : Title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE,
                                  GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_SAVE, GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  // The save dialog has no FilterIndex, so the chooser keeps its default entry.
  AddFilters(chooser, ParseFilter(Filter));
  if (!FileName.empty()) {
    // A name that does not exist yet cannot be selected: its folder opens and the name is typed in.
    gchar* folder = g_path_get_dirname(FileName.c_str());
    gchar* name = g_path_get_basename(FileName.c_str());
    // A relative name such as "notes/a.txt" keeps the chooser's current folder, and only "a.txt"
    // is typed in.
    if (g_path_is_absolute(FileName.c_str())) gtk_file_chooser_set_current_folder(chooser, folder);
    // The name is converted from the file-system encoding into displayable UTF-8 for the entry.
    gchar* shown = g_filename_display_name(name);
    gtk_file_chooser_set_current_name(chooser, shown);
    g_free(shown);
    g_free(name);
    g_free(folder);
  }
  if (OnShow) OnShow(dialog);
  bool accepted = false;
  while (!accepted && gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(chooser);
    // A null or empty name keeps the dialog running, as in the open dialog.
    if (name && *name) {
      FileName = name;
      accepted = true;
    }
    g_free(name);
  }
  gtk_widget_destroy(dialog);
  return accepted;
}

}  // namespace toolkit
