// The times the main window shows and reads: seconds as "hh:nn:ss,zzz" and as "hh:nn:ss", whole
// seconds for the track bar, and the jump-to-time button's caption read back as seconds. Pure
// functions, no GTK.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// The conversion error raised when a text cannot be read as a time. Nothing here depends on more
// than its message, so a toolkit-wide conversion error can take its place by a using-declaration.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "hh:nn:ss,zzz" of `seconds`, rounded to the millisecond through a day fraction held as a 32-bit
// float (so long times can be off by a few milliseconds). Whole days are dropped and a negative
// value shows its magnitude. Infinity and NaN show "00:00:00,000".
std::string FormatTime(float seconds);

// "hh:nn:ss" of the whole seconds of `seconds` (a negative or unreadable value, or one beyond a
// million hours, shows 00:00:00): the time a resumed file starts at, as the notice says it. Hours go
// past 23, as a length does.
std::string FormatWholeTime(double seconds);

// `seconds` truncated toward zero. Values at or beyond the int32 range clamp to its ends and NaN
// gives 0, so that no float is ever converted out of range.
std::int32_t WholeSeconds(float seconds);

struct TimeOfDay {
  int Hours = 0, Minutes = 0, Seconds = 0, Milliseconds = 0;
};

// Reads "h", "h:m", "h:m:s" or "h:m:s.z" (blanks around the parts allowed, ASCII digits only).
// Throws EConvertError with "\"TEXT\" is not a valid time" when the text is no such time of day.
TimeOfDay ReadTimeOfDay(std::string_view text);

// The seconds to jump to for the jump button's caption: every "," becomes "." (the caption writes
// the milliseconds after a comma), the result is read as a time of day, and its whole seconds
// since midnight are returned; milliseconds are dropped. Throws as ReadTimeOfDay, with the text
// after the comma replacement in the message.
std::uint32_t CaptionSeekSeconds(std::string_view caption);

}  // namespace app
