// The order the list of files plays in: the list's own, or shuffled (each file once, in a new random
// order that begins with the file playing), and whether it starts again after its last file. It works
// on positions in the list; the list itself is PlayQueue's. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <vector>

namespace app {

class PlayOrder {
 public:
  // A new random sequence for each window; a test gives its own seed to see a known one.
  PlayOrder();
  explicit PlayOrder(unsigned seed);

  bool Repeat() const { return repeat_; }
  void SetRepeat(bool on) { repeat_ = on; }
  bool Shuffle() const { return shuffle_; }
  // On, a new random order begins with `current`; off, the list's own order goes on from `current`.
  void SetShuffle(bool on, std::size_t current, std::size_t size);

  // The list was replaced: a new random order beginning with `current`.
  void Restart(std::size_t current, std::size_t size);
  // Entries were added at the end of a list of `before` entries, `size` now: they take random places
  // among those still to come.
  void Grown(std::size_t current, std::size_t before, std::size_t size);
  // `current` was chosen by the user: the order goes on from it.
  void Selected(std::size_t current, std::size_t size);

  // The position that plays after / before `current` in a list of `size` entries; nothing at the end /
  // beginning without repeat. After the last of a shuffled order, with repeat, comes a new random order
  // (which does not begin with the file just played).
  std::optional<std::size_t> Next(std::size_t current, std::size_t size);
  std::optional<std::size_t> Previous(std::size_t current, std::size_t size);
  // Whether Next / Previous would give a position.
  bool HasNext(std::size_t current, std::size_t size) const;
  bool HasPrevious(std::size_t current, std::size_t size) const;

 private:
  // The shuffled order matches the list: the same length, `current` where the order says it is. A list
  // changed in another way (entries removed or moved) is met with a new order beginning with `current`.
  bool InStep(std::size_t current, std::size_t size) const;
  void Follow(std::size_t current, std::size_t size);
  void ShuffleFrom(std::size_t first);

  bool repeat_ = false;
  bool shuffle_ = false;
  std::vector<std::size_t> order_;  // positions in the list, in the order they play while shuffled
  std::size_t at_ = 0;              // where the current entry is in order_
  std::mt19937 random_;
};

}  // namespace app
