// The cover a sound file carries: found in ID3v2, FLAC and MP4 tags built here byte by byte and in clips
// ffmpeg made, never read past what the file holds whatever its lengths say, decoded within bounds, and
// handed back on the main loop only while it is still wanted.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/logic/embedded_cover.h"
#include "app/storage/cover_file.h"
#include "app/window/cover_loader.h"

namespace {

using namespace std::string_literals;

// Writes the low `bytes` bytes of `value` big-endian, most significant first, and drops any higher
// bits; for example, Be(0x0102, 2) gives "\x01\x02".
std::string Be(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// Writes `value` as four 7-bit groups, each with its top bit clear. For example, 200 gives 0x00
// 0x00 0x01 0x48. Bits at or above 2^28 are lost.
std::string SynchSafe(std::uint32_t value) {
  std::string out;
  for (int i = 3; i >= 0; --i) out += static_cast<char>((value >> (7 * i)) & 0x7F);
  return out;
}

// An ID3v2 tag of `version` holding `frames`.
std::string Id3(int version, const std::string& frames, unsigned flags = 0) {
  // Lays out the 10-byte header: "ID3", the major version, revision 0, the flags byte, then the
  // synchsafe size of `frames` alone, not counting the header. The cases pass 0x80 to set
  // unsynchronisation and 0x40 to set an extended header.
  return "ID3"s + static_cast<char>(version) + '\0' + static_cast<char>(flags) +
         SynchSafe(static_cast<std::uint32_t>(frames.size())) + frames;
}

// An ID3v2.3 frame header: the four-letter id, a plain 32-bit big-endian body size and two flag
// bytes. The compressed case passes 0x0080 here.
std::string Frame3(const std::string& id, const std::string& body, unsigned flags = 0) {
  return id + Be(static_cast<std::uint32_t>(body.size()), 4) + Be(flags, 2) + body;
}

// Like Frame3, but the ID3v2.4 body size is synchsafe.
std::string Frame4(const std::string& id, const std::string& body, unsigned flags = 0) {
  return id + SynchSafe(static_cast<std::uint32_t>(body.size())) + Be(flags, 2) + body;
}

// An attached picture: Latin-1 texts, `type` 3 for the front cover.
std::string Apic(unsigned type, const std::string& data, const std::string& description = "desc") {
  // Text encoding 0, the MIME type ended by a zero, the picture type byte, the description ended
  // by a zero, then the picture. The s suffix keeps the leading zero in the literal.
  return "\0image/png\0"s + static_cast<char>(type) + description + '\0' + data;
}

// What ID3v2's unsynchronisation makes of `bytes`: a zero after every 0xFF.
std::string Unsynchronised(const std::string& bytes) {
  // kPicture holds 0xFF 0x00, so its unsynchronised form holds 0xFF 0x00 0x00; the search must
  // drop the inserted zero to get the picture back.
  std::string out;
  for (const char byte : bytes) {
    out += byte;
    if (static_cast<unsigned char>(byte) == 0xFF) out += '\0';
  }
  return out;
}

// The body of a FLAC PICTURE block: type, MIME length and MIME, description length 4 and "desc",
// 16 zero bytes for four 32-bit picture fields, then the data length and data.
std::string FlacPicture(unsigned type, const std::string& data) {
  const std::string mime = "image/png";
  return Be(type, 4) + Be(static_cast<std::uint32_t>(mime.size()), 4) + mime + Be(4, 4) + "desc" +
         std::string(16, '\0') + Be(static_cast<std::uint32_t>(data.size()), 4) + data;
}

// The block header is one byte holding the block kind with 0x80 set on the last block, then a
// 24-bit content length.
std::string FlacBlock(unsigned kind, const std::string& content, bool last) {
  return static_cast<char>(kind | (last ? 0x80 : 0)) + Be(static_cast<std::uint32_t>(content.size()), 3) + content;
}

std::string Flac(const std::vector<std::string>& pictures) {
  // STREAMINFO is block kind 0 with 34 zero bytes. It is marked last only when no picture blocks
  // follow.
  std::string out = "fLaC" + FlacBlock(0, std::string(34, '\0'), pictures.empty());
  // Pictures use block kind 6, and only the final one carries the last-block flag.
  for (std::size_t i = 0; i < pictures.size(); ++i) out += FlacBlock(6, pictures[i], i + 1 == pictures.size());
  // The bytes after the metadata start with 0xFF 0xF8, so they stand for audio frames rather than
  // another block.
  return out + "\xFF\xF8 audio frames";
}

// The 32-bit size counts the 8-byte header itself; for example, Box("mdat", 64 bytes) has size 72.
std::string Box(const std::string& type, const std::string& content) {
  return Be(static_cast<std::uint32_t>(8 + content.size()), 4) + type + content;
}

// A size field of 1 means a 64-bit size follows the type. Its high word is 0 and its low word
// counts the 16-byte header plus the content.
std::string LargeBox(const std::string& type, const std::string& content) {
  return Be(1, 4) + type + Be(0, 4) + Be(static_cast<std::uint32_t>(16 + content.size()), 4) + content;
}

// An MP4 file whose "covr" item holds `data`; `fullMeta` false writes "meta" as QuickTime does.
std::string Mp4(const std::string& data, bool fullMeta = true, bool moovLast = false) {
  // The full meta box starts with 4 bytes of version and flags before hdlr; QuickTime's form lacks
  // them. Each data box holds a 4-byte type and a 4-byte locale before its payload, so the cover
  // is everything after those 8 bytes.
  const std::string meta = (fullMeta ? std::string(4, '\0') : "") + Box("hdlr", std::string(25, '\0')) +
                           Box("ilst", Box("\xA9nam", Box("data", Be(1, 4) + Be(0, 4) + "Titre")) +
                                           Box("covr", Box("data", Be(14, 4) + Be(0, 4) + data)));
  // The search has to go down moov, udta, meta, ilst, covr and data to reach the picture, past
  // mvhd.
  const std::string moov = Box("moov", Box("mvhd", std::string(100, '\0')) + Box("udta", Box("meta", meta)));
  const std::string ftyp = Box("ftyp", "M4A \0\0\0\0M4A mp42"s);
  const std::string mdat = Box("mdat", std::string(64, 'a'));
  // With moovLast the index follows mdat, so the walk must skip the media box to find it.
  return moovLast ? ftyp + mdat + moov : ftyp + moov + mdat;
}

// The little-endian counterpart of Be for four bytes, as Vorbis comments use for lengths and
// counts.
std::string Le32(std::uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// Standard base64 with '=' padding: every three bytes become four letters. For example, "ab" gives
// the bits 0x616200, which map to "YWI=".
std::string Base64(const std::string& bytes) {
  static const char* const kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t bits = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
    if (i + 1 < bytes.size()) bits |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
    if (i + 2 < bytes.size()) bits |= static_cast<unsigned char>(bytes[i + 2]);
    out += kLetters[(bits >> 18) & 63];
    out += kLetters[(bits >> 12) & 63];
    out += i + 1 < bytes.size() ? kLetters[(bits >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kLetters[bits & 63] : '=';
  }
  return out;
}

// Ogg pages of stream `serial` carrying `packets`, at most `segmentsPerPage` lacing values a page (a
// packet longer than a page goes on in the next one).
std::string OggPages(const std::vector<std::string>& packets, std::size_t segmentsPerPage = 255,
                     const std::string& serial = "SER1") {
  // Splits each packet into 255-byte lacing values plus one shorter final value, which may be 0. A
  // packet of exactly 255 bytes therefore gets a 0 after it, which ends the packet.
  std::vector<std::pair<unsigned char, std::string>> segments;
  for (const std::string& packet : packets) {
    std::size_t at = 0;
    for (; packet.size() - at >= 255; at += 255) segments.emplace_back(255, packet.substr(at, 255));
    segments.emplace_back(static_cast<unsigned char>(packet.size() - at), packet.substr(at));
  }
  std::string out;
  // Each page takes at most segmentsPerPage lacing values. It starts with "OggS", version and
  // header type 0, an 8-byte zero granule position, the serial, 8 zero bytes for sequence number
  // and checksum, then the segment count, the lacing table and the data.
  for (std::size_t first = 0; first < segments.size(); first += segmentsPerPage) {
    std::string lacing, data;
    for (std::size_t i = first; i < std::min(segments.size(), first + segmentsPerPage); ++i) {
      lacing += static_cast<char>(segments[i].first);
      data += segments[i].second;
    }
    out += "OggS\0\0"s + std::string(8, '\0') + serial + std::string(8, '\0') + static_cast<char>(lacing.size()) +
           lacing + data;
  }
  return out;
}

// An Opus file whose comments are `comments`.
std::string Opus(const std::vector<std::string>& comments, std::size_t segmentsPerPage = 255) {
  // The comment packet holds the vendor string with its length, the comment count, then each
  // comment prefixed by its little-endian length.
  std::string tags = "OpusTags" + Le32(6) + "vendor" + Le32(static_cast<std::uint32_t>(comments.size()));
  for (const std::string& comment : comments) tags += Le32(static_cast<std::uint32_t>(comment.size())) + comment;
  // The header, comment and audio packets go out in order, so the pictures sit in the second
  // packet, which may run across pages when segmentsPerPage is small.
  return OggPages({"OpusHead\x01\x02"s + std::string(17, '\0'), tags, "audio packet"}, segmentsPerPage);
}

// The reader hands back up to `length` bytes at `offset`. substr shortens a read that runs past
// the end, and a read from at or past the end gives an empty string, so the search sees a file cut
// where the string ends.
std::optional<std::string> CoverOf(const std::string& file) {
  return app::FindEmbeddedCover([&](std::uint64_t offset, std::size_t length) {
    return offset >= file.size() ? std::string() : file.substr(static_cast<std::size_t>(offset), length);
  });
}

// One file with the cover its search should give; `cover` is nullopt when none is expected.
struct CoverCase {
  const char* name;
  std::string file;
  std::optional<std::string> cover;
};

// The s suffix keeps the embedded zero. The 0xFF 0x00 pair makes unsynchronisation change these
// bytes.
const std::string kPicture = "\x89PNG\r\n\x1A\n picture \xFF\x00 bytes"s;
const std::string kOther = "\xFF\xD8\xFF other picture"s;

std::vector<CoverCase> Cases() {
  // Encoding 1 with the MIME type in Latin-1, type 3, then the description "a" as UTF-16 with a
  // byte-order mark and a two-byte zero terminator. The search must look for a double zero here,
  // not a single one.
  const std::string utf16Description =
      "\x01"
      "image/jpeg\0"s +
      "\x03" +
      "\xFF\xFE"
      "a\0"s +
      "\0\0"s + kPicture;
  // The ID3v2.4 data length, written before the unsynchronised body. The body is 42 bytes, so Be
  // and a synchsafe form give the same bytes; the frame flags 0x0003 in the case below set
  // unsynchronisation and the data length indicator.
  const std::string v24Frame =
      Be(static_cast<std::uint32_t>(Apic(3, kPicture).size()), 4) + Unsynchronised(Apic(3, kPicture));
  // Well-formed tags of each format first, where a front cover (type 3) wins over other pictures
  // and the first picture stands in when there is none. Then files whose lengths, ends or
  // encodings do not hold together, which must give nothing.
  return {
      {"ID3v2.3, the front cover", Id3(3, Frame3("TIT2", "\0Titre"s) + Frame3("APIC", Apic(3, kPicture))) + "audio",
       kPicture},
      {"ID3v2.3, the front cover after another picture",
       Id3(3, Frame3("APIC", Apic(4, kOther)) + Frame3("APIC", Apic(3, kPicture))), kPicture},
      {"ID3v2.3, no front cover: the first picture",
       Id3(3, Frame3("APIC", Apic(0, kOther)) + Frame3("APIC", Apic(5, kPicture))), kOther},
      {"ID3v2.3, a UTF-16 description", Id3(3, Frame3("APIC", utf16Description)), kPicture},
      {"ID3v2.3, padding after the frames", Id3(3, Frame3("APIC", Apic(3, kPicture)) + std::string(64, '\0')),
       kPicture},
      {"ID3v2.3, the tag unsynchronised", Id3(3, Unsynchronised(Frame3("APIC", Apic(3, kPicture))), 0x80), kPicture},
      {"ID3v2.3, an extended header", Id3(3, Be(6, 4) + std::string(6, '\0') + Frame3("APIC", Apic(3, kPicture)), 0x40),
       kPicture},
      {"ID3v2.3, a compressed frame is skipped", Id3(3, Frame3("APIC", Apic(3, kPicture), 0x0080)), std::nullopt},
      {"ID3v2.2, PIC",
       Id3(2, "PIC"s + Be(static_cast<std::uint32_t>(5 + 5 + kPicture.size()), 3) +
                  "\0PNG\x03"
                  "desc\0"s +
                  kPicture),
       kPicture},
      {"ID3v2.4, a frame unsynchronised with its data length",
       Id3(4, "APIC" + SynchSafe(static_cast<std::uint32_t>(v24Frame.size())) + Be(0x0003, 2) + v24Frame), kPicture},
      {"ID3v2.4, an extended header", Id3(4, SynchSafe(6) + "\x01\0"s + Frame4("APIC", Apic(3, kPicture)), 0x40),
       kPicture},
      {"FLAC, the front cover", Flac({FlacPicture(3, kPicture)}), kPicture},
      {"FLAC, the front cover after another", Flac({FlacPicture(8, kOther), FlacPicture(3, kPicture)}), kPicture},
      {"FLAC after an ID3v2 tag without pictures",
       Id3(3, Frame3("TIT2", "\0Titre"s)) + Flac({FlacPicture(3, kPicture)}), kPicture},
      {"FLAC without pictures", Flac({}), std::nullopt},
      {"MP4, the full meta box", Mp4(kPicture), kPicture},
      {"MP4, QuickTime's meta box", Mp4(kPicture, false), kPicture},
      {"MP4, the index after the media", Mp4(kPicture, true, true), kPicture},
      {"MP4, a 64-bit box size",
       Box("ftyp", "M4A \0\0\0\0"s) +
           LargeBox(
               "moov",
               Box("udta", Box("meta", std::string(4, '\0') +
                                           Box("ilst", Box("covr", Box("data", Be(13, 4) + Be(0, 4) + kPicture)))))),
       kPicture},
      {"Opus, the picture comment", Opus({"TITLE=Titre", "METADATA_BLOCK_PICTURE=" + Base64(FlacPicture(3, kPicture))}),
       kPicture},
      {"Vorbis, the comment's name in small letters, over pages",
       OggPages(
           {"\x01vorbis"s + std::string(23, '\0'),
            "\x03vorbis"s + Le32(0) + Le32(1) +
                Le32(static_cast<std::uint32_t>(23 + Base64(FlacPicture(3, kPicture + std::string(600, 'x'))).size())) +
                "metadata_block_picture=" + Base64(FlacPicture(3, kPicture + std::string(600, 'x')))},
           1),
       kPicture + std::string(600, 'x')},
      // What no tag holds together.
      {"empty", "", std::nullopt},
      {"a video file", "RIFF\x10\0\0\0AVI LIST"s, std::nullopt},
      {"ID3 alone", "ID3", std::nullopt},
      {"ID3v2.3, a frame longer than the tag", Id3(3, "APIC" + Be(1000, 4) + Be(0, 2) + Apic(3, kPicture)),
       std::nullopt},
      {"ID3v2.3, a MIME type without its end", Id3(3, Frame3("APIC", "\0image/png"s)), std::nullopt},
      {"ID3v2.3, a description without its end", Id3(3, Frame3("APIC", "\0image/png\0\x03no end"s)), std::nullopt},
      {"ID3v2.4, a size that is no synchsafe integer", Id3(4, "APIC\x80\0\0\x10\0\0"s + Apic(3, kPicture)),
       std::nullopt},
      {"ID3, a tag size that is no synchsafe integer",
       "ID3\x03\0\0\x80\x80\x80\x80"s + Frame3("APIC", Apic(3, kPicture)), std::nullopt},
      {"FLAC, a picture longer than its block",
       "fLaC"s + FlacBlock(6, Be(3, 4) + Be(0, 4) + Be(0, 4) + std::string(16, '\0') + Be(100000, 4) + kPicture, true),
       std::nullopt},
      {"FLAC, a MIME type longer than its block",
       "fLaC"s + FlacBlock(6, Be(3, 4) + Be(0xFFFFFFF0u, 4) + kPicture, true), std::nullopt},
      {"FLAC, a block longer than the file", "fLaC"s + "\x86\xFF\xFF\xFF"s + kPicture, std::nullopt},
      {"Opus, a picture that is no base64", Opus({"METADATA_BLOCK_PICTURE=" + Base64(FlacPicture(3, kPicture)) + "*"}),
       std::nullopt},
      {"Opus, the comments cut short",
       Opus({"METADATA_BLOCK_PICTURE=" + Base64(FlacPicture(3, kPicture))}).substr(0, 80), std::nullopt},
      {"MP4, a box smaller than its header", Box("ftyp", "M4A "s) + Be(4, 4) + "moov" + kPicture, std::nullopt},
      {"MP4, a box larger than its parent", Box("ftyp", "M4A "s) + Box("moov", Be(0x7FFFFFFF, 4) + "udta" + kPicture),
       std::nullopt},
      {"MP4, a data box without type and locale",
       Box("ftyp", "M4A "s) +
           Box("moov", Box("udta", Box("meta", std::string(4, '\0') + Box("ilst", Box("covr", Box("data", "ab")))))),
       std::nullopt},
  };
}

// SCOPED_TRACE labels a failing comparison with the case's name.
TEST(EmbeddedCover, FindsThePictureEachTagFormatGivesAndNothingInBrokenTags) {
  for (const CoverCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CoverOf(c.file), c.cover);
  }
}

// Whatever a file's bytes say, the search reads within the file and gives back bytes of it: each
// well-formed case above cut at every length and with every byte made 0x00, 0x7F, 0x80 or 0xFF.
TEST(EmbeddedCover, ACutOrDamagedFileNeverLeadsItPastItsBytes) {
  // Counts damaged files that still gave a picture, so the test fails if no damaged file exercised
  // the checks below.
  int found = 0;
  for (const CoverCase& c : Cases()) {
    if (!c.cover) continue;
    SCOPED_TRACE(c.name);
    std::vector<std::string> damaged;
    // Every prefix shorter than the whole file.
    for (std::size_t size = 0; size < c.file.size(); ++size) damaged.push_back(c.file.substr(0, size));
    // Each byte replaced in turn by zero, the largest and smallest values around the sign bit, and
    // 0xFF, which upset lengths, synchsafe bytes and flags.
    for (std::size_t at = 0; at < c.file.size(); ++at)
      for (const char byte : {'\x00', '\x7F', '\x80', '\xFF'}) {
        std::string file = c.file;
        file[at] = byte;
        damaged.push_back(file);
      }
    for (const std::string& file : damaged) {
      std::size_t reads = 0;
      const std::optional<std::string> cover = app::FindEmbeddedCover([&](std::uint64_t offset, std::size_t length) {
        ++reads;
        return offset >= file.size() ? std::string() : file.substr(static_cast<std::size_t>(offset), length);
      });
      // Bounds how often the search may call the reader, so no crafted length or box size can keep
      // it reading in a loop.
      ASSERT_LE(reads, 2 * static_cast<std::size_t>(app::kMaxBoxesWalked) + 16);
      if (!cover) continue;
      ++found;
      // A cover found must be non-empty and no longer than the damaged file it came from.
      ASSERT_FALSE(cover->empty());
      // The picture is the file's own bytes (less the zeros of an unsynchronised tag).
      ASSERT_LE(cover->size(), file.size());
    }
  }
  EXPECT_GT(found, 0) << "no damaged file kept its picture: the property above checked nothing";
}

// Reads the whole file as bytes; the result is empty if the file cannot be opened.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The clips ffmpeg made carry cover.png as it is: FLAC's PICTURE block, MP3's ID3v2.3 APIC frame,
// MP4's covr item and Opus's picture comment. Files without a cover, a folder and a named pipe give none, and the pipe
// is not waited on.
TEST(CoverFile, ReadsTheCoverOfTheClipsFfmpegMade) {
  // VIDMORA_CLIPS names the clips folder and joins adjacent string literals into the path.
  const std::string picture = FileBytes(VIDMORA_CLIPS "/cover.png");
  ASSERT_GT(picture.size(), 100u);
  for (const char* name : {"cover.flac", "cover.mp3", "cover.m4a", "cover.opus"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(app::ReadEmbeddedCover(VIDMORA_CLIPS "/"s + name), picture);
  }
  // mkdtemp replaces the XXXXXX in place, so `folder` then holds the created folder's path.
  char folder[] = "/tmp/vidmora-cover-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string pipe = folder + "/pipe"s;
  // A named pipe with no writer; because the test reaches its end, ReadEmbeddedCover did not block
  // on it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {VIDMORA_CLIPS "/tagged.flac"s, VIDMORA_CLIPS "/tone.mp3"s,
                                  VIDMORA_CLIPS "/clip3.avi"s, std::string(folder), pipe, folder + "/missing.mp3"s}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(app::ReadEmbeddedCover(path), std::nullopt);
  }
  // Only reached when every assertion held, since a failed ASSERT returns early.
  unlink(pipe.c_str());
  rmdir(folder);
}

// A solid RGB picture without alpha at 8 bits per sample. The result is empty if saving fails,
// which the decode test asserts against.
std::string PngOf(int width, int height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, 0x3060c0ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  const gboolean saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  std::string bytes = saved ? std::string(buffer, size) : std::string();
  g_free(buffer);
  return bytes;
}

// A picture is decoded as it is, a large one scaled down to the view's largest size, one too large to
// decode within bounds refused before its pixels, and bytes that are no picture give none.
TEST(CoverFile, DecodesWithinBounds) {
  struct Decoded {
    const char* name;
    std::string bytes;
    // Expected size; width 0 means DecodeCover should return nothing.
    int width, height;  // 0: none
  };
  // 2048 by 1000 is expected to come back kCoverShownPixels wide and 500 high. 4100 by 4100 is
  // about 16.8 million pixels and must be refused.
  const std::vector<Decoded> cases{
      {"the clips' cover", FileBytes(VIDMORA_CLIPS "/cover.png"), 120, 120},
      {"a large picture", PngOf(2048, 1000), app::kCoverShownPixels, 500},
      {"too many pixels", PngOf(4100, 4100), 0, 0},
      {"no picture", "not a picture at all", 0, 0},
  };
  for (const Decoded& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    // A ViewPicture compares against nullptr and exposes the pixbuf through get().
    const player::ViewPicture picture = app::DecodeCover(c.bytes);
    if (c.width == 0) {
      EXPECT_EQ(picture, nullptr);
      continue;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(picture.get()), c.width);
    EXPECT_EQ(gdk_pixbuf_get_height(picture.get()), c.height);
  }
}

// Spins the main loop until `done` or a generous limit.
bool SpinUntil(const std::function<bool()>& done) {
  // Iterations block until an event arrives. After 20 seconds the loop stops and the final done()
  // reports the timeout as false.
  const gint64 limit = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < limit) g_main_context_iteration(nullptr, TRUE);
  return done();
}

// The picture comes back on the main loop; a load cancelled, replaced by another or outlived by its
// loader never answers.
TEST(CoverLoader, AnswersOnTheMainLoopOnlyWhileTheLoadIsWanted) {
  std::vector<std::string> answers;
  // Each callback records its name and the picture's width. It holds `answers` by reference and
  // `name` as a pointer to a string literal.
  auto loaded = [&](const char* name) {
    return [&answers, name](player::ViewPicture picture) {
      answers.push_back(std::string(name) + " " + std::to_string(gdk_pixbuf_get_width(picture.get())));
    };
  };
  app::CoverLoader loader;
  // The first load must answer once, on this thread, with the 120-pixel cover.
  loader.Load(VIDMORA_CLIPS "/cover.mp3", loaded("mp3"));
  ASSERT_TRUE(SpinUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<std::string>{"mp3 120"});

  // Cancel drops the first flac load. The next Load replaces the second, and `gone` is destroyed
  // before its m4a load can answer.
  loader.Load(VIDMORA_CLIPS "/cover.flac", loaded("cancelled"));
  loader.Cancel();
  loader.Load(VIDMORA_CLIPS "/cover.flac", loaded("replaced"));
  {
    app::CoverLoader gone;
    gone.Load(VIDMORA_CLIPS "/cover.m4a", loaded("gone"));
  }
  loader.Load(VIDMORA_CLIPS "/cover.m4a", loaded("m4a"));
  // Waits for the one load still wanted.
  ASSERT_TRUE(SpinUntil([&] { return answers.size() >= 2; }));
  // The loads before it had their threads done by now, or were dropped: every task has answered once
  // the main loop has nothing left to dispatch for them.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"mp3 120", "m4a 120"}));
}

}  // namespace
