#include "app/logic/speed_and_loop.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace app {

namespace {
constexpr double kStep = 1.1;

// The speeds of the keys are the powers of 1.1: `rate` is put on the nearest one and moved `steps`
// along, so that going up and down again comes back to the same figures, normal speed included,
// instead of gathering the rounding of each step.
float Stepped(float rate, int steps) {
  const double power = std::round(std::log(static_cast<double>(rate)) / std::log(kStep)) + steps;
  const double rounded = std::round(std::pow(kStep, power) * 1000.0) / 1000.0;
  return static_cast<float>(std::clamp(rounded, double{kSlowestRate}, double{kFastestRate}));
}
}  // namespace

float FasterRate(float rate) { return Stepped(rate, 1); }
float SlowerRate(float rate) { return Stepped(rate, -1); }

std::string RateText(float rate) {
  char number[32];
  const auto written =
      std::to_chars(number, number + sizeof number, static_cast<double>(rate), std::chars_format::fixed, 2);
  return std::string("×") + std::string(number, written.ptr);
}

bool SameRate(float a, float b) {
  return std::lround(static_cast<double>(a) * 1000.0) == std::lround(static_cast<double>(b) * 1000.0);
}

std::string PlaybackModeText(float rate, bool looping, bool paused) {
  std::string text;
  if (rate != kNormalRate) text = RateText(rate);
  // Last, so that pausing does not move the other texts.
  for (const auto& [on, word] : {std::pair{looping, "boucle"}, std::pair{paused, "pause"}})
    if (on) text += text.empty() ? word : std::string("  ") + word;
  return text;
}

}  // namespace app
