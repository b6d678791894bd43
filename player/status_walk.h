// Applying one read of MPlayer's standard output to the control's playback fields: the walk over the
// lines of a read that takes answers and identification lines, removes the consumed ones, and reports
// what the tick must do next. Pure: side effects go through StatusWalkSink.
//
// MPlayer prints text taken from the file as it is, line ends included: tag names and values, chapter
// and stream titles, the file and folder names. Such text can hold any line, and nothing in the output
// marks where it ends, so a line counts only where MPlayer itself can have printed it (player/README.md).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/streams.h"

namespace player {

struct TVideoInfo {
  std::string Codec;
  std::string Format;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  float Fps = 0.0f;
  std::int32_t Bitrate = 0;
  friend bool operator==(const TVideoInfo&, const TVideoInfo&) = default;
};

// Whether the video stream is a picture attached to a sound file (its cover), which MPlayer reports as
// a video of 90000 frames a second (the clock of such a stream in libavformat) and draws only once.
bool IsAttachedPicture(const TVideoInfo& video);

struct TAudioInfo {
  std::string Codec;
  std::string Format;
  float Bitrate = 0.0f;
  std::int32_t Channels = 0;
  std::int32_t SampleRate = 0;
  friend bool operator==(const TAudioInfo&, const TAudioInfo&) = default;
};

// One entry of the clip information MPlayer prints for a file it opens, the file's tags as its reader
// gives them ("ID_CLIP_INFO_NAMEn=Title", "ID_CLIP_INFO_VALUEn=..."): the name and the value as
// printed, each up to its first line end (the rest of a value that holds line ends cannot be told from
// MPlayer's own lines). Text from the file: never interpreted here.
struct TClipInfo {
  std::string Name;
  std::string Value;
  friend bool operator==(const TClipInfo&, const TClipInfo&) = default;
};

// The clip information entries kept, numbered 0 to this less one: files carry a few dozen tags at most;
// a number beyond comes from forged text, and takes no memory.
inline constexpr std::size_t kClipInfoEntries = 64;

// The fields that identification lines write.
struct MediaProperties {
  TVideoInfo VideoInfo;
  TAudioInfo AudioInfo;
  float StartTime = 0.0f;
  float Duration = 0.0f;
  friend bool operator==(const MediaProperties&, const MediaProperties&) = default;
};

// Where MPlayer is with the file it opened, as its output tells: it opens the file (identification
// lines, and any text taken from the file) until it prints "Starting playback...", then plays it.
enum class OpenPhase { Opening, Playing };

// The fields that MPlayer's answers write.
struct PlaybackStatus {
  float Position = 0.0f;
  std::string LastTimeAnswer;
  bool TimeQueryPending = false;
  // MPlayer answers its queries in the order they came. The time queries sent to the running player
  // and not answered yet, and how many of the answers still to come were asked for before the latest
  // position write: those tell a position from before the seek and are not taken.
  std::uint32_t TimeQueriesUnanswered = 0;
  std::uint32_t StaleTimeAnswers = 0;
  bool VolumeQueryPending = false;
  // The volume and pause queries sent and not answered yet: an answer counts only against one of them.
  std::uint32_t VolumeQueriesUnanswered = 0;
  std::uint32_t PauseQueriesUnanswered = 0;
  float StartTime = 0.0f;
  float Duration = 0.0f;
  std::int32_t Volume = 0;
  bool Paused = false;
  TVideoInfo VideoInfo;
  TAudioInfo AudioInfo;
  OpenPhase Phase = OpenPhase::Opening;
  // The name MPlayer was given for the file it opens; it prints it back as it is.
  std::string OpenedName;
  // The identification fields as they were when the file began to open.
  MediaProperties AtOpen;
  // The opened file's clip information, by MPlayer's numbers (an entry no line named stays empty).
  std::vector<TClipInfo> ClipInfo;
  // The file's tracks and chapters, the subtitle files MPlayer loaded, and its answers about them.
  TStreams Streams;
  TStreamChoices Choices;
  // The stream queries sent and not answered yet, one count for each StreamQuery.
  std::array<std::uint32_t, kStreamQueryKinds> StreamQueriesUnanswered{};
  // The names given to "sub_load" that MPlayer has neither loaded nor refused yet, in order.
  std::vector<std::string> PendingSubtitleLoads;
  // Those of them that are to be listed only, not shown once loaded.
  std::vector<std::string> UnshownSubtitleLoads;
  // While the file opens: whether its track and chapter lines are still to come (MPlayer prints them
  // before the tags), and the subtitle files it loads, listed once its properties begin (at
  // "ID_FILENAME=", after all tags).
  bool StreamLinesOpen = true;
  std::vector<TSubtitleFile> OpeningSubtitleFiles;
  // While playing: the id of the file MPlayer named as loaded, until it prints the file's name.
  std::optional<std::int32_t> LoadedSubtitleId;
  friend bool operator==(const PlaybackStatus&, const PlaybackStatus&) = default;
};

// A file begins to open, in a new MPlayer or through "loadfile": its name as MPlayer got it, the
// identification fields as they are now; no clip information yet. Queries sent before are answered
// before the file opens, where answers are not taken, so their counts start again. The streams,
// choices and pending loads of the file before are forgotten.
void BeginOpen(PlaybackStatus& status, std::string_view name);
// A query was written to the running player.
void TimeQuerySent(PlaybackStatus& status);
void VolumeQuerySent(PlaybackStatus& status);
void PauseQuerySent(PlaybackStatus& status);
// MPlayer's line on standard error that it cannot read the volume (no sound output) answers a volume
// query: true when it counts, and then it is taken (volume 0, the query answered).
bool TakeVolumeFailure(PlaybackStatus& status, bool playbackLoopReached);
void StreamQuerySent(PlaybackStatus& status, StreamQuery query);
// A "sub_load" of `name` was written to the running player; `show`: the file is to be shown once loaded.
void SubtitleLoadSent(PlaybackStatus& status, std::string_view name, bool show = true);
// Of the files of pending loads that MPlayer loaded (in order), the id of the latest one that is to be
// shown; none when each was to be listed only. Each is no longer to be listed only.
std::optional<std::int32_t> TakeSubtitleFileToShow(PlaybackStatus& status, const std::vector<TSubtitleFile>& loaded);
// Loads MPlayer refused: none of them is to be listed only any more.
void SubtitleLoadsRefused(PlaybackStatus& status, const std::vector<std::string>& names);

// What one line of standard error said about the streams.
struct StreamErrorLine {
  // "Failed to get value of property 'P'." answering a stream query: the query answered, its choice
  // forgotten (MPlayer has none) unless `answered` says that this poll took an answer of that kind
  // from standard output, which may be the later one.
  bool QueryAnswered = false;
  bool ChoicesChanged = false;
  // "Cannot load subtitles 'NAME'." for a pending load: the name, no longer pending.
  std::optional<std::string> RefusedLoad;
};
// MPlayer ignores "sub_load" for a file without video and says nothing. Once it plays such a file (its
// playback loop reached: every property of the file was printed before), the pending loads are taken as
// refused: their names, no longer pending.
std::vector<std::string> TakeIgnoredSubtitleLoads(PlaybackStatus& status, bool playbackLoopReached);
// Whether a stream query or a subtitle load waits for its answer, which standard error may give.
bool StreamQueriesOrLoadsPending(const PlaybackStatus& status);
// Lines count like answers: once the playback loop is reached, each against a query or load still
// pending.
StreamErrorLine TakeStreamErrorLine(PlaybackStatus& status, std::string_view line, bool playbackLoopReached,
                                    const std::array<bool, kStreamQueryKinds>& answered);

// What the walk hands back to its caller while it runs.
class StatusWalkSink {
 public:
  enum class Next {
    Continue,  // go on with the walk
    Finish,    // stop walking; the line list and status are still valid (remove what was consumed)
    Abandon,   // stop at once and touch nothing more: the list or status may be gone
  };
  virtual ~StatusWalkSink() = default;
  // A time-position answer repeated the previous one: ask MPlayer whether it is paused.
  virtual void SendPauseQuery() = 0;
  // A screenshot line named this image (not yet joined to the working directory).
  virtual Next Screenshot(std::string_view imageName) = 0;
};

struct WalkOptions {
  bool OnPlayAssigned = false;
  bool OnPlayingAssigned = false;
  // MPlayer has taken from its standard input bytes written after the file began to open. It reads
  // its commands only once it plays the file, after every text it took from the file: from then on
  // its output is its own.
  bool PlaybackLoopReached = false;
};

struct WalkResult {
  bool Started = false;  // MPlayer's "starting playback..." seen while OnPlay is assigned
  bool Abandoned = false;
  bool StreamsChanged = false;  // a list of Streams or a value of Choices changed
  // The kinds of stream answers taken from this read.
  std::array<bool, kStreamQueryKinds> StreamAnswers{};
  // The files of pending loads that MPlayer loaded in this read, in order.
  std::vector<TSubtitleFile> LoadedSubtitleFiles;
};

// Walks `lines` (as read, not lower-cased), an unbroken piece of MPlayer's output that follows the
// pieces walked before.
//
// Lines that count:
// - The continuation lines of the opened file's name, where MPlayer prints it ("Playing NAME.",
//   "Load subtitles in FOLDER/", "ID_FILENAME=NAME"), are text.
// - The lines MPlayer prints once for each file it opens, after all text taken from the file and
//   before its start line ("ID_FILENAME=", "ID_LENGTH=", "ID_CLIP_INFO_...", ...), put the phase back
//   to Opening: a start line before one of them, in this read or an earlier one, came from the file.
//   A start line after the last of them in the read begins playback (Started, once per opening).
// - Identification lines ("ID_KEY=VALUE", any letter case) are taken while opening; within the read
//   the latest line of a key gives its value. The last "ID_FILENAME=" line begins the file's own
//   properties: each field it covers goes back to its value at the file's opening unless a later line
//   sets it, so that text before it leaves nothing behind. Text values are stored lower-cased.
// - Clip information lines ("ID_CLIP_INFO_NAMEn=", "ID_CLIP_INFO_VALUEn=", n a number below
//   kClipInfoEntries as MPlayer writes it) before the read's last "ID_FILENAME=" (MPlayer prints them
//   before it), as read, not lower-cased: within the read the latest line of an entry's name or value
//   gives it, and a later read's line replaces an earlier one's.
// - Answers ("ANS_KEY=VALUE") while playing, in order, each against one query of its kind still
//   unanswered; extra answers are text. The value of a counted answer is taken only once the playback
//   loop is reached and after the read's last start line: the latest of the read (time position:
//   unless every one of the read answers a query sent before the latest position write, and only with
//   OnPlaying assigned and its own query pending). Taken time, volume and stream answers are removed.
// - Track and chapter lines ("ID_AUDIO_ID=", "ID_AID_N_LANG=", "ID_SUBTITLE_ID=", "ID_CHAPTER_N_START=",
//   ...) while opening, in order, until the first line that MPlayer prints after them: "Clip info:"
//   (before the tags), "ID_CLIP_INFO_...", "Load subtitles in ...", "ID_FILE_SUB_...", or a line of the
//   file's properties. So no tag can add one. "ID_CHAPTERS=N" keeps the chapters below N.
// - Subtitle file lines ("ID_FILE_SUB_ID=", "ID_FILE_SUB_FILENAME=") while opening are gathered after
//   the last "ID_CLIP_INFO_..." line (the tags' end) and listed at "ID_FILENAME="; while playing, where
//   an answer could be taken, each is a file loaded by "sub_load", listed at once (a pending load of
//   that name is then done: LoadedSubtitleFiles).
// - Screenshot lines where an answer could be taken: sink.Screenshot for each, latest first; they and
//   "sending vfctrl_screenshot!" are removed. Finish stops the walk over identification and screenshot
//   lines (answers are settled for the whole read) and still removes the consumed lines; Abandon
//   returns at once with `lines` and `status` untouched from then on.
// Consumed lines are removed in one pass at the end so that the walk costs time linear in the number
// of lines.
WalkResult WalkOutputLines(std::vector<std::string>& lines, PlaybackStatus& status, const WalkOptions& options,
                           StatusWalkSink& sink);

}  // namespace player
