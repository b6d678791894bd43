// What the window shows of itself on the session bus through the media-player interface (MPRIS 2):
// the names it goes by, the track as plain values (the file, its tags as MPlayer announces them, its
// length), the state of the player interface as values that two moments compare, the D-Bus values of
// its properties, and what a caller's values come to. Pure (GLib's variants and URIs only).
#pragma once

#include <glib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr const char* kMprisBusName = "org.mpris.MediaPlayer2.vidmora";
inline constexpr const char* kMprisObjectPath = "/org/mpris/MediaPlayer2";
inline constexpr const char* kMprisRootInterface = "org.mpris.MediaPlayer2";
inline constexpr const char* kMprisPlayerInterface = "org.mpris.MediaPlayer2.Player";
inline constexpr const char* kMprisIdentity = "Vidmora";
// The desktop entry's name without ".desktop" (data/org.quillmarsh.Vidmora.desktop).
inline constexpr const char* kDesktopEntryId = "org.quillmarsh.Vidmora";

// The name a second window takes while another holds kMprisBusName: one per process.
std::string MprisInstanceBusName(long pid);

// The MIME types the desktop entry says the program opens.
std::span<const char* const> SupportedMimeTypes();

// The tags MPlayer announces while it opens a file: "ID_CLIP_INFO_NAMEn=Title" then
// "ID_CLIP_INFO_VALUEn=...". The names and values come from the file: a value is what stands on its
// line (a line end in a tag leaves the rest of the tag on lines of their own, which are not taken),
// and every text handed out is valid UTF-8.
class ClipTags {
 public:
  // Takes the lines the player view hands to OnFeedback, before playback begins.
  void Take(const std::vector<std::string>& lines);
  void Clear();
  // The value of the first tag whose name is `name` (any letter case); empty when there is none.
  std::string Value(std::string_view name) const;

 private:
  std::map<unsigned, std::string> names_;
  std::map<unsigned, std::string> values_;
};

// The run a remote control sees as its track.
struct MprisTrack {
  std::uint64_t Run = 0;  // counts the runs from 1; 0 while none has started
  std::string File;
  float Length = 0.0f;  // seconds, positive once known
  std::string Title;    // from the tags, valid UTF-8; empty when untagged
  std::string Artist;
  std::string Album;
  friend bool operator==(const MprisTrack&, const MprisTrack&) = default;
};

// "mpris:trackid" of a run: an object path of its own for each run, so that a SetPosition meant for an
// earlier run of the same file is told apart.
std::string MprisTrackId(std::uint64_t run);

// The "Metadata" dictionary (a{sv}, floating): empty before the first run; else mpris:trackid,
// xesam:url (file://), xesam:title (the tag, else the file's name as GLib displays it), and
// mpris:length, xesam:artist (a list of one) and xesam:album when known.
GVariant* MprisMetadata(const MprisTrack& track);

enum class MprisPlayback { Stopped, Playing, Paused };

// The player interface's properties that change, but Metadata (told by a revision number) and Position
// (read when asked, never signalled).
struct MprisPlayerState {
  MprisPlayback Playback = MprisPlayback::Stopped;
  bool Looping = false;        // the file playing loops
  bool RepeatingList = false;  // the list starts again after its last file
  bool Shuffled = false;
  double Rate = 1.0;
  double Volume = 0.0;
  bool CanGoNext = false;
  bool CanGoPrevious = false;
  bool CanPlay = false;
  bool CanPause = false;
  bool CanSeek = false;
  std::uint64_t TrackRevision = 0;  // changes whenever the track's metadata does
  friend bool operator==(const MprisPlayerState&, const MprisPlayerState&) = default;
};

// The properties of the player interface whose values differ between the two states, in the order of
// the interface; Metadata when the revision differs; never Position.
std::vector<const char*> ChangedPlayerProperties(const MprisPlayerState& before, const MprisPlayerState& after);

// The value (floating) of a property of the player interface, but Position; null for a name the
// interface does not have.
GVariant* PlayerPropertyValue(const MprisPlayerState& state, const MprisTrack& track, std::string_view name);
// The same for the root interface, with the window's fullscreen state.
GVariant* RootPropertyValue(bool fullScreen, std::string_view name);

// Seconds as the interface counts time, in microseconds; 0 for a time that is not positive. The window
// knows times to the millisecond (its debug lines write them so): the rest of a float is left out.
std::int64_t MprisMicroseconds(double seconds);
// A speed of the player view as the interface tells it: to the thousandth the speed command carries.
double MprisRate(float rate);

// The volume a caller asks for, as a level of the volume scale: below 0 is 0, above 1 the scale's end
// (the interface's own rule); nothing for a value that is no number.
std::optional<int> VolumeLevelOfMpris(double volume);
// A level of the volume scale as the interface tells it: the scale's part of it, 0 to 1.
double MprisVolumeOfLevel(int level);

// What a Rate a caller sets comes to: 0 pauses (the interface's own rule), a rate within the player
// view's range is taken to the thousandth the speed command carries, anything else is refused.
struct MprisRateRequest {
  enum class Kind { Pause, Rate, Refused } What = Kind::Refused;
  float Value = 0.0f;
};
MprisRateRequest RateOfMpris(double rate);

// What a LoopStatus a caller sets comes to: "None" turns looping the file and repeating the list off,
// "Track" loops the file, "Playlist" repeats the list (the file playing no longer loops).
enum class MprisLoopRequest { Off, On, List, Invalid };
MprisLoopRequest LoopOfMpris(std::string_view status);

// The position SetPosition moves to, in seconds, or nothing when the call is to be ignored: a track
// other than the current run's, a position before 0 or after the length (the interface's rules).
std::optional<float> SetPositionTarget(std::string_view askedTrackId, const MprisTrack& current, std::int64_t position);

// The local file an OpenUri names ("file:" only, this machine's), or nothing.
std::optional<std::string> LocalFileOfUri(const std::string& uri);

}  // namespace app
