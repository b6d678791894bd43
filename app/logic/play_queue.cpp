/*
 * Keeps the list of entries and the index of the current one, and leaves the choice of next and
 * previous to PlayOrder. Every change to the list is reported to the order (Restart, Grown,
 * Selected), so that a shuffled order keeps naming the right positions. A current_ equal to
 * entries_.size() means no entry is current. Each access checks this before indexing. Remove and
 * MoveBefore rebuild the whole vector and work out the new current index while they copy the
 * entries.
 */
#include "app/logic/play_queue.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace app {

void PlayQueue::Replace(std::vector<std::string> files) {
  entries_.clear();
  Append(std::move(files));
  current_ = 0;
  // The order is rebuilt after current_ is reset to 0, because the Grown call inside Append still
  // saw the old index.
  order_.Restart(current_, entries_.size());
}

void PlayQueue::Append(std::vector<std::string> files) {
  const std::size_t before = entries_.size();
  entries_.reserve(entries_.size() + files.size());
  for (std::string& file : files) entries_.push_back({std::move(file), std::nullopt});
  // current_ is left as it was. If it equalled the old size (none current), it now names the first
  // added entry. For example, with 3 entries and current_ 3, appending 2 makes entry 3 current.
  order_.Grown(current_, before, entries_.size());
}

std::optional<std::string> PlayQueue::Select(std::size_t index) {
  if (index >= entries_.size()) return std::nullopt;
  current_ = index;
  order_.Selected(current_, entries_.size());
  return entries_[current_].File;
}

std::optional<std::string> PlayQueue::Current() const {
  if (current_ >= entries_.size()) return std::nullopt;
  return entries_[current_].File;
}

std::optional<std::string> PlayQueue::Next() {
  const std::optional<std::size_t> next = order_.Next(current_, entries_.size());
  // At the end without repeat, current_ stays where it was.
  if (!next) return std::nullopt;
  current_ = *next;
  return entries_[current_].File;
}

std::optional<std::string> PlayQueue::Previous() {
  if (entries_.empty()) return std::nullopt;
  // None current: the last entry is the one before.
  if (current_ >= entries_.size()) {
    current_ = entries_.size() - 1;
    // Tells the order about the jump, so that a shuffle goes on from this entry.
    order_.Selected(current_, entries_.size());
    return entries_[current_].File;
  }
  const std::optional<std::size_t> previous = order_.Previous(current_, entries_.size());
  if (!previous) return std::nullopt;
  current_ = *previous;
  return entries_[current_].File;
}

std::vector<std::string> PlayQueue::Files() const {
  std::vector<std::string> files;
  files.reserve(entries_.size());
  for (const PlayQueueEntry& entry : entries_) files.push_back(entry.File);
  return files;
}

std::vector<bool> PlayQueue::Marked(const std::vector<std::size_t>& indices) const {
  std::vector<bool> marked(entries_.size(), false);
  for (const std::size_t index : indices)
    if (index < marked.size()) marked[index] = true;
  return marked;
}

bool PlayQueue::Remove(const std::vector<std::size_t>& indices) {
  const std::vector<bool> removed = Marked(indices);
  // Checked against the size first, because a current_ meaning "none" has no slot in `removed`.
  const bool current_removed = current_ < entries_.size() && removed[current_];
  std::vector<PlayQueueEntry> kept;
  kept.reserve(entries_.size());
  std::optional<std::size_t> new_current;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    // The entry current from here on: the old one, or the first kept after it.
    if (!new_current && index >= current_ && !removed[index]) new_current = kept.size();
    if (!removed[index]) kept.push_back(std::move(entries_[index]));
  }
  entries_ = std::move(kept);
  // When no kept entry stood at or after the old current, nothing is current. For example, with
  // [a,b,c,d], current 1 and {1,2} removed, d is the first kept entry at or after index 1, so it
  // becomes current at index 1.
  current_ = new_current.value_or(entries_.size());
  order_.Restart(current_, entries_.size());
  return current_removed;
}

std::size_t PlayQueue::MoveBefore(const std::vector<std::size_t>& indices, std::size_t before) {
  const std::vector<bool> moving = Marked(indices);
  std::vector<std::size_t> staying, moved;  // old indices
  for (std::size_t index = 0; index < entries_.size(); ++index) (moving[index] ? moved : staying).push_back(index);
  // The moved entries go in after the staying ones that were before `before`.
  const auto at = static_cast<std::size_t>(std::lower_bound(staying.begin(), staying.end(), before) - staying.begin());
  std::vector<std::size_t> order(staying.begin(), staying.begin() + static_cast<std::ptrdiff_t>(at));
  order.insert(order.end(), moved.begin(), moved.end());
  order.insert(order.end(), staying.begin() + static_cast<std::ptrdiff_t>(at), staying.end());
  std::vector<PlayQueueEntry> reordered;
  reordered.reserve(entries_.size());
  // Stays at the size (none current) when current_ matched no old index.
  std::size_t new_current = entries_.size();
  for (std::size_t position = 0; position < order.size(); ++position) {
    if (order[position] == current_) new_current = position;
    reordered.push_back(std::move(entries_[order[position]]));
  }
  entries_ = std::move(reordered);
  current_ = new_current;
  order_.Restart(current_, entries_.size());
  return at;
}

void PlayQueue::SetCurrentLength(float seconds) {
  // The negated test also turns away NaN, which fails every comparison.
  if (current_ >= entries_.size() || !(seconds > 0.0f)) return;
  entries_[current_].Length = seconds;
}

}  // namespace app
