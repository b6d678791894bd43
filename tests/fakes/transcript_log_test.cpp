// The transcript reader that the fake child replays from: escapes, rows, and the real logs against the
// raw bytes recorded beside them.

#include "transcript_log.h"

#include "tests/support/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fakes::DecodeBytesLiteral;
using fakes::ParseTranscriptRow;
using fakes::TRowKind;

// The cases cover the escapes \n, \r, \t, \\, \', \" and \xHH in either letter case, and text
// after the closing quote being ignored. A literal is rejected (nullopt) when it lacks the b
// prefix, lacks a closing quote, uses an unknown escape, or has fewer than two hex digits after
// \x.
TEST(TranscriptLog, DecodesPythonBytesLiterals) {
  struct TCase {
    std::string literal;
    std::optional<std::string> bytes;
  };
  // The NUL case passes an explicit length of 4, so the leading zero byte is kept instead of
  // ending the string.
  const TCase cases[] = {
      {R"(b'plain')", "plain"},
      {R"(b'a\nb\rc\td')", "a\nb\rc\td"},
      {R"(b'\x1b[A\r\x1b[KVolume: 79 %\n')", "\x1b[A\r\x1b[KVolume: 79 %\n"},
      {R"(b'back\\slash and \'single\'')", "back\\slash and 'single'"},
      {R"(b"it's \"quoted\"")", "it's \"quoted\""},
      {R"(b'\x00\xff\xC3\xa9')", std::string("\0\xff\xc3\xa9", 4)},
      {R"(b'' trailing text)", ""},
      {R"(b"x" BrokenPipeError(32, 'Broken pipe'))", "x"},
      {R"('no b')", std::nullopt},
      {R"(b'unterminated)", std::nullopt},
      {R"(b'bad \q escape')", std::nullopt},
      {R"(b'short \x4')", std::nullopt},
  };
  // Streaming the literal names the failing case in the message.
  for (const TCase& c : cases) EXPECT_EQ(DecodeBytesLiteral(c.literal), c.bytes) << c.literal;
}

// A row is seconds, tag, byte count and literal. The count must equal the decoded length:
// "\nExiting... (End of file)\n" is 1+10+1+13+1 = 26.
TEST(TranscriptLog, ParsesRowsOfEachKind) {
  const auto out = ParseTranscriptRow("   0.669 OUT      26 b'\\nExiting... (End of file)\\n'");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->kind, TRowKind::Out);
  EXPECT_DOUBLE_EQ(out->seconds, 0.669);
  EXPECT_EQ(out->bytes, "\nExiting... (End of file)\n");

  // A trailing line feed on the row is accepted.
  const auto err = ParseTranscriptRow("  12.109 ERR       5 b'x\\ty\\n\\''\n");
  ASSERT_TRUE(err);
  EXPECT_EQ(err->kind, TRowKind::Err);
  EXPECT_EQ(err->bytes, "x\ty\n'");

  // An EXIT row has no literal; its status comes from the raw= field.
  const auto exit = ParseTranscriptRow("   1.144 EXIT        raw=13 (0x000d): killed by signal 13 (SIGPIPE)");
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->kind, TRowKind::Exit);
  EXPECT_EQ(exit->rawStatus, 13);

  // A tag other than OUT, ERR and EXIT parses as Other and keeps its text.
  const auto send = ParseTranscriptRow("   1.123 SEND     24 b'pausing_keep_force quit\\n'");
  ASSERT_TRUE(send);
  EXPECT_EQ(send->kind, TRowKind::Other);
  EXPECT_EQ(send->tag, "SEND");
  EXPECT_EQ(send->bytes, "pausing_keep_force quit\n");

  // A STDIN row holds a number and no literal, and the number lands in waiting.
  const auto waiting = ParseTranscriptRow("   0.510 STDIN   141");
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->tag, "STDIN");
  EXPECT_EQ(waiting->waiting, 141u);

  EXPECT_FALSE(ParseTranscriptRow("# scenario eof_short05_default"));
  EXPECT_FALSE(ParseTranscriptRow(""));
  // It claims 3 bytes, but b'ab' decodes to 2.
  EXPECT_FALSE(ParseTranscriptRow("   0.1 OUT      3 b'ab'")) << "count disagrees with the bytes";
}

TEST(TranscriptLog, EveryRecordedLogAddsUpToItsRawStreams) {
  int logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VIDMORA_TRANSCRIPTS)) {
    if (entry.path().extension() != ".log") continue;
    ++logs;
    SCOPED_TRACE(entry.path().filename().string());
    const auto rows = fakes::ReadTranscript(entry.path().string());
    std::string out, err;
    int exits = 0;
    double previous = 0;
    for (const auto& row : rows) {
      if (row.kind == TRowKind::Out) out += row.bytes;
      if (row.kind == TRowKind::Err) err += row.bytes;
      if (row.kind == TRowKind::Exit) ++exits;
      EXPECT_GE(row.seconds, previous);
      previous = row.seconds;
    }
    // Turns "x.log" into "x.stdout.raw" or "x.stderr.raw".
    const auto raw = [&](const char* suffix) { return std::filesystem::path(entry.path()).replace_extension(suffix); };
    EXPECT_EQ(out, testsupport::ReadFile(raw(".stdout.raw")));
    EXPECT_EQ(err, testsupport::ReadFile(raw(".stderr.raw")));
    EXPECT_EQ(exits, 1);
  }
  // Keeps an empty or wrong folder from passing with no logs checked.
  EXPECT_GT(logs, 0);
}

}  // namespace
