#include "toolkit/open_dialog.h"

#include <gtk/gtk.h>

namespace toolkit {

namespace {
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
}  // namespace

std::vector<FileFilter> ParseFilter(const std::string& filter) {
  std::vector<FileFilter> filters;
  if (filter.empty()) return filters;
  const std::vector<std::string> fields = SplitOn(filter, '|');
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    FileFilter f;
    f.Name = fields[i];
    for (auto& pattern : SplitOn(fields[i + 1], ';'))
      if (!pattern.empty()) f.Patterns.push_back(pattern);
    filters.push_back(std::move(f));
  }
  return filters;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(Title.empty() ? "Open File" : Title.c_str(), nullptr,
                                                  GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_CANCEL,
                                                  GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  const std::vector<FileFilter> filters = ParseFilter(Filter);
  int index = 1;
  for (const FileFilter& f : filters) {
    GtkFileFilter* gf = gtk_file_filter_new();
    gtk_file_filter_set_name(gf, f.Name.c_str());
    for (const std::string& pattern : f.Patterns) gtk_file_filter_add_pattern(gf, pattern.c_str());
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), gf);
    if (index == FilterIndex) gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(dialog), gf);
    ++index;
  }
  if (!FileName.empty()) gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), FileName.c_str());
  if (OnShow) OnShow(dialog);
  const bool accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
  if (accepted) {
    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      FileName = name;
      g_free(name);
    }
  }
  gtk_widget_destroy(dialog);
  return accepted;
}

}  // namespace toolkit
