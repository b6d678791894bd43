// A locale whose decimal mark is a comma, for tests that show numbers keep their full stop whatever
// the user's locale. Needs no GTK.
#pragma once

#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace testsupport {

// Switches the whole process to a locale whose decimal mark is a comma, and back on destruction.
// The machine may have no such locale generated; then one is compiled into a temporary folder with
// localedef (glibc reads LOCPATH at every setlocale). Active() says whether it worked.
class CommaLocale {
 public:
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Active() const { return active_; }

 private:
  bool Use(const char* name);
  bool Compile();

  std::string previous_ = "C";
  std::optional<TempDir> compiled_;
  std::optional<std::string> oldLocpath_;
  bool locpathSet_ = false;
  bool active_ = false;
};

}  // namespace testsupport
