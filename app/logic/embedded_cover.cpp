#include "app/logic/embedded_cover.h"

#include <array>
#include <string_view>

namespace app {

namespace {

// The picture type that tags give to the front cover (ID3v2 and FLAC number them alike).
constexpr unsigned kFrontCover = 3;

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// ID3v2's "synchsafe" integers: seven bits a byte, the high bit clear (none: a byte had it set).
std::optional<std::uint32_t> SynchSafe(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    if (byte & 0x80) return std::nullopt;
    value = (value << 7) | byte;
  }
  return value;
}

// Undoes ID3v2's unsynchronisation: a zero byte was put after every 0xFF.
std::string Resynchronised(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
  }
  return out;
}

// Keeps the first picture found, and the front cover over any other.
class PictureChoice {
 public:
  void Offer(unsigned type, std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxCoverBytes) return;
    if (!picture_ || (!front_ && type == kFrontCover)) {
      picture_ = std::string(bytes);
      front_ = type == kFrontCover;
    }
  }
  bool HasFront() const { return front_; }
  std::optional<std::string> Take() { return std::move(picture_); }

 private:
  std::optional<std::string> picture_;
  bool front_ = false;
};

// Where a text of an ID3v2 frame in `encoding` ends after `from`, its terminator included; npos when
// it is not terminated. UTF-16 texts end with two zero bytes at an even distance from their start.
std::size_t PastId3Text(std::string_view body, std::size_t from, unsigned encoding) {
  if (encoding == 1 || encoding == 2) {
    for (std::size_t i = from; i + 1 < body.size(); i += 2)
      if (body[i] == '\0' && body[i + 1] == '\0') return i + 2;
    return std::string_view::npos;
  }
  const std::size_t end = body.find('\0', from);
  return end == std::string_view::npos ? end : end + 1;
}

// An attached picture frame: "APIC" (encoding, MIME type, picture type, description, data) or
// version 2's "PIC" (encoding, three letters of format, picture type, description, data).
void OfferId3Picture(std::string_view body, bool versionTwo, PictureChoice& choice) {
  if (body.size() < 2) return;
  const auto encoding = static_cast<unsigned char>(body[0]);
  std::size_t at = 1;
  if (versionTwo) {
    at += 3;
  } else {
    const std::size_t mime = body.find('\0', at);
    if (mime == std::string_view::npos) return;
    at = mime + 1;
  }
  if (at >= body.size()) return;
  const auto type = static_cast<unsigned char>(body[at]);
  const std::size_t data = PastId3Text(body, at + 1, encoding);
  if (data == std::string_view::npos) return;
  choice.Offer(type, body.substr(data));
}

// The pictures of the ID3v2 tag whose bytes after its ten-byte header are `tag`.
void FindId3Pictures(std::string_view tag, unsigned version, unsigned flags, PictureChoice& choice, int& walked) {
  std::string whole;
  if (version == 3 && (flags & 0x80)) {
    // Version 3 unsynchronises the tag as a whole.
    whole = Resynchronised(tag);
    tag = whole;
  }
  std::size_t at = 0;
  if (flags & 0x40) {  // an extended header: its size, then what it holds
    if (tag.size() < 4) return;
    if (version == 3) {
      at = 4 + std::size_t{BigEndian(tag, 0, 4)};
    } else {
      const std::optional<std::uint32_t> size = SynchSafe(tag, 0);
      if (!size) return;
      at = *size;
    }
  }
  const std::size_t headerSize = version == 2 ? 6 : 10;
  while (at + headerSize <= tag.size() && walked++ < kMaxBoxesWalked) {
    if (tag[at] == '\0') return;  // padding
    const std::string_view id = tag.substr(at, version == 2 ? 3 : 4);
    std::size_t size = 0;
    unsigned frameFlags = 0;
    if (version == 2) {
      size = BigEndian(tag, at + 3, 3);
    } else if (version == 3) {
      size = BigEndian(tag, at + 4, 4);
      frameFlags = BigEndian(tag, at + 8, 2);
    } else {
      const std::optional<std::uint32_t> synchSafe = SynchSafe(tag, at + 4);
      if (!synchSafe) return;
      size = *synchSafe;
      frameFlags = BigEndian(tag, at + 8, 2);
    }
    const std::size_t body = at + headerSize;
    if (size > tag.size() - body) return;
    if (id == (version == 2 ? "PIC" : "APIC")) {
      std::string_view content = tag.substr(body, size);
      std::string resynchronised;
      bool readable = true;
      if (version == 3) {
        readable = (frameFlags & 0xC0) == 0;  // neither compressed nor encrypted
        if (readable && (frameFlags & 0x20)) content.remove_prefix(std::min<std::size_t>(1, content.size()));
      } else if (version == 4) {
        readable = (frameFlags & 0x0C) == 0;
        if (readable && (frameFlags & 0x01)) content.remove_prefix(std::min<std::size_t>(4, content.size()));
        if (readable && ((frameFlags & 0x02) || (flags & 0x80))) {
          resynchronised = Resynchronised(content);
          content = resynchronised;
        }
      }
      if (readable) OfferId3Picture(content, version == 2, choice);
      if (choice.HasFront()) return;
    }
    at = body + size;
  }
}

// A FLAC PICTURE block: its type, MIME type, description, size and colours, then the picture's length
// and bytes; each length is checked against the block.
void OfferFlacPicture(std::string_view block, PictureChoice& choice) {
  std::size_t at = 0;
  auto field = [&](std::size_t count) -> std::optional<std::uint32_t> {
    if (block.size() - at < count) return std::nullopt;
    const std::uint32_t value = BigEndian(block, at, count);
    at += count;
    return value;
  };
  auto skip = [&](std::size_t count) {
    if (block.size() - at < count) return false;
    at += count;
    return true;
  };
  const std::optional<std::uint32_t> type = field(4);
  if (!type) return;
  const std::optional<std::uint32_t> mimeLength = field(4);
  if (!mimeLength || !skip(*mimeLength)) return;
  const std::optional<std::uint32_t> descriptionLength = field(4);
  if (!descriptionLength || !skip(*descriptionLength) || !skip(16)) return;
  const std::optional<std::uint32_t> length = field(4);
  if (!length || block.size() - at < *length) return;
  choice.Offer(*type, block.substr(at, *length));
}

void FindFlacPictures(const ReadBytes& read, std::uint64_t at, PictureChoice& choice, int& walked) {
  if (read(at, 4) != "fLaC") return;
  at += 4;
  while (walked++ < kMaxBoxesWalked) {
    const std::string header = read(at, 4);
    if (header.size() < 4) return;
    const auto kind = static_cast<unsigned char>(header[0]);
    const std::uint32_t length = BigEndian(header, 1, 3);
    at += 4;
    if ((kind & 0x7F) == 6 && length <= kMaxCoverBytes + 4096) {
      const std::string block = read(at, length);
      if (block.size() < length) return;
      OfferFlacPicture(block, choice);
      if (choice.HasFront()) return;
    } else if ((kind & 0x7F) == 127) {
      return;  // not a block type: the stream is damaged
    }
    if (kind & 0x80) return;  // the last block before the audio
    at += length;
  }
}

// An MP4 box: where its content starts and where the box ends.
struct Box {
  std::uint64_t content = 0;
  std::uint64_t end = 0;
};

// The first box of `type` among the boxes from `at` to `end` (`end` 0: to the file's end).
std::optional<Box> FindBox(const ReadBytes& read, std::uint64_t at, std::uint64_t end, std::string_view type,
                           int& walked) {
  while ((end == 0 || at + 8 <= end) && walked++ < kMaxBoxesWalked) {
    const std::string header = read(at, 16);
    if (header.size() < 8) return std::nullopt;
    std::uint64_t size = BigEndian(header, 0, 4);
    std::uint64_t headerSize = 8;
    if (size == 1) {  // a 64-bit size follows the type
      if (header.size() < 16) return std::nullopt;
      size = (std::uint64_t{BigEndian(header, 8, 4)} << 32) | BigEndian(header, 12, 4);
      headerSize = 16;
    } else if (size == 0) {  // the box runs to the end of what holds it
      if (end == 0) return header.substr(4, 4) == type ? std::optional<Box>(Box{at + 8, 0}) : std::nullopt;
      size = end - at;
    }
    if (size < headerSize || (end != 0 && size > end - at) || size > UINT64_MAX - at) return std::nullopt;
    if (header.substr(4, 4) == type) return Box{at + headerSize, at + size};
    at += size;
  }
  return std::nullopt;
}

void FindMp4Cover(const ReadBytes& read, PictureChoice& choice, int& walked) {
  if (read(4, 4) != "ftyp") return;
  std::optional<Box> box = FindBox(read, 0, 0, "moov", walked);
  if (box) box = FindBox(read, box->content, box->end, "udta", walked);
  if (box) box = FindBox(read, box->content, box->end, "meta", walked);
  if (!box) return;
  // "meta" is a full box (four bytes of version and flags before its children) in the format's
  // definition, but QuickTime's own writes it without them: its first child is then at once the handler.
  std::uint64_t children = box->content;
  if (read(children + 4, 4) != "hdlr") children += 4;
  box = FindBox(read, children, box->end, "ilst", walked);
  if (box) box = FindBox(read, box->content, box->end, "covr", walked);
  if (box) box = FindBox(read, box->content, box->end, "data", walked);
  // A "data" box: four bytes of type (13 JPEG, 14 PNG, ...), four of locale, then the picture.
  if (!box || box->end == 0 || box->end - box->content < 8 || box->end - box->content - 8 > kMaxCoverBytes) return;
  const std::size_t length = static_cast<std::size_t>(box->end - box->content - 8);
  const std::string picture = read(box->content + 8, length);
  if (picture.size() == length) choice.Offer(kFrontCover, picture);
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The bytes of base64 `text`; none when it holds anything else or ends early.
std::optional<std::string> Base64Decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '+')
      value = 62;
    else if (c == '/')
      value = 63;
    else if (c == '=') {
      ++padding;
      continue;
    }
    if (value < 0 || padding > 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  if (count == 1 || padding > 2) return std::nullopt;
  if (count == 2) out += static_cast<char>((bits >> 4) & 0xFF);
  if (count == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

// The second packet of the Ogg file's first stream (the comment header of Vorbis and Opus), up to
// kMaxTagBytes; none when the pages do not hold together before it ends.
std::optional<std::string> SecondOggPacket(const ReadBytes& read, int& walked) {
  std::uint64_t at = 0;
  std::optional<std::string> serial;
  std::string packet;
  int packets = 0;
  while (walked++ < kMaxBoxesWalked) {
    const std::string header = read(at, 27);
    if (header.size() < 27 || !header.starts_with("OggS")) return std::nullopt;
    if (!serial) serial = header.substr(14, 4);
    const auto segments = static_cast<unsigned char>(header[26]);
    const std::string table = read(at + 27, segments);
    if (table.size() < segments) return std::nullopt;
    std::uint64_t data = at + 27 + segments;
    const bool ours = header.substr(14, 4) == *serial;
    for (const char lacing : table) {
      const auto length = static_cast<unsigned char>(lacing);
      if (ours && packets == 1) {
        if (packet.size() + length > kMaxTagBytes) return std::nullopt;
        const std::string bytes = read(data, length);
        if (bytes.size() < length) return std::nullopt;
        packet += bytes;
      }
      data += length;
      if (ours && length < 255 && ++packets == 2) return packet;
    }
    at = data;
  }
  return std::nullopt;
}

// The METADATA_BLOCK_PICTURE comments of an Ogg Vorbis or Opus file: base64 FLAC PICTURE blocks.
void FindOggPictures(const ReadBytes& read, PictureChoice& choice, int& walked) {
  if (read(0, 4) != "OggS") return;
  const std::optional<std::string> packet = SecondOggPacket(read, walked);
  if (!packet) return;
  std::string_view comments(*packet);
  if (comments.starts_with("\x03vorbis"))
    comments.remove_prefix(7);
  else if (comments.starts_with("OpusTags"))
    comments.remove_prefix(8);
  else
    return;
  auto take = [&](std::string_view& rest) -> std::optional<std::string_view> {
    if (rest.size() < 4) return std::nullopt;
    const std::uint32_t length = LittleEndian32(rest, 0);
    if (rest.size() - 4 < length) return std::nullopt;
    const std::string_view text = rest.substr(4, length);
    rest.remove_prefix(4 + std::size_t{length});
    return text;
  };
  if (!take(comments) || comments.size() < 4) return;  // the vendor's name
  std::uint32_t count = LittleEndian32(comments, 0);
  comments.remove_prefix(4);
  constexpr std::string_view kPictureKey = "METADATA_BLOCK_PICTURE=";
  while (count-- > 0 && walked++ < kMaxBoxesWalked) {
    const std::optional<std::string_view> comment = take(comments);
    if (!comment) return;
    if (comment->size() <= kPictureKey.size()) continue;
    bool matches = true;
    for (std::size_t i = 0; i < kPictureKey.size() && matches; ++i)
      matches = (((*comment)[i] >= 'a' && (*comment)[i] <= 'z') ? (*comment)[i] - 32 : (*comment)[i]) == kPictureKey[i];
    if (!matches) continue;
    if (const std::optional<std::string> block = Base64Decoded(comment->substr(kPictureKey.size())))
      OfferFlacPicture(*block, choice);
    if (choice.HasFront()) return;
  }
}

}  // namespace

std::optional<std::string> FindEmbeddedCover(const ReadBytes& read) {
  PictureChoice choice;
  int walked = 0;
  std::uint64_t afterTag = 0;
  const std::string header = read(0, 10);
  if (header.size() == 10 && header.starts_with("ID3")) {
    const auto version = static_cast<unsigned char>(header[3]);
    const auto flags = static_cast<unsigned char>(header[5]);
    const std::optional<std::uint32_t> size = SynchSafe(header, 6);
    // Version 2 compressed its tags in a way never defined: such a tag is skipped.
    if (size && version >= 2 && version <= 4 && !(version == 2 && (flags & 0x40))) {
      const std::string tag = read(10, std::min<std::size_t>(*size, kMaxTagBytes));
      FindId3Pictures(tag, version, flags, choice, walked);
    }
    if (size) afterTag = 10 + std::uint64_t{*size} + ((version == 4 && (flags & 0x10)) ? 10 : 0);
  }
  if (!choice.HasFront()) FindFlacPictures(read, afterTag, choice, walked);
  if (!choice.HasFront() && afterTag == 0) FindMp4Cover(read, choice, walked);
  if (!choice.HasFront() && afterTag == 0) FindOggPictures(read, choice, walked);
  return choice.Take();
}

}  // namespace app
