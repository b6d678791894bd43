// Reading the numbers in MPlayer's lines and writing the numbers of our commands, "." always.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "player/numbers.h"
#include "tests/support/comma_locale.h"

namespace {

// One read row. fallback is what ReadNumber must return for unreadable text, and the rows pick
// fallbacks that differ from any number the text could give, so a wrong path shows.
struct NumberCase {
  std::string text;
  double fallback;
  double expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ReadNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsOrFallsBack) {
  const NumberCase& c = GetParam();
  EXPECT_DOUBLE_EQ(player::ReadNumber(c.text, c.fallback), c.expected) << "text '" << c.text << "'";
}

// Accepted: optional leading blanks or tabs, one optional sign, digits with at most one full stop,
// and an optional exponent with its own sign. For example, "1.e2" gives 100 and ".5" gives 0.5.
INSTANTIATE_TEST_SUITE_P(Readable, ReadNumberTest,
                         testing::Values(NumberCase{"5.04", -1, 5.04}, NumberCase{"25.000", 0, 25.0},
                                         NumberCase{"0", -1, 0.0}, NumberCase{"-2.5", 0, -2.5},
                                         NumberCase{"+2.5", 0, 2.5}, NumberCase{"  \t 1.3", 0, 1.3},
                                         NumberCase{"7", 0, 7.0}, NumberCase{"5.", 0, 5.0}, NumberCase{".5", 0, 0.5},
                                         NumberCase{"1e3", 0, 1000.0}, NumberCase{"1.5E-2", 0, 0.015},
                                         NumberCase{"2e+1", 0, 20.0}, NumberCase{"1.e2", 0, 100.0},
                                         NumberCase{"150.000000", 100, 150.0}, NumberCase{"007.50", 0, 7.5}));

// The whole text is rejected for a comma, any trailing character (even a blank or line feed), a
// leading line feed, a doubled sign, a bare or incomplete exponent, inf or nan words, hex forms,
// or a value that overflows a double such as 1e999. MPlayer's "property_unavailable" therefore
// simply yields the fallback.
INSTANTIATE_TEST_SUITE_P(Unreadable, ReadNumberTest,
                         testing::Values(NumberCase{"", -1, -1}, NumberCase{"   ", 0, 0}, NumberCase{"5,04", -1, -1},
                                         NumberCase{"1,000.5", 9, 9}, NumberCase{"5.04 ", -1, -1},
                                         NumberCase{"5.04s", -1, -1}, NumberCase{"5.0.4", -1, -1},
                                         NumberCase{".", 3, 3}, NumberCase{"-", 3, 3}, NumberCase{"+-1", 3, 3},
                                         NumberCase{"--1", 3, 3}, NumberCase{"1e", 3, 3}, NumberCase{"1e+", 3, 3},
                                         NumberCase{"e5", 3, 3}, NumberCase{"inf", 3, 3}, NumberCase{"-infinity", 3, 3},
                                         NumberCase{"nan", 3, 3}, NumberCase{"0x1A", 3, 3}, NumberCase{"0x1p3", 3, 3},
                                         NumberCase{"\n5", 3, 3}, NumberCase{"5\n", 3, 3}, NumberCase{"yes", 3, 3},
                                         NumberCase{"1e999", 3, 3}, NumberCase{"-1e999", 3, 3},
                                         NumberCase{"property_unavailable", 100, 100}));

// EXPECT_DOUBLE_EQ treats -0 and 0 as equal, so the sign is checked on its own with signbit.
TEST(ReadNumberTest, NegativeZeroKeepsItsSign) { EXPECT_TRUE(std::signbit(player::ReadNumber("-0", 5))); }

struct WholeCase {
  std::string text;
  std::int32_t expected;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ReadWholeTest : public testing::TestWithParam<WholeCase> {};

// ReadWhole has no fallback: any text that is not an exact 32-bit decimal gives 0, so "0" and bad
// text look the same to a caller.
TEST_P(ReadWholeTest, ReadsOrGivesZero) {
  EXPECT_EQ(player::ReadWhole(GetParam().text), GetParam().expected) << "text '" << GetParam().text << "'";
}

// Stricter than ReadNumber: no leading blanks, no fraction, no exponent and no hex, though leading
// zeros and a single sign are fine. The range is exactly INT32_MIN..INT32_MAX, and one past either
// end gives 0 rather than a wrapped value.
INSTANTIATE_TEST_SUITE_P(Table, ReadWholeTest,
                         testing::Values(WholeCase{"320", 320}, WholeCase{"194848", 194848}, WholeCase{"-12", -12},
                                         WholeCase{"+12", 12}, WholeCase{"0", 0}, WholeCase{"0042", 42},
                                         WholeCase{"2147483647", 2147483647}, WholeCase{"-2147483648", INT32_MIN},
                                         WholeCase{"2147483648", 0}, WholeCase{"-2147483649", 0},
                                         WholeCase{"99999999999999999999", 0}, WholeCase{"", 0}, WholeCase{"+", 0},
                                         WholeCase{"-", 0}, WholeCase{"+-3", 0}, WholeCase{"++3", 0},
                                         WholeCase{"12.5", 0}, WholeCase{"12 ", 0}, WholeCase{" 12", 0},
                                         WholeCase{"1e3", 0}, WholeCase{"12a", 0}, WholeCase{"0x10", 0}));

struct VolumeCase {
  std::string text;
  std::int32_t expected;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ReadVolumeTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(ReadVolumeTest, RoundsHalvesUp) {
  EXPECT_EQ(player::ReadVolume(GetParam().text), GetParam().expected) << "text '" << GetParam().text << "'";
}

// The read number gets 0.5 added and is then truncated, so 49.5 gives 50 and 49.4 gives 49.
// Unreadable text, including the comma form "79,5", gives 100. Values past the int32 range clamp
// to its limits.
INSTANTIATE_TEST_SUITE_P(Table, ReadVolumeTest,
                         testing::Values(VolumeCase{"150.000000", 150}, VolumeCase{"79.000000", 79},
                                         VolumeCase{"49.5", 50}, VolumeCase{"49.4", 49}, VolumeCase{"0", 0},
                                         VolumeCase{"", 100}, VolumeCase{"79,5", 100}, VolumeCase{"abc", 100},
                                         // Negative values truncate toward zero after the half is added.
                                         VolumeCase{"-0.7", 0}, VolumeCase{"-1.7", -1}, VolumeCase{"1e300", INT32_MAX},
                                         VolumeCase{"-1e300", INT32_MIN}));

// One format row: a double and the exact text FormatFixed3 must write for it.
struct FormatCase {
  double value;
  std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.text; }

class FormatFixed3Test : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixed3Test, WritesThreeDecimals) { EXPECT_EQ(player::FormatFixed3(GetParam().value), GetParam().text); }

// Values are rounded to three decimals with a full stop. A result that rounds to zero is written
// "0.000" with no minus sign, so -0.0004 and -0.0 lose the sign while -0.0006 keeps "-0.001". The
// float-cast inputs check that the noise from widening a float still rounds to the intended
// digits. 9.9996 carries into a new digit and gives "10.000".
INSTANTIATE_TEST_SUITE_P(Table, FormatFixed3Test,
                         testing::Values(FormatCase{0.0, "0.000"}, FormatCase{1.5, "1.500"}, FormatCase{2.0, "2.000"},
                                         FormatCase{static_cast<float>(12.3456), "12.346"}, FormatCase{-3.25, "-3.250"},
                                         FormatCase{0.0004, "0.000"}, FormatCase{0.0006, "0.001"},
                                         FormatCase{-0.0004, "0.000"}, FormatCase{-0.0, "0.000"},
                                         FormatCase{-0.0006, "-0.001"}, FormatCase{1234567.0, "1234567.000"},
                                         FormatCase{100.0, "100.000"}, FormatCase{static_cast<float>(0.1), "0.100"},
                                         FormatCase{9.9996, "10.000"}));

// The extremes of both widths are written in full, including INT64_MIN, whose magnitude has no
// positive int64.
TEST(FormatIntegerTest, WritesDecimal) {
  EXPECT_EQ(player::FormatInteger(0), "0");
  EXPECT_EQ(player::FormatInteger(-150), "-150");
  EXPECT_EQ(player::FormatInteger(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(player::FormatInteger(1234567), "1234567");
  EXPECT_EQ(player::FormatUnsigned(UINT64_MAX), "18446744073709551615");
}

// Conversion rounds to the nearest float, so 5.04 matches the literal 5.04f exactly; values beyond
// the float range become infinity with the same sign.
TEST(StoreAsFloatTest, RoundsToNearestFloatAndSaturates) {
  EXPECT_EQ(player::StoreAsFloat(5.04), 5.04f);
  EXPECT_EQ(player::StoreAsFloat(1e300), std::numeric_limits<float>::infinity());
  EXPECT_EQ(player::StoreAsFloat(-1e300), -std::numeric_limits<float>::infinity());
}

// Reruns some reads and writes under a locale whose decimal separator is a comma, to show that
// these numbers keep the full stop whatever the process locale is.
TEST(CommaLocaleTest, NumbersStayWithFullStop) {
  testsupport::CommaLocale locale;
  // Skipping keeps the test from passing without anything having been checked when no comma locale
  // could be set up.
  if (!locale.Active()) {
    GTEST_SKIP() << "no locale with a decimal comma is available (tried de_DE/fr_FR and localedef)";
  }
  // The C library itself now writes commas, so the test would see a locale-bound formatter.
  char cFormatted[32];
  // If snprintf still wrote "1.500", the locale switch failed and the checks below would prove
  // nothing, so ASSERT stops the test there.
  std::snprintf(cFormatted, sizeof cFormatted, "%.3f", 1.5);
  ASSERT_STREQ(cFormatted, "1,500");

  EXPECT_EQ(player::FormatFixed3(1.5), "1.500");
  EXPECT_EQ(player::FormatFixed3(-0.0004), "0.000");
  EXPECT_DOUBLE_EQ(player::ReadNumber("5.04", -1), 5.04);
  // "5,04" must still be rejected here, although a locale-bound reader such as strtod would accept
  // it under this locale.
  EXPECT_DOUBLE_EQ(player::ReadNumber("5,04", -1), -1);
  EXPECT_EQ(player::ReadVolume("49.5"), 50);
}

}  // namespace
