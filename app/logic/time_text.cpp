#include "app/logic/time_text.h"

#include <cmath>
#include <cstddef>
#include <optional>

namespace app {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// Writes `value` (not negative) with at least `width` digits, zero-padded. Done by hand so that
// no locale can touch the digits.
void AppendPadded(std::string& out, std::int32_t value, int width) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = count; i < width; ++i) out.push_back('0');
  while (count > 0) out.push_back(digits[--count]);
}

// Walks a time-of-day text. Blanks between the parts are skipped; inside a number a blank ends it,
// so "1 2" leaves a second digit group where a separator or the end is expected and is refused.
// Space and tab count as blanks. Only ASCII digits make numbers: signs, other scripts' digits and
// any other character are refused where they stand.
class TimeScanner {
 public:
  explicit TimeScanner(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

  bool Take(char separator) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == separator) {
      ++pos_;
      return true;
    }
    return false;
  }

  // A run of digits with any number of leading zeros and at most `max_digits` digits after them.
  // The cap keeps "100" out as hours even before the range check and keeps the value small.
  std::optional<int> Number(int max_digits) {
    SkipBlanks();
    if (pos_ == text_.size() || !IsDigit(text_[pos_])) return std::nullopt;
    while (pos_ < text_.size() && text_[pos_] == '0') ++pos_;
    int value = 0;
    int significant = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      if (++significant > max_digits) return std::nullopt;
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return value;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

[[noreturn]] void ThrowNotATime(std::string_view text) {
  throw EConvertError("\"" + std::string(text) + "\" is not a valid time");
}

}  // namespace

std::string FormatWholeTime(double seconds) {
  constexpr double kMostSeconds = 1e6 * 3600.0;
  const auto whole = seconds >= 0.0 && seconds < kMostSeconds ? static_cast<std::int32_t>(seconds) : 0;
  std::string out;
  AppendPadded(out, whole / 3600, 2);
  out.push_back(':');
  AppendPadded(out, whole / 60 % 60, 2);
  out.push_back(':');
  AppendPadded(out, whole % 60, 2);
  return out;
}

std::string FormatTime(float seconds) {
  if (!std::isfinite(seconds)) return "00:00:00,000";
  // The day fraction is deliberately a 32-bit float quotient: that is where the shown
  // milliseconds of long times come from (36000.1 shows ,102), so it must not be computed wider.
  const float day_fraction = seconds / 86400.0f;
  const double milliseconds = static_cast<double>(day_fraction) * kMillisecondsPerDay;
  const double rounded = std::trunc(milliseconds < 0.0 ? milliseconds - 0.5 : milliseconds + 0.5);
  // fmod is exact, and a double this large is already whole, so this is the integer rule
  // |rounded| mod 86400000 for every finite float without any out-of-range conversion.
  auto of_day = static_cast<std::int32_t>(std::fmod(std::fabs(rounded), kMillisecondsPerDay));

  const std::int32_t hours = of_day / 3600000;
  of_day %= 3600000;
  const std::int32_t minutes = of_day / 60000;
  of_day %= 60000;
  const std::int32_t secs = of_day / 1000;
  const std::int32_t millis = of_day % 1000;

  std::string out;
  out.reserve(12);
  AppendPadded(out, hours, 2);
  out.push_back(':');
  AppendPadded(out, minutes, 2);
  out.push_back(':');
  AppendPadded(out, secs, 2);
  out.push_back(',');
  AppendPadded(out, millis, 3);
  return out;
}

std::int32_t WholeSeconds(float seconds) {
  // Converting a float outside the int32 range is undefined, so those ends are handled first.
  // 2^31 is exactly representable as a float; every float below it and at or above -2^31
  // truncates into range.
  if (std::isnan(seconds)) return 0;
  if (seconds >= 2147483648.0f) return INT32_MAX;
  if (seconds < -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(seconds);
}

// Accepted: "h", "h:m", "h:m:s" and "h:m:s.z", parts as the scanner reads them. Fields not written
// are 0, so a lone "5" is 05:00:00 and "1:2" is 01:02:00. The milliseconds are a count ("5" is
// 5 ms, not half a second) and may only follow a full h:m:s. Starting or ending with ":" or ".",
// an empty part ("1::2"), an empty or all-blank text, a comma, 12-hour markers and anything else
// not in that form are refused.
TimeOfDay ReadTimeOfDay(std::string_view text) {
  TimeScanner scan(text);
  TimeOfDay time;
  auto field = [&](int& into, int max_digits, int max_value) {
    const std::optional<int> value = scan.Number(max_digits);
    if (!value || *value > max_value) ThrowNotATime(text);
    into = *value;
  };

  field(time.Hours, 2, 23);
  if (scan.Take(':')) {
    field(time.Minutes, 2, 59);
    if (scan.Take(':')) {
      field(time.Seconds, 2, 59);
      if (scan.Take('.')) field(time.Milliseconds, 3, 999);
    }
  }
  if (!scan.AtEnd()) ThrowNotATime(text);
  return time;
}

std::uint32_t CaptionSeekSeconds(std::string_view caption) {
  std::string text(caption);
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  const TimeOfDay time = ReadTimeOfDay(text);
  return static_cast<std::uint32_t>(time.Hours) * 3600u + static_cast<std::uint32_t>(time.Minutes) * 60u +
         static_cast<std::uint32_t>(time.Seconds);
}

}  // namespace app
