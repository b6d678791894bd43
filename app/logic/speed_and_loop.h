// The playback speed and looping as the window offers them: the speed steps of the keys within the
// range the player view accepts, the values of the player view's Loop that switch MPlayer's looping
// on and off, and the short text that shows both, and the pause, while any is not as playback
// normally is. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace app {

// The player view's Rate takes 0.1 to 100; 1 is normal speed.
inline constexpr float kNormalRate = 1.0f;
inline constexpr float kSlowestRate = 0.1f;
inline constexpr float kFastestRate = 100.0f;

// The speeds the menu on the picture offers to choose directly.
inline constexpr std::array kSpeedPresets = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f};

// "×1.50": a speed as the window shows it, with "." whatever the user's locale, as the speed command
// writes it.
std::string RateText(float rate);
// Whether two speeds are the same to the thousandth, which is what the speed command carries.
bool SameRate(float a, float b);

// 10 % faster or slower than `rate`: the next power of 1.1 up or down, kept within the accepted range
// and taken to the thousandth the speed command carries, so that the window shows what MPlayer was
// told and any number of steps up and as many down come back to exactly 1.
float FasterRate(float rate);
float SlowerRate(float rate);

// MPlayer's "loop" command adds its number to MPlayer's own count, which a new MPlayer starts at -1
// (play once); 0 there means forever, N > 0 N more passes. The player view sends the new value of its
// Loop property as that number, so the window moves Loop between these values: from
// kLoopAsStarted or kLoopOff to kLoopOn sends "loop 1" (-1 + 1 = 0, forever), from kLoopOn to
// kLoopOff sends "loop -1" (0 - 1 = -1, off). A stopped player view is put back to kLoopAsStarted,
// which it only stores, as the next MPlayer starts with its count at -1.
inline constexpr std::int32_t kLoopAsStarted = 0;
inline constexpr std::int32_t kLoopOn = 1;
inline constexpr std::int32_t kLoopOff = -1;
inline bool LoopIsOn(std::int32_t loop) { return loop == kLoopOn; }

// "×1.50", "boucle", "pause", "×0.90  boucle  pause", or empty at normal speed without looping,
// playing.
std::string PlaybackModeText(float rate, bool looping, bool paused = false);

}  // namespace app
