// What a file offers to choose from, as MPlayer names it while it opens the file: audio tracks,
// subtitle tracks, chapters, and the subtitle files it loaded; and the choices among them that it
// answers when asked. Pure.
//
// Languages, track names, chapter names and the names of subtitle files are text from the file or from
// the disk: they are kept as MPlayer printed them, as data (player/README.md says which lines count).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace player {

// An audio or subtitle track inside the file.
struct TTrack {
  std::int32_t Id = 0;   // what "switch_audio" or "sub_demux" takes
  std::string Language;  // "" when the file names none
  std::string Name;      // "" when the file names none
  friend bool operator==(const TTrack&, const TTrack&) = default;
};

// A subtitle file MPlayer loaded: beside the media file (found by itself) or given with "sub_load".
struct TSubtitleFile {
  std::int32_t Id = 0;   // what "sub_file" takes
  std::string Filename;  // as MPlayer printed it
  friend bool operator==(const TSubtitleFile&, const TSubtitleFile&) = default;
};

struct TChapter {
  std::int32_t Index = 0;  // what "seek_chapter" takes, from 0
  float Start = 0.0f;      // seconds on the file's time line (MPlayer prints milliseconds)
  float End = 0.0f;
  std::string Name;  // "" when the file names none
  friend bool operator==(const TChapter&, const TChapter&) = default;
};

// Each list is ordered by id (index), as MPlayer numbers them.
struct TStreams {
  std::vector<TTrack> AudioTracks;
  std::vector<TTrack> SubtitleTracks;
  std::vector<TSubtitleFile> SubtitleFiles;
  std::vector<TChapter> Chapters;
  friend bool operator==(const TStreams&, const TStreams&) = default;
};

// MPlayer's "sub_source": where the subtitles shown come from.
inline constexpr std::int32_t kSubtitleSourceNone = -1;
inline constexpr std::int32_t kSubtitleSourceFile = 0;
inline constexpr std::int32_t kSubtitleSourceVobsub = 1;
inline constexpr std::int32_t kSubtitleSourceTrack = 2;

// The choices as MPlayer last answered them. Empty: not asked since the file began to open, or MPlayer
// has no such value for this file (it answers that the property is unavailable).
struct TStreamChoices {
  std::optional<std::int32_t> AudioTrack;      // "switch_audio": a track's id, -1 for none
  std::optional<std::int32_t> SubtitleSource;  // "sub_source": one of kSubtitleSource...
  std::optional<std::int32_t> SubtitleFile;    // "sub_file": a file's id, -1 for none
  std::optional<std::int32_t> SubtitleTrack;   // "sub_demux": a track's id, -1 for none
  std::optional<bool> SubtitlesVisible;        // "sub_visibility"
  std::optional<float> SubtitleDelay;          // "sub_delay", seconds
  friend bool operator==(const TStreamChoices&, const TStreamChoices&) = default;
};

// The queries of those choices, one for each property.
enum class StreamQuery { AudioTrack, SubtitleSource, SubtitleFile, SubtitleTrack, SubtitleVisibility, SubtitleDelay };
inline constexpr std::size_t kStreamQueryKinds = 6;
inline constexpr std::array<StreamQuery, kStreamQueryKinds> kStreamQueries{
    StreamQuery::AudioTrack,    StreamQuery::SubtitleSource,     StreamQuery::SubtitleFile,
    StreamQuery::SubtitleTrack, StreamQuery::SubtitleVisibility, StreamQuery::SubtitleDelay};
// MPlayer's name of the property a query asks for ("switch_audio", "sub_source", ...).
std::string_view StreamQueryProperty(StreamQuery query);

// The keys of MPlayer's identification lines about streams, lower-cased and without "id_".
enum class StreamField {
  None,
  AudioId,           // "audio_id", the id in the value
  AudioLanguage,     // "aid_N_lang"
  AudioName,         // "aid_N_name"
  SubtitleId,        // "subtitle_id", the id in the value
  SubtitleLanguage,  // "sid_N_lang"
  SubtitleName,      // "sid_N_name"
  FileSubtitleId,    // "file_sub_id", the id in the value
  FileSubtitleName,  // "file_sub_filename"
  ChapterId,         // "chapter_id", the index in the value
  ChapterStart,      // "chapter_N_start", milliseconds
  ChapterEnd,        // "chapter_N_end", milliseconds
  ChapterName,       // "chapter_N_name"
};

struct StreamKey {
  StreamField Field = StreamField::None;
  std::int32_t Index = 0;  // N of the keys that hold one
  friend bool operator==(const StreamKey&, const StreamKey&) = default;
};

// N is one to nine decimal digits; any other key is None.
StreamKey ParseStreamKey(std::string_view loweredKey);

// An id or index in a value: one to nine decimal digits, nothing else.
std::optional<std::int32_t> ReadStreamId(std::string_view text);

// Applies one identification line to the lists: an id line adds its track or chapter (at most
// kMaxListed in a list; the rest are left out), a line of a field sets it on the track or chapter it
// names if that one is listed (MPlayer prints the id line first). `value` is the line's value as
// printed (letter case kept). File subtitle lines are not handled here (see the walk). True when a
// list changed.
bool ApplyStreamLine(TStreams& streams, StreamKey key, std::string_view value);
inline constexpr std::size_t kMaxListed = 1024;

// Lists a subtitle file (at most kMaxListed); true when it was not listed.
bool AddSubtitleFile(TStreams& streams, TSubtitleFile file);

// Keeps the chapters whose index is below `count` (MPlayer's own count, "ID_CHAPTERS="). True when
// one went.
bool KeepChapters(TStreams& streams, std::int32_t count);

// The chapter in which a moment of the file's time line lies, as MPlayer counts it: the one before the
// first chapter that starts later; -1 before the first one or without chapters. Positions come with
// one decimal ("ANS_TIME_POSITION=2.0"), so a moment less than 0.05 s before a start counts as in that
// chapter.
std::int32_t ChapterAt(const std::vector<TChapter>& chapters, float seconds);

}  // namespace player
