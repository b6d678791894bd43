// The window's time texts: seconds shown as "hh:nn:ss,zzz", whole seconds for the track bar, and
// the jump button's caption read back as a time of day.
#include "app/logic/time_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace app {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatMax = std::numeric_limits<float>::max();

struct FormatCase {
  float seconds;
  const char* shown;
};

// Digit for digit, including the milliseconds that the 32-bit day fraction shifts on long times.
TEST(FormatTime, ShowsSecondsAsTimeOfDay) {
  const FormatCase cases[] = {
      {0.0f, "00:00:00,000"},
      {1.0f, "00:00:01,000"},
      {12.3f, "00:00:12,300"},
      {59.999f, "00:00:59,999"},
      {60.0f, "00:01:00,000"},
      {123.4f, "00:02:03,400"},
      {3661.7f, "01:01:01,700"},
      {5025.123f, "01:23:45,123"},
      {36000.1f, "10:00:00,102"},
      {86399.9f, "23:59:59,897"},
      // Half a millisecond rounds away from zero, less stays.
      {0.0004f, "00:00:00,000"},
      {0.0005f, "00:00:00,001"},
      {0.0015f, "00:00:00,002"},
      {59.9995f, "00:00:59,999"},
      // 86399.999 is 86400 as a float: a whole day, shown as midnight.
      {86399.999f, "00:00:00,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.shown) << "seconds " << c.seconds;
}

TEST(FormatTime, NegativeShowsItsMagnitude) {
  const FormatCase cases[] = {
      {-1.0f, "00:00:01,000"}, {-12.3f, "00:00:12,300"},    {-0.0004f, "00:00:00,000"},  {-0.0005f, "00:00:00,001"},
      {-0.0f, "00:00:00,000"}, {-90061.5f, "01:01:01,496"}, {-86400.0f, "00:00:00,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.shown) << "seconds " << c.seconds;
}

TEST(FormatTime, DropsWholeDays) {
  const FormatCase cases[] = {
      {86400.0f, "00:00:00,000"},
      {90061.5f, "01:01:01,496"},
      {172800.0f, "00:00:00,000"},
      {172861.25f, "00:01:01,242"},
      {1e9f, "01:46:52,500"},
      {2147483648.0f, "03:14:03,750"},
      // Beyond any 64-bit count of milliseconds: still the rule, no overflow.
      {kFloatMax, "00:00:00,000"},
      {-kFloatMax, "00:00:00,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.shown) << "seconds " << c.seconds;
}

TEST(FormatTime, NotFiniteShowsMidnight) {
  EXPECT_EQ(FormatTime(kInf), "00:00:00,000");
  EXPECT_EQ(FormatTime(-kInf), "00:00:00,000");
  EXPECT_EQ(FormatTime(kNaN), "00:00:00,000");
}

TEST(FormatWholeTime, WholeSecondsAsHoursMinutesSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{0.0, "00:00:00"}, Case{2461.0, "00:41:01"}, Case{2461.99, "00:41:01"}, Case{59.999, "00:00:59"},
        Case{3599.5, "00:59:59"}, Case{3600.0, "01:00:00"}, Case{90061.5, "25:01:01"}, Case{-3.0, "00:00:00"},
        Case{std::nan(""), "00:00:00"}, Case{1e300, "00:00:00"}})
    EXPECT_EQ(app::FormatWholeTime(c.seconds), c.text) << c.seconds;
}

TEST(WholeSeconds, TruncatesTowardZeroAndClampsToInt32) {
  const struct {
    float seconds;
    std::int32_t whole;
  } cases[] = {
      {0.0f, 0},
      {12.3f, 12},
      {5025.123f, 5025},
      {0.999f, 0},
      {-1.0f, -1},
      {-0.5f, 0},
      {-12.9f, -12},
      {-86400.5f, -86400},
      // The largest float below 2^31, and the ends of the int32 range.
      {2147483520.0f, 2147483520},
      {2147483648.0f, std::numeric_limits<std::int32_t>::max()},
      {-2147483648.0f, std::numeric_limits<std::int32_t>::min()},
      {-2147483904.0f, std::numeric_limits<std::int32_t>::min()},
      {kFloatMax, std::numeric_limits<std::int32_t>::max()},
      {-kFloatMax, std::numeric_limits<std::int32_t>::min()},
      {kInf, std::numeric_limits<std::int32_t>::max()},
      {-kInf, std::numeric_limits<std::int32_t>::min()},
      {kNaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeSeconds(c.seconds), c.whole) << "seconds " << c.seconds;
}

TEST(ReadTimeOfDay, ReadsOneToThreeFieldsAndMilliseconds) {
  const struct {
    const char* text;
    TimeOfDay time;
  } cases[] = {
      {"00:01:00.000", {0, 1, 0, 0}},
      {"5", {5, 0, 0, 0}},
      {"1:2", {1, 2, 0, 0}},
      {"1:2:3", {1, 2, 3, 0}},
      {"01:02:03.4", {1, 2, 3, 4}},
      {"01:02:03.045", {1, 2, 3, 45}},
      {"23:59:59.999", {23, 59, 59, 999}},
      {"0:0:0.0", {0, 0, 0, 0}},
      // Leading zeros do not count against the digit limits.
      {"0023:0059:0059.0000999", {23, 59, 59, 999}},
      {"000", {0, 0, 0, 0}},
      // Blanks around the parts are skipped.
      {"  12 : 34 : 56 . 789  ", {12, 34, 56, 789}},
      {"\t7\t", {7, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TimeOfDay got = ReadTimeOfDay(c.text);
    EXPECT_EQ(got.Hours, c.time.Hours);
    EXPECT_EQ(got.Minutes, c.time.Minutes);
    EXPECT_EQ(got.Seconds, c.time.Seconds);
    EXPECT_EQ(got.Milliseconds, c.time.Milliseconds);
  }
}

TEST(ReadTimeOfDay, RefusesWhatIsNoTimeOfDay) {
  const char* const refused[] = {
      // Nothing to read.
      "",
      "   ",
      // Begins or ends with a separator.
      ":1:2",
      ".5",
      "1:2:",
      "1:2:3.",
      " 1: ",
      "1:2:3. ",
      // A blank ends a number: two digit groups with only blanks between.
      "1 2",
      "12:3 4",
      "1:2:3.4 5",
      // Empty fields.
      "1::2",
      "::",
      "1:2::3",
      // Milliseconds only after all three fields; one millisecond part.
      "1.5",
      "1:2.5",
      "1:2:3.4.5",
      "1:2:3:4",
      // Ranges, each at its bound.
      "24",
      "24:00:00",
      "0:60",
      "0:0:60",
      // Digits after the leading zeros: two for h, m, s, three for ms.
      "100",
      "0:100",
      "0:0:100",
      "0:0:0.1000",
      "00123",
      "1:2:99999999999999999999",
      // A comma is not read here; the caller turns it into ".".
      "00:01:00,000",
      // Signs, 12-hour markers, other separators, other characters.
      "-1",
      "+1",
      "1:-2",
      "1 PM",
      "1:2:3 AM",
      "1h",
      "1;2",
      "1/2",
      "x",
      "1:2:3.4x",
      // Non-ASCII digits (Arabic-Indic one, fullwidth one) and a non-breaking space.
      "\xD9\xA1",
      "\xEF\xBC\x91",
      "1\xC2\xA0:2",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ReadTimeOfDay(text), EConvertError);
  }
}

TEST(CaptionSeekSeconds, WholeSecondsOfTheCaption) {
  const struct {
    const char* caption;
    std::uint32_t seconds;
  } cases[] = {
      {"00:01:00,000", 60},
      // Milliseconds never move the target past the whole second.
      {"00:01:00,999", 60},
      {"01:02:03,456", 3723},
      {"23:59:59,999", 86399},
      {"00:00:00", 0},
      {"2", 7200},
      {"1:30", 5400},
      {"01:02:03.5", 3723},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionSeekSeconds(c.caption), c.seconds) << c.caption;
}

std::string MessageFor(const char* caption) {
  try {
    CaptionSeekSeconds(caption);
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "(no error)";
}

// The message quotes the caption as it was read, with its commas already turned into ".".
TEST(CaptionSeekSeconds, InvalidCaptionMessage) {
  EXPECT_EQ(MessageFor("24:00:00,000"), "\"24:00:00.000\" is not a valid time");
  EXPECT_EQ(MessageFor("00,01,00"), "\"00.01.00\" is not a valid time");
  EXPECT_EQ(MessageFor("00:01:00,,000"), "\"00:01:00..000\" is not a valid time");
  EXPECT_EQ(MessageFor(" 1 PM "), "\" 1 PM \" is not a valid time");
  EXPECT_EQ(MessageFor(""), "\"\" is not a valid time");
}

}  // namespace
}  // namespace app
