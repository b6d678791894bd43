// Numbers in MPlayer's lines and in the commands we write: "." is the only decimal mark whatever
// the process locale (GTK sets LC_NUMERIC from the environment), so nothing here uses the C locale
// functions strtod or printf.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace player {

// number(V, d): optional leading blanks (space, tab), optional "+" or "-", digits with an optional
// "." fraction (at least one digit on either side of the mark),
// optional exponent. Anything else (a comma, an empty text, trailing characters, "inf", "nan",
// hexadecimal, a magnitude too large or too small for a double) gives `fallback`.
double ReadNumber(std::string_view text, double fallback);

// whole(V): optional sign and decimal digits; anything else, or a value outside int32, gives 0.
std::int32_t ReadWhole(std::string_view text);

// The volume answer: number(V, 100) + 0.5 truncated toward zero, held within the int32 range.
std::int32_t ReadVolume(std::string_view text);

// "%.3f": fixed point, three decimals, nearest thousandth, "." as the mark, no grouping. A value
// that rounds to zero is written "0.000", never "-0.000".
std::string FormatFixed3(double value);

// "%d" for the integers of commands and arguments: decimal, "-" before a negative value.
std::string FormatInteger(std::int64_t value);
std::string FormatUnsigned(std::uint64_t value);

// A number read at double precision, stored in one of the control's 32-bit float fields: rounded to
// the nearest float; magnitudes beyond the float range become infinities.
float StoreAsFloat(double value);

}  // namespace player
