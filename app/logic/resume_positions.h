// Where each of the last files played was left, newest first, and the rule of when a file starts
// there again. Stored as a GLib key file with one group per file; nothing here touches GTK.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::size_t kMaxRememberedFiles = 200;
// A file is resumed only when it was left past its first 5 s and before its last 10 s.
inline constexpr double kResumeAfterStart = 5.0;
inline constexpr double kResumeBeforeEnd = 10.0;

struct LeftPosition {
  std::string File;  // full path, in the file system's encoding
  double Seconds = 0.0;
  bool operator==(const LeftPosition&) const = default;
};

// Whether a file left at `position` of `length` seconds is worth starting there again.
bool WorthResuming(double position, double length);

class ResumePositions {
 public:
  // Where `file` was left, if it is remembered.
  std::optional<double> Find(const std::string& file) const;
  // Puts `file` first with its position, dropping the oldest beyond the limit.
  void Remember(const std::string& file, double seconds);
  // Returns whether the file was remembered.
  bool Forget(const std::string& file);

  const std::vector<LeftPosition>& Entries() const { return entries_; }

 private:
  std::vector<LeftPosition> entries_;
};

struct PositionsReading {
  ResumePositions Positions;
  std::vector<std::string> Problems;
};

// Reads the key file text; bad entries are dropped and named, good ones kept in their order.
PositionsReading ReadPositions(std::string_view keyFileText);
std::string PositionsText(const ResumePositions& positions);

}  // namespace app
