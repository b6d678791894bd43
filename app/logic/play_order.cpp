/*
 * Keeps the play order as positions in the list, which the queue passes in with its current index
 * and size on every call. In the list's own order nothing is stored and each answer is worked out
 * from `current`. Shuffled, order_ holds a permutation of the positions and at_ is where the
 * current entry sits in it. Every changing call first runs Follow, which rebuilds the order from
 * `current` when it no longer fits the list. HasNext and HasPrevious are const: they tell what
 * Next and Previous would do without rebuilding.
 */
#include "app/logic/play_order.h"

#include <algorithm>
#include <numeric>

namespace app {

PlayOrder::PlayOrder() : PlayOrder(std::random_device{}()) {}

PlayOrder::PlayOrder(unsigned seed) : random_(seed) {}

void PlayOrder::SetShuffle(bool on, std::size_t current, std::size_t size) {
  shuffle_ = on;
  if (on) Restart(current, size);
}

void PlayOrder::ShuffleFrom(std::size_t first) {
  std::shuffle(order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(), random_);
}

void PlayOrder::Restart(std::size_t current, std::size_t size) {
  // In the list's own order nothing is kept: a list of any length costs nothing until shuffled.
  if (!shuffle_) return order_.clear();
  order_.resize(size);
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  at_ = 0;
  if (size == 0) return;
  // Puts the current entry first, clamped to the last position. For size 4 and current 4 (none
  // current), order_[0] swaps with order_[3].
  std::swap(order_[0], order_[std::min(current, size - 1)]);
  // Only the positions after the first are shuffled, so the current entry stays at the front.
  ShuffleFrom(1);
}

void PlayOrder::Grown(std::size_t current, std::size_t before, std::size_t size) {
  if (!shuffle_) return;
  // A list that was empty, or that did not grow, gets a fresh order instead of an append.
  if (before == 0 || before >= size) return Restart(current, size);
  // Checks the order against the old length, since the new positions are not in order_ yet.
  Follow(current, before);
  for (std::size_t added = before; added < size; ++added) order_.push_back(added);
  // Only the part after at_ is shuffled, so entries already played keep their places. For order
  // [2,0,1] with at_ 1, growing to 5 gives [2,0,1,3,4], and then [1,3,4] is shuffled.
  ShuffleFrom(at_ + 1);
}

void PlayOrder::Selected(std::size_t current, std::size_t size) {
  if (!shuffle_) return;
  Follow(current, size);
  const auto found = std::find(order_.begin(), order_.end(), current);
  // Moves at_ onto the chosen entry, so the entries before it in order_ count as played.
  if (found != order_.end()) at_ = static_cast<std::size_t>(found - order_.begin());
}

bool PlayOrder::InStep(std::size_t current, std::size_t size) const {
  return order_.size() == size && at_ < size && order_[at_] == current;
}

void PlayOrder::Follow(std::size_t current, std::size_t size) {
  if (!InStep(current, size)) Restart(current, size);
}

std::optional<std::size_t> PlayOrder::Next(std::size_t current, std::size_t size) {
  if (size == 0) return std::nullopt;
  if (!shuffle_) {
    if (current + 1 < size) return current + 1;
    return repeat_ ? std::optional<std::size_t>(0) : std::nullopt;
  }
  Follow(current, size);
  if (at_ + 1 < size) return order_[++at_];
  if (!repeat_) return std::nullopt;
  // A new round in a new order; the file just played does not come again at once.
  at_ = 0;
  ShuffleFrom(0);
  // Swaps the first entry with a random one among positions 1 to size-1. For size 3, random_() % 2
  // picks index 1 or 2. A one-entry list simply repeats.
  if (size > 1 && order_[0] == current) std::swap(order_[0], order_[1 + random_() % (size - 1)]);
  return order_[0];
}

std::optional<std::size_t> PlayOrder::Previous(std::size_t current, std::size_t size) {
  if (size == 0) return std::nullopt;
  if (!shuffle_) {
    if (current > 0 && current < size) return current - 1;
    return repeat_ ? std::optional<std::size_t>(size - 1) : std::nullopt;
  }
  Follow(current, size);
  if (at_ > 0) return order_[--at_];
  if (!repeat_) return std::nullopt;
  // Wraps to the end of the same order: going backwards never reshuffles.
  at_ = size - 1;
  return order_[at_];
}

bool PlayOrder::HasNext(std::size_t current, std::size_t size) const {
  if (size == 0) return false;
  if (repeat_) return true;
  if (!shuffle_) return current + 1 < size;
  // An order that no longer matches the list starts again with `current`, the others to come.
  if (!InStep(current, size)) return size > 1;
  return at_ + 1 < size;
}

bool PlayOrder::HasPrevious(std::size_t current, std::size_t size) const {
  if (size == 0) return false;
  if (repeat_) return true;
  if (!shuffle_) return current > 0;
  // A mismatched order would restart with `current` at position 0, which leaves no previous entry.
  return InStep(current, size) && at_ > 0;
}

}  // namespace app
