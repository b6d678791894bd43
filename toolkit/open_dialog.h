// The file-open and file-save dialogs. Filter is "name|patterns|name|patterns", patterns separated by
// ";".
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/component.h"

typedef struct _GtkWidget GtkWidget;

namespace toolkit {

struct FileFilter {
  std::string Name;
  std::vector<std::string> Patterns;
};

// Splits a filter text into its entries.
std::vector<FileFilter> ParseFilter(const std::string& filter);

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner);

  std::string Filter;
  int FilterIndex = 1;  // counted from 1
  std::string FileName;
  std::string Title;

  // What the user may choose: one file, or several at once.
  enum class TChoice { OneFile, SeveralFiles };
  // The files chosen by the last Execute that returned true, in the order the dialog gives them.
  std::vector<std::string> FileNames;

  // Shows the dialog modally; true when the user chose a file (then in FileName, every file chosen in
  // FileNames, and the entry it was chosen through in FilterIndex). "Open" with no file chosen leaves
  // the dialog open.
  bool Execute(TChoice choice = TChoice::OneFile);

  // Called with the dialog while it is shown (tests drive it through this).
  std::function<void(GtkWidget* dialog)> OnShow;
};

class TSaveDialog : public TComponent {
 public:
  explicit TSaveDialog(TComponent* owner);

  std::string Filter;
  // The name proposed (its folder opened, its name typed in), then the name chosen.
  std::string FileName;
  std::string Title;

  // Shows the dialog modally; true when the user chose a name (then in FileName). Choosing a file that
  // exists asks first whether to replace it.
  bool Execute();

  // Called with the dialog while it is shown (tests drive it through this).
  std::function<void(GtkWidget* dialog)> OnShow;
};

}  // namespace toolkit
