#include "player/status_walk.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "player/numbers.h"
#include "player/output_lines.h"

namespace player {

bool IsAttachedPicture(const TVideoInfo& video) { return video.Fps > 89999.5f && video.Fps < 90000.5f; }

void BeginOpen(PlaybackStatus& status, std::string_view name) {
  status.Phase = OpenPhase::Opening;
  status.OpenedName = name;
  status.AtOpen = {status.VideoInfo, status.AudioInfo, status.StartTime, status.Duration};
  status.ClipInfo.clear();
  status.TimeQueryPending = false;
  status.TimeQueriesUnanswered = 0;
  status.StaleTimeAnswers = 0;
  status.VolumeQueriesUnanswered = 0;
  status.PauseQueriesUnanswered = 0;
  status.Streams = {};
  status.Choices = {};
  status.StreamQueriesUnanswered = {};
  status.PendingSubtitleLoads.clear();
  status.UnshownSubtitleLoads.clear();
  status.StreamLinesOpen = true;
  status.OpeningSubtitleFiles.clear();
  status.LoadedSubtitleId.reset();
}

void TimeQuerySent(PlaybackStatus& status) {
  status.TimeQueryPending = true;
  ++status.TimeQueriesUnanswered;
}

void VolumeQuerySent(PlaybackStatus& status) { ++status.VolumeQueriesUnanswered; }

void PauseQuerySent(PlaybackStatus& status) { ++status.PauseQueriesUnanswered; }

bool TakeVolumeFailure(PlaybackStatus& status, bool playbackLoopReached) {
  if (!status.VolumeQueryPending || status.VolumeQueriesUnanswered == 0 || !playbackLoopReached) return false;
  --status.VolumeQueriesUnanswered;
  status.Volume = 0;
  status.VolumeQueryPending = false;
  return true;
}

void StreamQuerySent(PlaybackStatus& status, StreamQuery query) {
  ++status.StreamQueriesUnanswered[static_cast<std::size_t>(query)];
}

void SubtitleLoadSent(PlaybackStatus& status, std::string_view name, bool show) {
  status.PendingSubtitleLoads.emplace_back(name);
  if (!show) status.UnshownSubtitleLoads.emplace_back(name);
}

std::optional<std::int32_t> TakeSubtitleFileToShow(PlaybackStatus& status, const std::vector<TSubtitleFile>& loaded) {
  std::optional<std::int32_t> shown;
  std::vector<std::string>& unshown = status.UnshownSubtitleLoads;
  for (const TSubtitleFile& file : loaded) {
    const auto listedOnly = std::find(unshown.begin(), unshown.end(), file.Filename);
    if (listedOnly == unshown.end())
      shown = file.Id;
    else
      unshown.erase(listedOnly);
  }
  return shown;
}

void SubtitleLoadsRefused(PlaybackStatus& status, const std::vector<std::string>& names) {
  std::vector<std::string>& unshown = status.UnshownSubtitleLoads;
  for (const std::string& name : names)
    if (const auto at = std::find(unshown.begin(), unshown.end(), name); at != unshown.end()) unshown.erase(at);
}

namespace {

// The stream query an answer key answers.
std::optional<StreamQuery> StreamQueryOf(AnswerKey key) {
  switch (key) {
    case AnswerKey::SwitchAudio: return StreamQuery::AudioTrack;
    case AnswerKey::SubSource: return StreamQuery::SubtitleSource;
    case AnswerKey::SubFile: return StreamQuery::SubtitleFile;
    case AnswerKey::SubDemux: return StreamQuery::SubtitleTrack;
    case AnswerKey::SubVisibility: return StreamQuery::SubtitleVisibility;
    case AnswerKey::SubDelay: return StreamQuery::SubtitleDelay;
    default: return std::nullopt;
  }
}

// An id, or -1 for none: optional "-" and decimal digits within int32.
std::optional<std::int32_t> ReadChoiceId(std::string_view text) {
  std::int32_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value, 10);
  if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
  return value;
}

// Sets one choice from an answer's value (lower-cased); an answer MPlayer would not give leaves it
// unknown. True when it changed.
bool SetChoice(TStreamChoices& choices, StreamQuery query, std::string_view value) {
  auto set = [](auto& field, auto read) {
    if (field == read) return false;
    field = read;
    return true;
  };
  switch (query) {
    case StreamQuery::AudioTrack: return set(choices.AudioTrack, ReadChoiceId(value));
    case StreamQuery::SubtitleSource: return set(choices.SubtitleSource, ReadChoiceId(value));
    case StreamQuery::SubtitleFile: return set(choices.SubtitleFile, ReadChoiceId(value));
    case StreamQuery::SubtitleTrack: return set(choices.SubtitleTrack, ReadChoiceId(value));
    case StreamQuery::SubtitleVisibility: {
      std::optional<bool> visible;
      if (value == "yes" || value == "no") visible = value == "yes";
      return set(choices.SubtitlesVisible, visible);
    }
    case StreamQuery::SubtitleDelay: {
      const double seconds = ReadNumber(value, std::numeric_limits<double>::quiet_NaN());
      return set(choices.SubtitleDelay, std::isnan(seconds) ? std::optional<float>() : StoreAsFloat(seconds));
    }
  }
  return false;
}

// Forgets one choice: MPlayer has none for this file.
bool ForgetChoice(TStreamChoices& choices, StreamQuery query) {
  auto forget = [](auto& field) { return std::exchange(field, std::nullopt).has_value(); };
  switch (query) {
    case StreamQuery::AudioTrack: return forget(choices.AudioTrack);
    case StreamQuery::SubtitleSource: return forget(choices.SubtitleSource);
    case StreamQuery::SubtitleFile: return forget(choices.SubtitleFile);
    case StreamQuery::SubtitleTrack: return forget(choices.SubtitleTrack);
    case StreamQuery::SubtitleVisibility: return forget(choices.SubtitlesVisible);
    case StreamQuery::SubtitleDelay: return forget(choices.SubtitleDelay);
  }
  return false;
}

}  // namespace

std::vector<std::string> TakeIgnoredSubtitleLoads(PlaybackStatus& status, bool playbackLoopReached) {
  if (!playbackLoopReached || status.Phase != OpenPhase::Playing || status.VideoInfo.Width > 0) return {};
  return std::exchange(status.PendingSubtitleLoads, {});
}

bool StreamQueriesOrLoadsPending(const PlaybackStatus& status) {
  return !status.PendingSubtitleLoads.empty() ||
         std::any_of(status.StreamQueriesUnanswered.begin(), status.StreamQueriesUnanswered.end(),
                     [](std::uint32_t count) { return count > 0; });
}

StreamErrorLine TakeStreamErrorLine(PlaybackStatus& status, std::string_view line, bool playbackLoopReached,
                                    const std::array<bool, kStreamQueryKinds>& answered) {
  StreamErrorLine result;
  if (!playbackLoopReached) return result;
  constexpr std::string_view kFailedQuery = "Failed to get value of property '";
  constexpr std::string_view kRefusedLoad = "Cannot load subtitles '";
  if (line.starts_with(kFailedQuery) && line.ends_with("'.")) {
    const std::string_view property = line.substr(kFailedQuery.size(), line.size() - kFailedQuery.size() - 2);
    for (const StreamQuery query : kStreamQueries) {
      const auto kind = static_cast<std::size_t>(query);
      if (property != StreamQueryProperty(query) || status.StreamQueriesUnanswered[kind] == 0) continue;
      --status.StreamQueriesUnanswered[kind];
      result.QueryAnswered = true;
      result.ChoicesChanged = !answered[kind] && ForgetChoice(status.Choices, query);
    }
  } else if (line.starts_with(kRefusedLoad) && line.ends_with("'.")) {
    const std::string_view name = line.substr(kRefusedLoad.size(), line.size() - kRefusedLoad.size() - 2);
    auto& pending = status.PendingSubtitleLoads;
    const auto at = std::find(pending.begin(), pending.end(), name);
    if (at != pending.end()) {
      result.RefusedLoad = std::move(*at);
      pending.erase(at);
    }
  }
  return result;
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Which identification keys have already been taken in this read. The walk over them runs from the
// latest line back, so the first line seen for a key is the latest one, and its value is the one that
// stays.
class TakenKeys {
 public:
  // True the first time a key is offered, false afterwards.
  bool TakeFirst(AnswerKey key) {
    bool& taken = taken_[static_cast<std::size_t>(key)];
    if (taken) return false;
    taken = true;
    return true;
  }
  bool Taken(AnswerKey key) const { return taken_[static_cast<std::size_t>(key)]; }

 private:
  std::array<bool, static_cast<std::size_t>(AnswerKey::AudioBitrate) + 1> taken_{};
};

// Removes the consumed lines in one pass, keeping the order of the others.
void RemoveConsumed(std::vector<std::string>& lines, const std::vector<bool>& consumed) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (consumed[i]) continue;
    if (kept != i) lines[kept] = std::move(lines[i]);
    ++kept;
  }
  lines.resize(kept);
}

bool IsIdentificationKey(AnswerKey key) {
  switch (key) {
    case AnswerKey::VideoWidth:
    case AnswerKey::VideoHeight:
    case AnswerKey::VideoFps:
    case AnswerKey::VideoFormat:
    case AnswerKey::VideoCodec:
    case AnswerKey::VideoBitrate:
    case AnswerKey::StartTime:
    case AnswerKey::Length:
    case AnswerKey::AudioRate:
    case AnswerKey::AudioNch:
    case AnswerKey::AudioFormat:
    case AnswerKey::AudioCodec:
    case AnswerKey::AudioBitrate: return true;
    default: return false;
  }
}

void ApplyIdentification(AnswerKey key, std::string_view value, PlaybackStatus& status) {
  switch (key) {
    case AnswerKey::VideoWidth: status.VideoInfo.Width = ReadWhole(value); break;
    case AnswerKey::VideoHeight: status.VideoInfo.Height = ReadWhole(value); break;
    case AnswerKey::VideoFps: status.VideoInfo.Fps = StoreAsFloat(ReadNumber(value, 0.0)); break;
    case AnswerKey::VideoFormat: status.VideoInfo.Format = value; break;
    case AnswerKey::VideoCodec: status.VideoInfo.Codec = value; break;
    case AnswerKey::VideoBitrate: status.VideoInfo.Bitrate = ReadWhole(value); break;
    case AnswerKey::StartTime: status.StartTime = StoreAsFloat(ReadNumber(value, 0.0)); break;
    case AnswerKey::Length: status.Duration = StoreAsFloat(ReadNumber(value, -1.0)); break;
    case AnswerKey::AudioRate: status.AudioInfo.SampleRate = ReadWhole(value); break;
    case AnswerKey::AudioNch: status.AudioInfo.Channels = ReadWhole(value); break;
    case AnswerKey::AudioFormat: status.AudioInfo.Format = value; break;
    case AnswerKey::AudioCodec: status.AudioInfo.Codec = value; break;
    case AnswerKey::AudioBitrate: status.AudioInfo.Bitrate = static_cast<float>(ReadWhole(value)); break;
    default: break;
  }
}

// The fields that the file's own properties lines cover go back to their values at the opening,
// unless a later line of the read already set them. The video codec is named before the file's tags
// and before its properties, so it is not among them.
void RestoreUntaken(const TakenKeys& taken, PlaybackStatus& status) {
  const MediaProperties& was = status.AtOpen;
  auto restore = [&](AnswerKey key, auto& field, const auto& value) {
    if (!taken.Taken(key)) field = value;
  };
  restore(AnswerKey::VideoWidth, status.VideoInfo.Width, was.VideoInfo.Width);
  restore(AnswerKey::VideoHeight, status.VideoInfo.Height, was.VideoInfo.Height);
  restore(AnswerKey::VideoFps, status.VideoInfo.Fps, was.VideoInfo.Fps);
  restore(AnswerKey::VideoFormat, status.VideoInfo.Format, was.VideoInfo.Format);
  restore(AnswerKey::VideoBitrate, status.VideoInfo.Bitrate, was.VideoInfo.Bitrate);
  restore(AnswerKey::StartTime, status.StartTime, was.StartTime);
  restore(AnswerKey::Length, status.Duration, was.Duration);
  restore(AnswerKey::AudioRate, status.AudioInfo.SampleRate, was.AudioInfo.SampleRate);
  restore(AnswerKey::AudioNch, status.AudioInfo.Channels, was.AudioInfo.Channels);
  restore(AnswerKey::AudioFormat, status.AudioInfo.Format, was.AudioInfo.Format);
  restore(AnswerKey::AudioCodec, status.AudioInfo.Codec, was.AudioInfo.Codec);
  restore(AnswerKey::AudioBitrate, status.AudioInfo.Bitrate, was.AudioInfo.Bitrate);
}

// Which part of a clip information entry a line names, and the entry's number.
struct ClipInfoLine {
  bool Value = false;  // "clip_info_valueN", else "clip_info_nameN"
  std::size_t Number = 0;
};

// A lower-cased key "clip_info_nameN" or "clip_info_valueN", N written as MPlayer writes a number
// (no sign, no leading zero) and below kClipInfoEntries.
std::optional<ClipInfoLine> ReadClipInfoKey(std::string_view key) {
  constexpr std::string_view kName = "clip_info_name", kValue = "clip_info_value";
  ClipInfoLine line;
  if (key.starts_with(kValue)) {
    line.Value = true;
    key.remove_prefix(kValue.size());
  } else if (key.starts_with(kName)) {
    key.remove_prefix(kName.size());
  } else {
    return std::nullopt;
  }
  if (key.empty() || key.size() > 2 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    line.Number = line.Number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (line.Number >= kClipInfoEntries) return std::nullopt;
  return line;
}

// What the first pass learns of a read: where the lines are that move the phase, and which answers
// count against the queries.
struct ReadShape {
  std::vector<bool> nameText;        // continuation lines of the opened file's name
  std::size_t lastOpening = kNone;   // the last line that MPlayer prints only while it opens a file
  std::size_t lastFilename = kNone;  // the last "id_filename=" line
  std::size_t firstStart = kNone;    // the first start line after lastOpening
  std::size_t lastStart = kNone;     // the last start line of the read
  std::vector<std::size_t> times;    // counted time-position answers, in order
  std::vector<std::size_t> volumes;  // counted volume answers, in order
  std::vector<std::size_t> pauses;   // counted pause answers, in order
  // counted stream answers, in order, for each StreamQuery
  std::array<std::vector<std::size_t>, kStreamQueryKinds> streamAnswers;
  // the lines about streams, and those that MPlayer prints after its track and chapter lines
  std::vector<std::size_t> streamLines;
};

// Whether `index` comes after `mark`, or there is no mark.
bool After(std::size_t index, std::size_t mark) { return mark == kNone || index > mark; }

// The answers the control takes: those to its own queries.
bool IsQueryAnswer(AnswerKey key) {
  return key == AnswerKey::TimePosition || key == AnswerKey::Volume || key == AnswerKey::Pause ||
         StreamQueryOf(key).has_value();
}

// The lines that MPlayer prints while it opens a file after its track and chapter lines, which are not
// identification lines: the heading of the tags and the folder where it looks for subtitle files.
bool FollowsStreamLines(std::string_view lowered) {
  return lowered == "clip info:" || lowered.starts_with("load subtitles in ");
}

class ReadWalk {
 public:
  ReadWalk(std::vector<std::string>& lines, PlaybackStatus& status, const WalkOptions& options, StatusWalkSink& sink)
      : lines_(lines), status_(status), options_(options), sink_(sink), consumed_(lines.size(), false) {}

  WalkResult Run() {
    Shape();
    const bool wasOpening = status_.Phase == OpenPhase::Opening;
    const bool reopened = shape_.lastOpening != kNone;
    if (shape_.firstStart != kNone) {
      status_.Phase = OpenPhase::Playing;
      result_.Started = options_.OnPlayAssigned && (wasOpening || reopened);
    } else if (reopened) {
      status_.Phase = OpenPhase::Opening;
    }
    TakeStreamLines();
    if (!WalkBack()) return result_;
    SettleAnswers();
    if (anyConsumed_) RemoveConsumed(lines_, consumed_);
    return result_;
  }

 private:
  // Whether line `index` lies where MPlayer plays the file: after a start line that no line of an
  // opening follows, in this read or (with no line of an opening in it) in an earlier one.
  bool Playing(std::size_t index) const {
    if (shape_.firstStart != kNone && index > shape_.firstStart) return true;
    return shape_.lastOpening == kNone && phaseBefore_ == OpenPhase::Playing;
  }

  // Whether a counted answer or a screenshot line on line `index` is MPlayer's own: printed once it
  // reads its commands, so after the real start line, which is the last one it printed before.
  bool Takeable(std::size_t index) const {
    return options_.PlaybackLoopReached && Playing(index) && After(index, shape_.lastStart);
  }

  void Classify(std::size_t index) {
    if (shape_.nameText[index]) {
      line_ = {};
      return;
    }
    AssignLowerAscii(lowered_, lines_[index]);
    line_ = ClassifyLine(lowered_);
  }

  void Shape() {
    phaseBefore_ = status_.Phase;
    shape_.nameText.assign(lines_.size(), false);
    const std::vector<std::vector<std::string>> echoes = NameEchoes(status_.OpenedName);
    if (!echoes.empty()) MarkNameContinuations(lines_, echoes, shape_.nameText);
    std::vector<std::size_t> answers;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      Classify(i);
      if (line_.Kind == LineKind::Answer && line_.Identification &&
          (OpensFile(line_) || ParseStreamKey(line_.KeyText).Field != StreamField::None)) {
        shape_.streamLines.push_back(i);
      } else if (line_.Kind == LineKind::Other && !shape_.nameText[i] && FollowsStreamLines(lowered_)) {
        shape_.streamLines.push_back(i);
      }
      if (OpensFile(line_)) {
        shape_.lastOpening = i;
        shape_.firstStart = kNone;
        answers.clear();  // in an opening: nothing there answers a query
        if (line_.KeyText == "filename") shape_.lastFilename = i;
      } else if (line_.Kind == LineKind::StartingPlayback) {
        if (shape_.firstStart == kNone) shape_.firstStart = i;
        shape_.lastStart = i;
      } else if (line_.Kind == LineKind::Answer && !line_.Identification && IsQueryAnswer(line_.Key)) {
        answers.push_back(i);
      }
    }
    // Answers count while MPlayer plays, in order, each against one query of its kind.
    std::uint32_t times = status_.TimeQueriesUnanswered;
    std::uint32_t volumes = status_.VolumeQueriesUnanswered;
    std::uint32_t pauses = status_.PauseQueriesUnanswered;
    std::array<std::uint32_t, kStreamQueryKinds> streams = status_.StreamQueriesUnanswered;
    for (std::size_t i : answers) {
      if (!Playing(i)) continue;
      Classify(i);
      if (const auto query = StreamQueryOf(line_.Key)) {
        const auto kind = static_cast<std::size_t>(*query);
        if (streams[kind] > 0) {
          --streams[kind];
          shape_.streamAnswers[kind].push_back(i);
        }
      } else if (line_.Key == AnswerKey::TimePosition && times > 0) {
        --times;
        shape_.times.push_back(i);
      } else if (line_.Key == AnswerKey::Volume && volumes > 0) {
        --volumes;
        shape_.volumes.push_back(i);
      } else if (line_.Key == AnswerKey::Pause && pauses > 0) {
        --pauses;
        shape_.pauses.push_back(i);
      }
    }
  }

  void Consume(std::size_t index) {
    consumed_[index] = true;
    anyConsumed_ = true;
  }

  // Identification and screenshot lines, from the latest back. False when the sink abandoned the walk.
  bool WalkBack() {
    TakenKeys taken;
    for (std::size_t i = lines_.size(); i-- > 0;) {
      Classify(i);
      if (i == shape_.lastFilename) RestoreUntaken(taken, status_);
      switch (line_.Kind) {
        case LineKind::Answer:
          // Lines before the file's own properties are text from the file; the codec name comes before
          // them.
          if (line_.Identification && IsIdentificationKey(line_.Key) && !Playing(i) &&
              (After(i, shape_.lastFilename) || line_.Key == AnswerKey::VideoCodec) && taken.TakeFirst(line_.Key)) {
            ApplyIdentification(line_.Key, line_.Value, status_);
          } else if (line_.Identification && line_.Key == AnswerKey::Other &&
                     (shape_.lastFilename == kNone || i < shape_.lastFilename)) {
            TakeClipInfo(i);
          }
          break;
        case LineKind::Screenshot: {
          if (!Takeable(i)) break;
          Consume(i);
          const StatusWalkSink::Next next = sink_.Screenshot(ScreenshotImageName(lowered_));
          if (next == StatusWalkSink::Next::Abandon) {
            result_.Abandoned = true;
            return false;
          }
          if (next == StatusWalkSink::Next::Finish) return true;
          break;
        }
        case LineKind::VfctrlScreenshot:
          if (Takeable(i)) Consume(i);
          break;
        case LineKind::StartingPlayback:
        case LineKind::Other: break;
      }
    }
    return true;
  }

  // A clip information line, unless a later line of the read already gave the same part of its entry.
  void TakeClipInfo(std::size_t index) {
    const std::optional<ClipInfoLine> key = ReadClipInfoKey(line_.KeyText);
    if (!key) return;
    std::vector<bool>& taken = key->Value ? clipValuesTaken_ : clipNamesTaken_;
    if (taken.empty()) taken.assign(kClipInfoEntries, false);
    if (taken[key->Number]) return;
    taken[key->Number] = true;
    std::vector<TClipInfo>& entries = status_.ClipInfo;
    if (entries.size() <= key->Number) entries.resize(key->Number + 1);
    // The value as printed: from the original line, after the first "=" (ASCII lower-casing keeps
    // every byte's place).
    const std::string_view line = lines_[index];
    const std::string_view printed = line.substr(line.find('=') + 1);
    (key->Value ? entries[key->Number].Value : entries[key->Number].Name) = printed;
  }

  // The latest takeable line of `counted`, if any.
  std::optional<std::size_t> LatestTakeable(const std::vector<std::size_t>& counted) const {
    for (auto it = counted.rbegin(); it != counted.rend(); ++it)
      if (Takeable(*it)) return *it;
    return std::nullopt;
  }

  void SettleAnswers() {
    status_.VolumeQueriesUnanswered -= static_cast<std::uint32_t>(shape_.volumes.size());
    if (const auto latest = LatestTakeable(shape_.volumes)) {
      Classify(*latest);
      status_.Volume = ReadVolume(line_.Value);
      status_.VolumeQueryPending = false;
      for (std::size_t i : shape_.volumes)
        if (Takeable(i)) Consume(i);
    }
    status_.PauseQueriesUnanswered -= static_cast<std::uint32_t>(shape_.pauses.size());
    if (const auto latest = LatestTakeable(shape_.pauses)) {
      Classify(*latest);
      status_.Paused = line_.Value == "yes";
    }
    SettleStreamAnswers();
    SettleTimeAnswers();
  }

  void SettleStreamAnswers() {
    for (const StreamQuery query : kStreamQueries) {
      const auto kind = static_cast<std::size_t>(query);
      const std::vector<std::size_t>& counted = shape_.streamAnswers[kind];
      status_.StreamQueriesUnanswered[kind] -= static_cast<std::uint32_t>(counted.size());
      const auto latest = LatestTakeable(counted);
      if (!latest) continue;
      Classify(*latest);
      result_.StreamAnswers[kind] = true;
      if (SetChoice(status_.Choices, query, line_.Value)) result_.StreamsChanged = true;
      for (std::size_t i : counted)
        if (Takeable(i)) Consume(i);
    }
  }

  // The value of the line last classified as it was printed, letter case kept.
  std::string_view OriginalValue(std::size_t index) const {
    return std::string_view(lines_[index]).substr(static_cast<std::size_t>(line_.Value.data() - lowered_.data()));
  }

  void Changed(bool changed) {
    if (changed) result_.StreamsChanged = true;
  }

  // The lines about tracks, chapters and subtitle files, in order.
  void TakeStreamLines() {
    for (std::size_t i : shape_.streamLines) {
      Classify(i);
      const bool identification = line_.Kind == LineKind::Answer;
      const StreamKey key = identification ? ParseStreamKey(line_.KeyText) : StreamKey{};
      if (Playing(i)) {
        // What MPlayer prints of its own while it plays: the subtitle files "sub_load" loaded.
        if (Takeable(i)) TakeLoadedFile(key, i);
        continue;
      }
      if (!identification) {
        status_.StreamLinesOpen = false;
        continue;
      }
      switch (key.Field) {
        case StreamField::FileSubtitleId:
          status_.StreamLinesOpen = false;
          if (const auto id = ReadStreamId(line_.Value)) status_.OpeningSubtitleFiles.push_back({*id, {}});
          break;
        case StreamField::FileSubtitleName: {
          status_.StreamLinesOpen = false;
          std::vector<TSubtitleFile>& files = status_.OpeningSubtitleFiles;
          if (!files.empty() && files.back().Filename.empty()) files.back().Filename = OriginalValue(i);
          break;
        }
        case StreamField::None: TakeOpeningLine(); break;
        default:
          if (status_.StreamLinesOpen) Changed(ApplyStreamLine(status_.Streams, key, OriginalValue(i)));
          break;
      }
    }
  }

  // A line that MPlayer prints once for each file after its track and chapter lines.
  void TakeOpeningLine() {
    status_.StreamLinesOpen = false;
    if (line_.KeyText.starts_with("clip_info_")) {
      // Subtitle file lines before the end of the tags came from them.
      status_.OpeningSubtitleFiles.clear();
    } else if (line_.KeyText == "filename") {
      TStreams loaded;
      for (const TSubtitleFile& file : status_.OpeningSubtitleFiles)
        if (!file.Filename.empty()) AddSubtitleFile(loaded, file);
      if (loaded.SubtitleFiles != status_.Streams.SubtitleFiles) {
        status_.Streams.SubtitleFiles = std::move(loaded.SubtitleFiles);
        Changed(true);
      }
    } else if (line_.KeyText == "chapters") {
      if (const auto count = ReadStreamId(line_.Value)) Changed(KeepChapters(status_.Streams, *count));
    }
  }

  // A subtitle file line printed while playing: "ID_FILE_SUB_ID=" then "ID_FILE_SUB_FILENAME=", for a
  // file that "sub_load" loaded.
  void TakeLoadedFile(StreamKey key, std::size_t index) {
    if (key.Field == StreamField::FileSubtitleId) {
      status_.LoadedSubtitleId = ReadStreamId(line_.Value);
      return;
    }
    if (key.Field != StreamField::FileSubtitleName || !status_.LoadedSubtitleId) return;
    TSubtitleFile file{*std::exchange(status_.LoadedSubtitleId, std::nullopt), std::string(OriginalValue(index))};
    Changed(AddSubtitleFile(status_.Streams, file));
    std::vector<std::string>& pending = status_.PendingSubtitleLoads;
    const auto at = std::find(pending.begin(), pending.end(), file.Filename);
    if (at == pending.end()) return;
    pending.erase(at);
    result_.LoadedSubtitleFiles.push_back(std::move(file));
  }

  // Counts the time answers against the queries and takes the latest one unless it answers a query
  // sent before the latest position write.
  void SettleTimeAnswers() {
    const auto count = static_cast<std::uint32_t>(shape_.times.size());
    if (count == 0) return;
    const std::uint32_t stale = std::min(status_.StaleTimeAnswers, count);
    status_.StaleTimeAnswers -= stale;
    status_.TimeQueriesUnanswered -= count;
    // Every answer of the read was asked for before the seek: the stored target stays.
    if (stale == count) return;
    // Only the answer to our own pending query is taken; once taken, the query is answered, so an
    // earlier answer in the same read stays in the list.
    const std::size_t latest = shape_.times.back();
    if (!options_.OnPlayingAssigned || !status_.TimeQueryPending || !Takeable(latest)) return;
    Classify(latest);
    const std::string value(line_.Value);
    // The same position twice: playback may have stopped moving, so ask whether it is paused.
    if (value == status_.LastTimeAnswer) sink_.SendPauseQuery();
    status_.LastTimeAnswer = value;
    status_.Position = StoreAsFloat(ReadNumber(value, 0.0) - static_cast<double>(status_.StartTime));
    status_.TimeQueryPending = false;
    Consume(latest);
  }

  std::vector<std::string>& lines_;
  PlaybackStatus& status_;
  const WalkOptions& options_;
  StatusWalkSink& sink_;
  OpenPhase phaseBefore_ = OpenPhase::Opening;
  ReadShape shape_;
  std::vector<bool> consumed_;
  bool anyConsumed_ = false;
  WalkResult result_;
  // The clip information entries whose name or value a later line of the read gave (empty until the
  // read holds one).
  std::vector<bool> clipNamesTaken_;
  std::vector<bool> clipValuesTaken_;
  std::string lowered_;  // reused for every line: one buffer for the whole walk
  ClassifiedLine line_;  // the line last classified; its views point into lowered_
};

}  // namespace

WalkResult WalkOutputLines(std::vector<std::string>& lines, PlaybackStatus& status, const WalkOptions& options,
                           StatusWalkSink& sink) {
  return ReadWalk(lines, status, options, sink).Run();
}

}  // namespace player
