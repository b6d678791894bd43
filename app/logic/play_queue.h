// The files to play one after another: those of the command line, of a drop, of the list window, or
// the one chosen in the open dialog. It keeps the list, the length of each entry once a player told
// it, and which entry is current; starting players is the window's business. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/play_order.h"

namespace app {

struct PlayQueueEntry {
  std::string File;
  // Seconds, once a player of the file said how long it is.
  std::optional<float> Length;
};

class PlayQueue {
 public:
  // Replaces the whole list; the first entry becomes current (none for an empty list).
  void Replace(std::vector<std::string> files);
  // Adds entries at the end; the current entry stays (the first added becomes current in an empty
  // list, or when none was current).
  void Append(std::vector<std::string> files);
  // Makes the entry at `index` current and returns it; nothing, and no change, past the end.
  std::optional<std::string> Select(std::size_t index);
  // The current entry, if any.
  std::optional<std::string> Current() const;
  // Moves to the next / previous entry in the order in effect and returns it; at the end / beginning
  // (without repeat) stays and returns nothing. With none current (its entry was removed), the
  // previous one in the list's own order is the last.
  std::optional<std::string> Next();
  std::optional<std::string> Previous();
  bool HasNext() const { return order_.HasNext(current_, entries_.size()); }
  bool HasPrevious() const { return order_.HasPrevious(current_, entries_.size()); }

  // Repeat and shuffle.
  PlayOrder& Order() { return order_; }
  const PlayOrder& Order() const { return order_; }
  void SetShuffle(bool on) { order_.SetShuffle(on, current_, entries_.size()); }
  // Every entry's file, in the list's own order (a copy: for saving and keeping the list).
  std::vector<std::string> Files() const;

  // Removes the entries at `indices` (in any order; repeats and indices past the end count for
  // nothing). Returns whether the current entry was among them: then the first remaining entry that
  // followed it becomes current, or none when none followed. Otherwise the current entry stays. A
  // shuffled order starts afresh from the current entry.
  bool Remove(const std::vector<std::size_t>& indices);
  // Moves the entries at `indices`, in the order they are in the list, so that they sit together just
  // before the entry at `before` (Size() for the end; an entry that moves is passed over to the first
  // one after it that stays). Returns the index the first of them has then. The current entry stays
  // current wherever it goes. A shuffled order starts afresh from the current entry.
  std::size_t MoveBefore(const std::vector<std::size_t>& indices, std::size_t before);
  // Empties the list; none is current.
  void Clear() { Replace({}); }
  // Notes the length of the current entry, as its player told it; nothing for a length that is not
  // positive, or with none current.
  void SetCurrentLength(float seconds);

  std::size_t Size() const { return entries_.size(); }
  // The current entry's index; Size() when none is current.
  std::size_t CurrentIndex() const { return current_; }
  // The entry at `index`, which must be below Size().
  const PlayQueueEntry& Entry(std::size_t index) const { return entries_[index]; }

 private:
  // Whether each entry is named in `indices`.
  std::vector<bool> Marked(const std::vector<std::size_t>& indices) const;

  std::vector<PlayQueueEntry> entries_;
  std::size_t current_ = 0;
  PlayOrder order_;
};

}  // namespace app
