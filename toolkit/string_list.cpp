/*
 * Handles the TStringList operations that need a loop or a check: deletion with a bounds check, a
 * first-match search that folds only ASCII letters, and joining into text with a line feed after
 * each entry.
 */
#include "toolkit/string_list.h"

#include <stdexcept>

namespace toolkit {

namespace {
// Only A to Z are folded; other bytes, including those inside UTF-8 sequences, must match exactly,
// so "É" and "é" differ.
char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
  return true;
}
}  // namespace

void TStringList::Delete(std::size_t index) {
  if (index >= items_.size()) throw std::out_of_range("TStringList::Delete: index out of range");
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::ptrdiff_t TStringList::IndexOfIgnoreCase(std::string_view text) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (EqualIgnoreCase(items_[i], text)) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// An empty list gives an empty string; {"a", "b"} gives "a\nb\n".
std::string TStringList::Text() const {
  std::string text;
  for (const auto& line : items_) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace toolkit
