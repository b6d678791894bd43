// Cutting MPlayer's output into lines and recognising the lines the control takes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "player/output_lines.h"

namespace {

using player::AnswerKey;
using player::LineKind;
using Lines = std::vector<std::string>;

// One row of the CutLines table: a name, the raw bytes fed in, and the exact lines expected back
// with their line-end bytes removed.
struct CutCase {
  // Also used as the test name by the generator closing the instantiation, so it must be unique in
  // the table and hold only letters, digits and underscores, as gtest requires.
  const char* name;
  // Bytes, not text: a row that holds a NUL builds its string with an explicit length so that the
  // NUL survives.
  std::string bytes;
  Lines lines;
};

// gtest finds this overload by argument-dependent lookup and shows only the row name when a case
// fails, not a dump of the whole struct.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutLinesTest : public testing::TestWithParam<CutCase> {};

// The whole vector is compared, so both an extra empty line and a missing one fail the row.
TEST_P(CutLinesTest, CutsAtEveryLineEnd) { EXPECT_EQ(player::CutLines(GetParam().bytes), GetParam().lines); }

// Each '\r' or '\n' ends a line on its own, except that '\r' directly followed by '\n' is one end,
// so "a\n\rb" gives "a", "", "b". A line end at the very end adds no line after it, so "\n" gives
// one empty line and "" gives none.
INSTANTIATE_TEST_SUITE_P(
    Table, CutLinesTest,
    testing::Values(
        CutCase{"Empty", "", {}}, CutCase{"NoLineEnd", "abc", {"abc"}},
        CutCase{"FinalLfAddsNoEmptyLine", "a\nb\n", {"a", "b"}}, CutCase{"Cr", "a\rb", {"a", "b"}},
        CutCase{"CrLfIsOneEnd", "a\r\nb\r\n", {"a", "b"}}, CutCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        CutCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, CutCase{"EmptyLinesBetweenEnds", "\n\nx\n\n", {"", "", "x", ""}},
        CutCase{"OnlyLf", "\n", {""}}, CutCase{"OnlyCr", "\r", {""}},
        CutCase{"TrailingPartialLine", "ID_LENGTH=5.04\n[swscaler @ 0x7f]", {"ID_LENGTH=5.04", "[swscaler @ 0x7f]"}},
        CutCase{"VolumeRedrawOfAudioOnlyMedia", "\x1b[A\r\x1b[KVolume: 79 %\n", {"\x1b[A", "\x1b[KVolume: 79 %"}},
        CutCase{"NulAndUtf8Kept",
                std::string("a\0b\n\xc3\xa9t\xc3\xa9", 9),
                {std::string("a\0b", 3), "\xc3\xa9t\xc3\xa9"}}),
    [](const testing::TestParamInfo<CutCase>& test_param) { return std::string(test_param.param.name); });

TEST(LowerAsciiTest, LowersOnlyAsciiLetters) {
  // '@', '[', '`' and '{' sit right next to 'A'..'Z' and 'a'..'z' in ASCII, so this row catches an
  // off-by-one at either end of the letter range.
  EXPECT_EQ(player::LowerAscii("ID_VIDEO_CODEC=FFH264 @[`{Z"), "id_video_codec=ffh264 @[`{z");
  // Multi-byte UTF-8 (É = C3 89, Ü = C3 9C) is left as it is.
  EXPECT_EQ(player::LowerAscii("\xc3\x89T\xc3\x9c"), "\xc3\x89t\xc3\x9c");
}

struct ClassifyCase {
  std::string lowered;
  LineKind kind;
  AnswerKey key;
  // The text between the prefix and the first '=', as written, even when it names no known key.
  std::string keyText;
  std::string value;
};

void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << "'" << c.lowered << "'"; }

class ClassifyLineTest : public testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyLineTest, Classifies) {
  const ClassifyCase& c = GetParam();
  const player::ClassifiedLine line = player::ClassifyLine(c.lowered);
  EXPECT_EQ(line.Kind, c.kind) << "line '" << c.lowered << "'";
  // Key, KeyText and Value only mean something for an answer, so other kinds are checked on Kind
  // alone.
  if (c.kind == LineKind::Answer) {
    EXPECT_EQ(line.Key, c.key) << "line '" << c.lowered << "'";
    EXPECT_EQ(line.KeyText, c.keyText);
    EXPECT_EQ(line.Value, c.value);
  }
}

// The helpers keep each row on one line. NotAnswer fills the answer fields with Other and empty
// strings, which the test never reads for such rows.
ClassifyCase Answer(std::string line, AnswerKey key, std::string keyText, std::string value) {
  return {std::move(line), LineKind::Answer, key, std::move(keyText), std::move(value)};
}
ClassifyCase NotAnswer(std::string line, LineKind kind) { return {std::move(line), kind, AnswerKey::Other, "", ""}; }

// One row for each AnswerKey value, so a key the classifier loses fails under its own name.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, ClassifyLineTest,
    testing::Values(Answer("ans_time_position=1.3", AnswerKey::TimePosition, "time_position", "1.3"),
                    Answer("ans_volume=79.000000", AnswerKey::Volume, "volume", "79.000000"),
                    Answer("id_video_width=320", AnswerKey::VideoWidth, "video_width", "320"),
                    Answer("id_video_height=240", AnswerKey::VideoHeight, "video_height", "240"),
                    Answer("id_video_fps=25.000", AnswerKey::VideoFps, "video_fps", "25.000"),
                    Answer("id_video_format=fmp4", AnswerKey::VideoFormat, "video_format", "fmp4"),
                    Answer("id_video_codec=ffodivx", AnswerKey::VideoCodec, "video_codec", "ffodivx"),
                    Answer("id_video_bitrate=194848", AnswerKey::VideoBitrate, "video_bitrate", "194848"),
                    Answer("id_start_time=0.00", AnswerKey::StartTime, "start_time", "0.00"),
                    Answer("ans_pause=yes", AnswerKey::Pause, "pause", "yes"),
                    Answer("id_length=5.04", AnswerKey::Length, "length", "5.04"),
                    Answer("id_exit=quit", AnswerKey::Exit, "exit", "quit"),
                    Answer("id_audio_rate=44100", AnswerKey::AudioRate, "audio_rate", "44100"),
                    Answer("id_audio_nch=2", AnswerKey::AudioNch, "audio_nch", "2"),
                    Answer("id_audio_format=85", AnswerKey::AudioFormat, "audio_format", "85"),
                    Answer("id_audio_codec=mpg123", AnswerKey::AudioCodec, "audio_codec", "mpg123"),
                    Answer("id_audio_bitrate=128000", AnswerKey::AudioBitrate, "audio_bitrate", "128000"),
                    Answer("ans_switch_audio=1", AnswerKey::SwitchAudio, "switch_audio", "1"),
                    Answer("ans_sub_source=-1", AnswerKey::SubSource, "sub_source", "-1"),
                    Answer("ans_sub_file=0", AnswerKey::SubFile, "sub_file", "0"),
                    Answer("ans_sub_demux=1", AnswerKey::SubDemux, "sub_demux", "1"),
                    Answer("ans_sub_visibility=no", AnswerKey::SubVisibility, "sub_visibility", "no"),
                    Answer("ans_sub_delay=0.300000", AnswerKey::SubDelay, "sub_delay", "0.300000")));

// The value is everything after the first '=', so "ans_path=/v/a=b.avi" keeps "/v/a=b.avi" whole.
// An empty key still makes an answer, with key Other.
INSTANTIATE_TEST_SUITE_P(
    AnswerShapes, ClassifyLineTest,
    testing::Values(
        // Both prefixes share the keys.
        Answer("id_time_position=2", AnswerKey::TimePosition, "time_position", "2"),
        Answer("ans_length=5", AnswerKey::Length, "length", "5"), Answer("ans_=5", AnswerKey::Other, "", "5"),
        Answer("id_=", AnswerKey::Other, "", ""), Answer("ans_length=", AnswerKey::Length, "length", ""),
        Answer("ans_path=/v/a=b.avi", AnswerKey::Other, "path", "/v/a=b.avi"),
        Answer("id_clip_info_name0=software", AnswerKey::Other, "clip_info_name0", "software"),
        Answer("ans_error=property_unavailable", AnswerKey::Other, "error", "property_unavailable"),
        // The key is matched exactly: no prefix or suffix matches.
        Answer("ans_volumes=1", AnswerKey::Other, "volumes", "1"),
        Answer("id_video_width =320", AnswerKey::Other, "video_width ", "320"),
        Answer("ans_ pause=yes", AnswerKey::Other, " pause", "yes"),
        // Classification runs on the lower-cased line only: capitals are not another key.
        Answer("ans_PAUSE=yes", AnswerKey::Other, "PAUSE", "yes")));

// "ans_" or "id_" must start at byte 0 and an '=' must follow. The start and vfctrl lines match
// only when they are exact, while a screenshot line needs only its "*** screenshot" start.
INSTANTIATE_TEST_SUITE_P(OtherLines, ClassifyLineTest,
                         testing::Values(NotAnswer("", LineKind::Other), NotAnswer("id_length", LineKind::Other),
                                         NotAnswer("=id_length=5", LineKind::Other), NotAnswer("=", LineKind::Other),
                                         NotAnswer("xid_length=5", LineKind::Other),
                                         NotAnswer(" id_length=5", LineKind::Other),
                                         NotAnswer("ans-volume=5", LineKind::Other), NotAnswer("id=5", LineKind::Other),
                                         NotAnswer("starting playback...", LineKind::StartingPlayback),
                                         NotAnswer("starting playback... ", LineKind::Other),
                                         NotAnswer("starting playback", LineKind::Other),
                                         NotAnswer("*** screenshot 'shot0001.png' ***", LineKind::Screenshot),
                                         NotAnswer("*** screenshot", LineKind::Screenshot),
                                         NotAnswer("** screenshot 'a.png'", LineKind::Other),
                                         NotAnswer("sending vfctrl_screenshot!", LineKind::VfctrlScreenshot),
                                         NotAnswer("sending vfctrl_screenshot! ", LineKind::Other),
                                         NotAnswer("opening video filter: [screenshot]", LineKind::Other)));

struct ImageNameCase {
  std::string lowered;
  std::string name;
};

void PrintTo(const ImageNameCase& c, std::ostream* os) { *os << "'" << c.lowered << "'"; }

class ScreenshotImageNameTest : public testing::TestWithParam<ImageNameCase> {};

TEST_P(ScreenshotImageNameTest, TakesTheName) {
  EXPECT_EQ(player::ScreenshotImageName(GetParam().lowered), GetParam().name) << GetParam().lowered;
}

// The name starts at byte 17, counting from 1, and takes up to D - 13 bytes, where D is the
// position of the first '.'. In "'a.b.png'" the first '.' is byte 18, so 5 bytes give "a.b.p".
// With no '.', the name is empty.
INSTANTIATE_TEST_SUITE_P(Table, ScreenshotImageNameTest,
                         testing::Values(ImageNameCase{"*** screenshot 'shot0001.png' ***", "shot0001.png"},
                                         ImageNameCase{"*** screenshot 'a.b.png' ***", "a.b.p"},
                                         ImageNameCase{"*** screenshot 'shot0001' ***", ""},
                                         ImageNameCase{"*** screenshot", ""},
                                         ImageNameCase{"*** screenshot 'x.p", "x.p"},
                                         // A "." at byte 14 (D - 13 = 1) gives at most one byte from byte 17.
                                         ImageNameCase{"*** screensho. 'abc'", "a"},
                                         // "." at byte 12: D - 13 < 0, no name.
                                         ImageNameCase{"*** screens.t 'abc'", ""}));

// A separator is added only when the directory does not already end in '/' or '\', so "/" and
// "c:\shots\" are not doubled. An empty name still gets the '/'.
TEST(ScreenshotPathTest, JoinsWithOneSeparator) {
  EXPECT_EQ(player::ScreenshotPath("/home/u/shots", "shot0001.png"), "/home/u/shots/shot0001.png");
  EXPECT_EQ(player::ScreenshotPath("/", "shot0001.png"), "/shot0001.png");
  EXPECT_EQ(player::ScreenshotPath("c:\\shots\\", "a.png"), "c:\\shots\\a.png");
  EXPECT_EQ(player::ScreenshotPath("/home/u", ""), "/home/u/");
}

}  // namespace
