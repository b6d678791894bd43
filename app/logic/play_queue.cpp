#include "app/logic/play_queue.h"

#include <iterator>
#include <utility>

namespace app {

void PlayQueue::Replace(std::vector<std::string> files) {
  files_ = std::move(files);
  current_ = 0;
}

void PlayQueue::Append(std::vector<std::string> files) {
  files_.insert(files_.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
}

std::optional<std::string> PlayQueue::Select(std::size_t index) {
  if (index >= files_.size()) return std::nullopt;
  current_ = index;
  return files_[current_];
}

std::optional<std::string> PlayQueue::Current() const {
  if (current_ >= files_.size()) return std::nullopt;
  return files_[current_];
}

std::optional<std::string> PlayQueue::Next() {
  if (current_ + 1 >= files_.size()) return std::nullopt;
  return files_[++current_];
}

std::optional<std::string> PlayQueue::Previous() {
  if (current_ == 0 || files_.empty()) return std::nullopt;
  return files_[--current_];
}

}  // namespace app
