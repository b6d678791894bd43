/*
 * Keeps a list of where files were left, newest first, and turns it into and out of GLib key file
 * text. ResumePositions holds one vector: Remember moves a file to the front and trims the list to
 * kMaxRememberedFiles, Find scans it from the front, and Forget removes a file. ReadPositions
 * reads the groups in file order and drops each unreadable, implausible or duplicate entry. It
 * then replays the good ones oldest first through Remember, so the front stays the newest.
 * PositionsText writes the groups numbered from 1 in Entries order.
 */
#include "app/logic/resume_positions.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "app/logic/glib_memory.h"
#include "app/logic/key_file_text.h"

namespace app {

namespace {
// A day: longer than any file a person leaves half-watched, and it keeps huge numbers out.
constexpr double kMaxSeconds = 24.0 * 3600.0;

// Rejects NaN, infinities, zero, negatives and anything past a day, so a position of 0 is never
// taken as a place to resume.
bool Plausible(double seconds) { return std::isfinite(seconds) && seconds > 0.0 && seconds <= kMaxSeconds; }
}  // namespace

// For a length of 100 s the position must lie strictly between 5 and 90: 95 gives false. A length
// of 15 s or less leaves no position at all, and a NaN or infinite length always gives false.
bool WorthResuming(double position, double length) {
  return Plausible(position) && position > kResumeAfterStart && std::isfinite(length) &&
         position < length - kResumeBeforeEnd;
}

std::optional<double> ResumePositions::Find(const std::string& file) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const LeftPosition& e) { return e.File == file; });
  if (it == entries_.end()) return std::nullopt;
  return it->Seconds;
}

// Forgetting first keeps each file at most once. At the limit, the insert makes 201 entries and
// the resize drops the last one, which is the oldest.
void ResumePositions::Remember(const std::string& file, double seconds) {
  Forget(file);
  entries_.insert(entries_.begin(), LeftPosition{file, seconds});
  if (entries_.size() > kMaxRememberedFiles) entries_.resize(kMaxRememberedFiles);
}

// Removes every entry for the file, not just the first one.
bool ResumePositions::Forget(const std::string& file) {
  return std::erase_if(entries_, [&](const LeftPosition& e) { return e.File == file; }) > 0;
}

PositionsReading ReadPositions(std::string_view keyFileText) {
  PositionsReading reading;
  // Empty text means no file yet, which is not a problem: the result has no positions and no
  // problems.
  if (keyFileText.empty()) return reading;
  const GKeyFilePtr file = ParseKeyFileText(keyFileText, reading.Problems);
  if (!file) return reading;
  gsize count = 0;
  const GStrvPtr groups(g_key_file_get_groups(file.get(), &count));
  std::vector<LeftPosition> good;
  std::size_t bad = 0;
  for (gsize i = 0; i < count; ++i) {
    // With 250 groups, the 50 left once 200 are kept are added to `bad` without being read.
    if (good.size() == kMaxRememberedFiles) {
      // The list is full: the rest are surplus, not worth parsing one by one.
      bad += count - i;
      break;
    }
    GCharsPtr uri(g_key_file_get_string(file.get(), groups.get()[i], "File", nullptr));
    // A missing File key, or a URI that g_filename_from_uri cannot decode, leaves `name` null and
    // the entry counts as bad.
    GCharsPtr name(uri ? g_filename_from_uri(uri.get(), nullptr, nullptr) : nullptr);
    GError* number_error = nullptr;
    const double seconds = g_key_file_get_double(file.get(), groups.get()[i], "Position", &number_error);
    GErrorPtr number_error_owned(number_error);
    // Only the first group for a file is kept, since groups are read in file order and the file
    // lists the newest first.
    const bool duplicate =
        name && std::any_of(good.begin(), good.end(), [&](const LeftPosition& e) { return e.File == name.get(); });
    if (!name || number_error || !Plausible(seconds) || duplicate) {
      ++bad;
      continue;
    }
    good.push_back(LeftPosition{name.get(), seconds});
  }
  if (bad) reading.Problems.push_back(std::to_string(bad) + " bad or surplus entries dropped");
  // Oldest first, so that each Remember puts the next newer one in front.
  for (auto it = good.rbegin(); it != good.rend(); ++it) reading.Positions.Remember(it->File, it->Seconds);
  return reading;
}

std::string PositionsText(const ResumePositions& positions) {
  GKeyFilePtr file(g_key_file_new());
  int number = 1;
  for (const LeftPosition& entry : positions.Entries()) {
    // As a URI: key file values are UTF-8, file names need not be.
    GCharsPtr uri(g_filename_to_uri(entry.File.c_str(), nullptr, nullptr));
    // A skipped name takes no number, so the group names stay consecutive.
    if (!uri) continue;
    const std::string group = std::to_string(number++);
    g_key_file_set_string(file.get(), group.c_str(), "File", uri.get());
    g_key_file_set_double(file.get(), group.c_str(), "Position", entry.Seconds);
  }
  return KeyFileText(file.get());
}

}  // namespace app
