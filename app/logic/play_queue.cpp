#include "app/logic/play_queue.h"

#include <iterator>
#include <utility>

namespace app {

void PlayQueue::Replace(std::vector<std::string> files) {
  files_ = std::move(files);
  current_ = 0;
  order_.Restart(current_, files_.size());
}

void PlayQueue::Append(std::vector<std::string> files) {
  const std::size_t before = files_.size();
  files_.insert(files_.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  order_.Grown(current_, before, files_.size());
}

std::optional<std::string> PlayQueue::Select(std::size_t index) {
  if (index >= files_.size()) return std::nullopt;
  current_ = index;
  order_.Selected(current_, files_.size());
  return files_[current_];
}

std::optional<std::string> PlayQueue::Current() const {
  if (current_ >= files_.size()) return std::nullopt;
  return files_[current_];
}

std::optional<std::string> PlayQueue::Next() {
  const std::optional<std::size_t> next = order_.Next(current_, files_.size());
  if (!next) return std::nullopt;
  current_ = *next;
  return files_[current_];
}

std::optional<std::string> PlayQueue::Previous() {
  const std::optional<std::size_t> previous = order_.Previous(current_, files_.size());
  if (!previous) return std::nullopt;
  current_ = *previous;
  return files_[current_];
}

}  // namespace app
