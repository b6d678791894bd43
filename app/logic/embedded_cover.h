// The picture a sound file carries of its album: found in the file's own tags, where MPlayer cannot be
// asked for it (it shows no picture of an MP3 file, and shows the picture of a FLAC or MP4 file once,
// as a video of one frame that nothing can draw again). The file is outside text: every length in it
// is checked against what was read, at most kMaxCoverBytes of picture and kMaxTagBytes of tag are
// read, and at most kMaxBoxesWalked headers are looked at. Pure: the bytes come through `ReadBytes`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

// A larger picture is left unread: a cover is a few hundred kilobytes.
inline constexpr std::size_t kMaxCoverBytes = 16u << 20;
// An ID3v2 tag is read whole, up to this size; pictures past it are not looked for.
inline constexpr std::size_t kMaxTagBytes = 24u << 20;
// Blocks, boxes or frames looked at, in all, before the search gives up.
inline constexpr int kMaxBoxesWalked = 4096;

// Up to `length` bytes of the file from `offset`: fewer at its end, none past it or when it cannot be
// read.
using ReadBytes = std::function<std::string(std::uint64_t offset, std::size_t length)>;

// The bytes of the picture (PNG, JPEG, ... as the file stores it, for an image decoder to tell) that the
// file's tags give as its front cover, else the first picture they carry; none for a file that carries
// none or whose tags do not hold together. Read from an ID3v2 tag at the file's start (MP3, and ahead
// of other formats), the PICTURE blocks of FLAC, the "covr" item of an MP4 file's metadata, and the
// METADATA_BLOCK_PICTURE comments of Ogg Vorbis and Opus.
std::optional<std::string> FindEmbeddedCover(const ReadBytes& read);

}  // namespace app
