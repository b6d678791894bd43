/*
 * Supplies the pure parts of the MPRIS D-Bus interface: the MIME types offered, clip tags taken
 * from MPlayer's ID_CLIP_INFO lines, the Metadata dictionary of the current track, root and Player
 * property values looked up by name, the Player properties that differ between two state
 * snapshots, and the conversion of callers' volume, rate, position, loop and URI requests into the
 * program's own units. The GVariants are made with GLib's constructors and builder; a property
 * name that is not known gives null.
 */
#include "app/logic/mpris_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/logic/display_text.h"
#include "app/logic/dropped_files.h"
#include "app/logic/glib_memory.h"
#include "app/logic/speed_and_loop.h"
#include "app/logic/volume_steps.h"

namespace app {

namespace {

// A plain array, so that std::size gives its count for the SupportedMimeTypes property and the
// span returned below.
constexpr const char* kMimeTypes[] = {
    "video/x-msvideo",
    "video/x-ms-wmv",
    "video/quicktime",
    "video/x-matroska",
    "video/mp4",
    "video/mpeg",
    "video/x-flv",
    "video/webm",
    "audio/mpeg",
    "audio/aac",
    "audio/x-wav",
    "audio/x-ms-wma",
    "audio/flac",
    "audio/mp4",
    "audio/midi",
    "audio/x-matroska",
    "audio/ogg",
    "audio/x-vorbis+ogg",
    "audio/x-ape",
    // Playlists, read into the list.
    "audio/x-mpegurl",
    "application/vnd.apple.mpegurl",
    "audio/x-scpls",
};

// The length is checked first, so the comparison never runs past the end of text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && g_ascii_strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// "ID_CLIP_INFO_NAME3=Title" with the prefix "ID_CLIP_INFO_NAME": 3 and "Title".
bool TakeNumbered(std::string_view line, std::string_view prefix, unsigned& index, std::string_view& value) {
  if (!StartsWithNoCase(line, prefix)) return false;
  const char* digits = line.data() + prefix.size();
  const char* end = line.data() + line.size();
  // Reads an unsigned decimal number; a sign, no digits or a value too large for unsigned fails.
  const auto [after, error] = std::from_chars(digits, end, index);
  // At least one digit must be followed directly by "=": "ID_CLIP_INFO_NAME=x" and
  // "ID_CLIP_INFO_NAME3" are refused, while "ID_CLIP_INFO_NAME3=" gives an empty value.
  if (error != std::errc() || after == digits || after == end || *after != '=') return false;
  value = std::string_view(after + 1, static_cast<std::size_t>(end - after - 1));
  return true;
}

// Stopped is also the answer for any value outside the enumerators.
const char* PlaybackName(MprisPlayback status) {
  switch (status) {
    case MprisPlayback::Playing: return "Playing";
    case MprisPlayback::Paused: return "Paused";
    case MprisPlayback::Stopped: break;
  }
  return "Stopped";
}

// The file's name as GLib displays it, without its folder.
std::string DisplayedBaseName(const std::string& file) {
  // The name GLib returns is owned by the caller and is freed by TakeGlibString.
  return TakeGlibString(g_filename_display_basename(file.c_str()));
}

}  // namespace

// With pid 1234 this gives kMprisBusName followed by ".instance1234".
std::string MprisInstanceBusName(long pid) { return std::string(kMprisBusName) + ".instance" + std::to_string(pid); }

std::span<const char* const> SupportedMimeTypes() { return kMimeTypes; }

// ---- Tags ----

void ClipTags::Take(const std::vector<std::string>& lines) {
  // Lines that are neither a name nor a value line are ignored; a later line with the same index
  // replaces the earlier one.
  for (const std::string& line : lines) {
    unsigned index = 0;
    std::string_view value;
    if (TakeNumbered(line, "id_clip_info_name", index, value))
      names_[index] = std::string(value);
    else if (TakeNumbered(line, "id_clip_info_value", index, value))
      values_[index] = std::string(value);
  }
}

void ClipTags::Clear() {
  names_.clear();
  values_.clear();
}

// Only the first stored name equal to name (ignoring ASCII case) is tried; it gives "" when no
// value line came with its index, and its value with bad bytes made valid UTF-8 otherwise.
std::string ClipTags::Value(std::string_view name) const {
  for (const auto& [index, tagName] : names_) {
    // An equal size plus a case-blind prefix match amounts to case-blind equality.
    if (tagName.size() != name.size() || !StartsWithNoCase(tagName, name)) continue;
    const auto value = values_.find(index);
    return value == values_.end() ? std::string() : ValidUtf8(value->second);
  }
  return {};
}

// ---- The track ----

std::string MprisTrackId(std::uint64_t run) { return "/org/quillmarsh/Vidmora/Run/" + std::to_string(run); }

// With Run 0 there is no track and the dictionary is empty; otherwise the title falls back to the
// file's displayed base name, and the length, artist and album appear only when known.
GVariant* MprisMetadata(const MprisTrack& track) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  if (track.Run != 0) {
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                          g_variant_new_object_path(MprisTrackId(track.Run).c_str()));
    // A name that is not absolute has no URI; the program names every file by its absolute path.
    if (const GCharsPtr uri(g_filename_to_uri(track.File.c_str(), nullptr, nullptr)); uri)
      g_variant_builder_add(&builder, "{sv}", "xesam:url", g_variant_new_string(uri.get()));
    const std::string title = track.Title.empty() ? DisplayedBaseName(track.File) : ValidUtf8(track.Title);
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(title.c_str()));
    // An unknown or zero length gives 0 microseconds and leaves mpris:length out.
    if (const std::int64_t length = MprisMicroseconds(track.Length); length > 0)
      g_variant_builder_add(&builder, "{sv}", "mpris:length", g_variant_new_int64(length));
    if (!track.Artist.empty()) {
      const std::string artist = ValidUtf8(track.Artist);
      // xesam:artist is a list of strings, here of one; g_variant_new_strv copies the strings, so
      // the local artist only has to live through the call.
      const gchar* artists[] = {artist.c_str()};
      g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_new_strv(artists, 1));
    }
    if (!track.Album.empty())
      g_variant_builder_add(&builder, "{sv}", "xesam:album", g_variant_new_string(ValidUtf8(track.Album).c_str()));
  }
  return g_variant_builder_end(&builder);
}

// ---- The player interface ----

std::vector<const char*> ChangedPlayerProperties(const MprisPlayerState& before, const MprisPlayerState& after) {
  // LoopStatus depends on two fields, so a change in either reports it; Metadata is reported by
  // TrackRevision alone, and Rate and Volume are compared exactly.
  std::vector<const char*> changed;
  const auto note = [&](bool differs, const char* name) {
    if (differs) changed.push_back(name);
  };
  note(before.Playback != after.Playback, "PlaybackStatus");
  note(before.Looping != after.Looping || before.RepeatingList != after.RepeatingList, "LoopStatus");
  note(before.Rate != after.Rate, "Rate");
  note(before.Shuffled != after.Shuffled, "Shuffle");
  note(before.TrackRevision != after.TrackRevision, "Metadata");
  note(before.Volume != after.Volume, "Volume");
  note(before.CanGoNext != after.CanGoNext, "CanGoNext");
  note(before.CanGoPrevious != after.CanGoPrevious, "CanGoPrevious");
  note(before.CanPlay != after.CanPlay, "CanPlay");
  note(before.CanPause != after.CanPause, "CanPause");
  note(before.CanSeek != after.CanSeek, "CanSeek");
  return changed;
}

GVariant* PlayerPropertyValue(const MprisPlayerState& state, const MprisTrack& track, std::string_view name) {
  // Any name not listed returns null.
  if (name == "PlaybackStatus") return g_variant_new_string(PlaybackName(state.Playback));
  // The file's loop comes first: while it is on, the list does not move on.
  if (name == "LoopStatus")
    return g_variant_new_string(state.Looping ? "Track" : state.RepeatingList ? "Playlist" : "None");
  if (name == "Rate") return g_variant_new_double(state.Rate);
  if (name == "Shuffle") return g_variant_new_boolean(state.Shuffled);
  if (name == "Metadata") return MprisMetadata(track);
  if (name == "Volume") return g_variant_new_double(state.Volume);
  // The bounds pass through MprisRate so that they match the Rate values reported.
  if (name == "MinimumRate") return g_variant_new_double(MprisRate(kSlowestRate));
  if (name == "MaximumRate") return g_variant_new_double(MprisRate(kFastestRate));
  if (name == "CanGoNext") return g_variant_new_boolean(state.CanGoNext);
  if (name == "CanGoPrevious") return g_variant_new_boolean(state.CanGoPrevious);
  if (name == "CanPlay") return g_variant_new_boolean(state.CanPlay);
  if (name == "CanPause") return g_variant_new_boolean(state.CanPause);
  if (name == "CanSeek") return g_variant_new_boolean(state.CanSeek);
  if (name == "CanControl") return g_variant_new_boolean(TRUE);
  return nullptr;
}

// Only Fullscreen varies; every other known property is fixed, and an unknown name gives null.
GVariant* RootPropertyValue(bool fullScreen, std::string_view name) {
  if (name == "CanQuit" || name == "CanRaise" || name == "CanSetFullscreen") return g_variant_new_boolean(TRUE);
  if (name == "Fullscreen") return g_variant_new_boolean(fullScreen);
  if (name == "HasTrackList") return g_variant_new_boolean(FALSE);
  if (name == "Identity") return g_variant_new_string(kMprisIdentity);
  if (name == "DesktopEntry") return g_variant_new_string(kDesktopEntryId);
  if (name == "SupportedUriSchemes") {
    const gchar* schemes[] = {"file"};
    return g_variant_new_strv(schemes, 1);
  }
  if (name == "SupportedMimeTypes") return g_variant_new_strv(kMimeTypes, static_cast<gssize>(std::size(kMimeTypes)));
  return nullptr;
}

// ---- What callers ask ----

std::int64_t MprisMicroseconds(double seconds) {
  // Zero, negative and NaN give 0 (NaN fails the comparison); seconds are capped at 1e12 so the
  // product fits in 64 bits, then rounded to whole milliseconds: 90.0004 s gives 90000 ms, so
  // 90000000 µs.
  if (!(seconds > 0.0)) return 0;
  return static_cast<std::int64_t>(std::llround(std::min(seconds, 1e12) * 1e3)) * 1000;
}

// Rounds to the thousandth as a double, so a float 1.1f (1.10000002…) is reported as 1.1.
double MprisRate(float rate) { return std::round(static_cast<double>(rate) * 1000.0) / 1000.0; }

std::optional<int> VolumeLevelOfMpris(double volume) {
  if (std::isnan(volume)) return std::nullopt;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * kVolumeMax));
}

// The level passes through CommandVolume before being scaled to the 0 to 1 range by kVolumeMax.
double MprisVolumeOfLevel(int level) { return static_cast<double>(CommandVolume(level)) / kVolumeMax; }

// A rate of 0 asks for a pause; a rate outside the reported bounds, or NaN, gives the
// default-constructed request.
MprisRateRequest RateOfMpris(double rate) {
  if (rate == 0.0) return {MprisRateRequest::Kind::Pause, 0.0f};
  // The range as MinimumRate and MaximumRate tell it (0.1 as a double is below 0.1 as a float).
  if (!(rate >= MprisRate(kSlowestRate) && rate <= MprisRate(kFastestRate))) return {};
  // The thousandth the speed command carries, so that what is read back is what MPlayer was told.
  const float value = static_cast<float>(std::round(rate * 1000.0) / 1000.0);
  // Clamped again because the float made from a rounded bound may lie just outside the float
  // bounds.
  return {MprisRateRequest::Kind::Rate, std::clamp(value, kSlowestRate, kFastestRate)};
}

// Matching is exact and case-sensitive; any other text is Invalid.
MprisLoopRequest LoopOfMpris(std::string_view status) {
  if (status == "None") return MprisLoopRequest::Off;
  if (status == "Track") return MprisLoopRequest::On;
  if (status == "Playlist") return MprisLoopRequest::List;
  return MprisLoopRequest::Invalid;
}

// Refused when there is no track, when the asked id is not the current run's, or when the position
// lies outside 0 to the length; with an unknown length only 0 is accepted, and 1500000 µs gives
// 1.5 s.
std::optional<float> SetPositionTarget(std::string_view askedTrackId, const MprisTrack& current,
                                       std::int64_t position) {
  if (current.Run == 0 || askedTrackId != MprisTrackId(current.Run)) return std::nullopt;
  if (position < 0 || position > MprisMicroseconds(current.Length)) return std::nullopt;
  return static_cast<float>(static_cast<double>(position) / 1e6);
}

std::optional<std::string> LocalFileOfUri(const std::string& uri) {
  // One URI, as the call names one: a line break would make a list of it.
  if (uri.find_first_of("\r\n") != std::string::npos) return std::nullopt;
  // Any refusal, or anything other than exactly one file, gives no file.
  DroppedFiles files = FilesOfUriList(uri);
  if (!files.Refusal.empty() || files.Files.size() != 1) return std::nullopt;
  return std::move(files.Files.front());
}

}  // namespace app
