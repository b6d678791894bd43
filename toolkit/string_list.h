// An ordered list of strings, as event handlers receive MPlayer's lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class TStringList {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> lines) : items_(std::move(lines)) {}

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const std::string& operator[](std::size_t index) const { return items_.at(index); }
  void Add(std::string line) { items_.push_back(std::move(line)); }
  void Clear() { items_.clear(); }
  void Delete(std::size_t index);
  // Replaces the whole content.
  void Assign(std::vector<std::string> lines) { items_ = std::move(lines); }
  // Index of the first entry equal to `text` without regard to ASCII letter case, or -1.
  std::ptrdiff_t IndexOfIgnoreCase(std::string_view text) const;
  // The entries joined, each followed by a line feed.
  std::string Text() const;

  std::vector<std::string>& Items() { return items_; }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace toolkit
