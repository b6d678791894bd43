#include "toolkit/toolkit_options.h"

#include <gtk/gtk.h>

namespace toolkit {

std::vector<std::string> TakeToolkitOptions(int argc, char** argv) {
  // gtk_parse_args leaves unknown words, "--help" among them, for the program.
  gtk_parse_args(&argc, &argv);
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace toolkit
