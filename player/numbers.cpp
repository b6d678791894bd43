#include "player/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace player {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace

double ReadNumber(std::string_view text, double fallback) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // std::from_chars takes "-" but not "+", and would also take "inf", "nan" and other forms
  // MPlayer never writes; so the grammar is checked here and from_chars only converts.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t numberStart = i;
  const std::size_t integerEnd = SkipDigits(text, i);
  std::size_t digits = integerEnd - i;
  i = integerEnd;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionEnd = SkipDigits(text, i + 1);
    digits += fractionEnd - (i + 1);
    i = fractionEnd;
  }
  if (digits == 0) return fallback;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t exponentEnd = SkipDigits(text, e);
    if (exponentEnd == e) return fallback;
    i = exponentEnd;
  }
  if (i != text.size()) return fallback;

  double value = 0.0;
  const char* first = text.data() + numberStart;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || end != last) return fallback;
  return negative ? -value : value;
}

std::int32_t ReadWhole(std::string_view text) {
  std::size_t i = 0;
  if (!text.empty() && text[0] == '+') i = 1;
  // After a "+" only digits may follow; from_chars would otherwise accept "+-5".
  if (i == 1 && (text.size() == 1 || !IsDigit(text[1]))) return 0;
  std::int32_t value = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value, 10);
  if (ec != std::errc() || end != last) return 0;
  return value;
}

std::int32_t ReadVolume(std::string_view text) {
  const double rounded = std::trunc(ReadNumber(text, 100.0) + 0.5);
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (rounded <= kLowest) return std::numeric_limits<std::int32_t>::min();
  if (rounded >= kHighest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

std::string FormatFixed3(double value) {
  // Fixed notation of the largest double needs 309 digits before the mark.
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  if (ec != std::errc()) return "0.000";
  std::string text(buffer, end);
  // A small negative value (or -0.0) rounds to zero; a sign in front of it says nothing.
  if (text == "-0.000") return "0.000";
  return text;
}

std::string FormatInteger(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatUnsigned(std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

float StoreAsFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Beyond the float range the conversion itself is not defined by the language; say what we mean.
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace player
