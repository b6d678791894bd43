// The files to play one after another: those of the command line, of a drop, or the one chosen in
// the open dialog. It only keeps the list and which entry is current; starting players is the
// window's business. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/play_order.h"

namespace app {

class PlayQueue {
 public:
  // Replaces the whole list; the first entry becomes current (none for an empty list).
  void Replace(std::vector<std::string> files);
  // Adds entries at the end; the current entry stays (the first added becomes current in an empty list).
  void Append(std::vector<std::string> files);
  // Makes the entry at `index` current and returns it; nothing, and no change, past the end.
  std::optional<std::string> Select(std::size_t index);
  // The current entry, if any.
  std::optional<std::string> Current() const;
  // Moves to the next / previous entry in the order in effect and returns it; at the end / beginning
  // (without repeat) stays and returns nothing.
  std::optional<std::string> Next();
  std::optional<std::string> Previous();
  bool HasNext() const { return order_.HasNext(current_, files_.size()); }
  bool HasPrevious() const { return order_.HasPrevious(current_, files_.size()); }

  // Repeat and shuffle.
  PlayOrder& Order() { return order_; }
  const PlayOrder& Order() const { return order_; }
  void SetShuffle(bool on) { order_.SetShuffle(on, current_, files_.size()); }
  // Every entry, in the list's own order.
  const std::vector<std::string>& Files() const { return files_; }

  std::size_t Size() const { return files_.size(); }
  std::size_t CurrentIndex() const { return current_; }

 private:
  std::vector<std::string> files_;
  std::size_t current_ = 0;
  PlayOrder order_;
};

}  // namespace app
