/*
 * Tries a list of installed locales until one writes a comma as its decimal point. If none does,
 * it compiles one with localedef and points LOCPATH at it. The destructor puts back the earlier
 * locale, and LOCPATH if Compile changed it.
 */
#include "tests/support/comma_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>

namespace testsupport {

CommaLocale::CommaLocale() {
  // Saved so that a rejected candidate and the destructor can return to it; it stays "C" when the
  // query gives null.
  if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "de_DE"}) {
    if (Use(name)) return;
  }
  if (Compile()) Use("comma");
}

CommaLocale::~CommaLocale() {
  std::setlocale(LC_ALL, previous_.c_str());
  if (locpathSet_) {
    if (oldLocpath_) {
      setenv("LOCPATH", oldLocpath_->c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
  }
}

bool CommaLocale::Use(const char* name) {
  if (std::setlocale(LC_ALL, name) == nullptr) return false;
  const std::lconv* conventions = std::localeconv();
  active_ = conventions != nullptr && std::string(conventions->decimal_point) == ",";
  // A locale that exists but writes a full stop is undone at once, so the next candidate starts
  // from the earlier locale.
  if (!active_) std::setlocale(LC_ALL, previous_.c_str());
  return active_;
}

// Compiles the German locale, which writes a decimal comma, from the system's locale sources.
bool CommaLocale::Compile() {
  if (access("/usr/bin/localedef", X_OK) != 0) return false;
  compiled_.emplace();
  const std::string command = "/usr/bin/localedef -i de_DE -f UTF-8 '" + compiled_->File("comma") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  if (const char* old = std::getenv("LOCPATH")) oldLocpath_ = old;
  setenv("LOCPATH", compiled_->Path().c_str(), 1);
  locpathSet_ = true;
  return true;
}

}  // namespace testsupport
