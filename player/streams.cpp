/*
 * Reads MPlayer's track, subtitle and chapter lines into TStreams. ParseStreamKey turns a
 * lower-case key without its prefix into a field and index, and ApplyStreamLine adds a track or
 * chapter for an id line or fills an entry already added. Each call reports whether anything
 * changed. Every list stays sorted by id, with no duplicates and at most kMaxListed entries, so
 * lookups can binary search. KeepChapters trims the chapter list, and ChapterAt maps a position to
 * a chapter.
 */
#include "player/streams.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "player/numbers.h"

namespace player {

std::string_view StreamQueryProperty(StreamQuery query) {
  // Indexed by the StreamQuery value, so the order here must follow the enumerators, one entry for
  // each of kStreamQueryKinds.
  constexpr std::array<std::string_view, kStreamQueryKinds> kProperties{"switch_audio", "sub_source",     "sub_file",
                                                                        "sub_demux",    "sub_visibility", "sub_delay"};
  return kProperties[static_cast<std::size_t>(query)];
}

std::optional<std::int32_t> ReadStreamId(std::string_view text) {
  // Only 1 to 9 decimal digits pass, so any value fits in int32 (at most 999999999); "1234567890"
  // fails on length alone.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // from_chars accepts a leading '-', so the sign check is needed: "-0" and "+3" give none, "12"
  // gives 12.
  if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
    return std::nullopt;
  return value;
}

namespace {

// "PREFIX" + N + "_" + FIELD, N read as an id.
std::optional<std::int32_t> IndexedKey(std::string_view key, std::string_view prefix, std::string_view field) {
  // Example: "aid_3_lang" with "aid_" and "lang" is longer than 4+4+1, has '_' at 5, and reads "3"
  // as the id; the length check keeps that id part non-empty.
  if (!key.starts_with(prefix) || key.size() <= prefix.size() + field.size() + 1) return std::nullopt;
  if (!key.ends_with(field) || key[key.size() - field.size() - 1] != '_') return std::nullopt;
  return ReadStreamId(key.substr(prefix.size(), key.size() - prefix.size() - field.size() - 1));
}

struct IndexedField {
  std::string_view Prefix;
  std::string_view Field;
  StreamField Result;
};

// No prefix and field pair repeats, so at most one entry can match a key.
constexpr std::array<IndexedField, 7> kIndexedFields{{
    {"aid_", "lang", StreamField::AudioLanguage},
    {"aid_", "name", StreamField::AudioName},
    {"sid_", "lang", StreamField::SubtitleLanguage},
    {"sid_", "name", StreamField::SubtitleName},
    {"chapter_", "start", StreamField::ChapterStart},
    {"chapter_", "end", StreamField::ChapterEnd},
    {"chapter_", "name", StreamField::ChapterName},
}};

// The entry of `list` with `id`, if listed. Lists are ordered by id.
template <class Entry, class IdOf>
Entry* Find(std::vector<Entry>& list, std::int32_t id, IdOf idOf) {
  // Binary search; correct only because Add keeps each list sorted by id.
  const auto at =
      std::lower_bound(list.begin(), list.end(), id, [&](const Entry& e, std::int32_t v) { return idOf(e) < v; });
  return at != list.end() && idOf(*at) == id ? &*at : nullptr;
}

template <class Entry, class IdOf>
bool Add(std::vector<Entry>& list, Entry entry, IdOf idOf) {
  // Inserts at the sorted place. It returns false for an id already listed or a full list, so a
  // repeated id line changes nothing and reports no change.
  const auto at = std::lower_bound(list.begin(), list.end(), idOf(entry),
                                   [&](const Entry& e, std::int32_t v) { return idOf(e) < v; });
  if (at != list.end() && idOf(*at) == idOf(entry)) return false;
  if (list.size() >= kMaxListed) return false;
  list.insert(at, std::move(entry));
  return true;
}

bool SetText(std::string& field, std::string_view value) {
  // Returning whether the field changed lets callers report a change only when a value differs.
  if (field == value) return false;
  field = value;
  return true;
}

bool SetSeconds(float& field, std::string_view milliseconds) {
  // Chapter times come in milliseconds: "1500" gives 1.5 seconds.
  const float seconds = StoreAsFloat(ReadNumber(milliseconds, 0.0) / 1000.0);
  if (field == seconds) return false;
  field = seconds;
  return true;
}

constexpr auto kTrackId = [](const TTrack& t) { return t.Id; };
constexpr auto kChapterIndex = [](const TChapter& c) { return c.Index; };

}  // namespace

StreamKey ParseStreamKey(std::string_view key) {
  if (key == "audio_id") return {StreamField::AudioId, 0};
  if (key == "subtitle_id") return {StreamField::SubtitleId, 0};
  if (key == "file_sub_id") return {StreamField::FileSubtitleId, 0};
  if (key == "file_sub_filename") return {StreamField::FileSubtitleName, 0};
  if (key == "chapter_id") return {StreamField::ChapterId, 0};
  for (const IndexedField& f : kIndexedFields) {
    if (const auto index = IndexedKey(key, f.Prefix, f.Field)) return {f.Result, *index};
  }
  return {};
}

// Returns true only when a list or value changed. A language, name or time for an id not yet
// listed is dropped, so it counts only after its id line.
bool ApplyStreamLine(TStreams& streams, StreamKey key, std::string_view value) {
  switch (key.Field) {
    case StreamField::AudioId:
    case StreamField::SubtitleId: {
      const auto id = ReadStreamId(value);
      if (!id) return false;
      auto& list = key.Field == StreamField::AudioId ? streams.AudioTracks : streams.SubtitleTracks;
      return Add(list, TTrack{*id, {}, {}}, kTrackId);
    }
    case StreamField::AudioLanguage:
    case StreamField::AudioName:
    case StreamField::SubtitleLanguage:
    case StreamField::SubtitleName: {
      const bool audio = key.Field == StreamField::AudioLanguage || key.Field == StreamField::AudioName;
      TTrack* track = Find(audio ? streams.AudioTracks : streams.SubtitleTracks, key.Index, kTrackId);
      if (!track) return false;
      const bool language = key.Field == StreamField::AudioLanguage || key.Field == StreamField::SubtitleLanguage;
      return SetText(language ? track->Language : track->Name, value);
    }
    case StreamField::ChapterId: {
      const auto index = ReadStreamId(value);
      return index && Add(streams.Chapters, TChapter{*index, 0.0f, 0.0f, {}}, kChapterIndex);
    }
    case StreamField::ChapterStart:
    case StreamField::ChapterEnd:
    case StreamField::ChapterName: {
      TChapter* chapter = Find(streams.Chapters, key.Index, kChapterIndex);
      if (!chapter) return false;
      if (key.Field == StreamField::ChapterName) return SetText(chapter->Name, value);
      return SetSeconds(key.Field == StreamField::ChapterStart ? chapter->Start : chapter->End, value);
    }
    case StreamField::FileSubtitleId:
    case StreamField::FileSubtitleName:
    // Subtitle file lines change nothing here.
    case StreamField::None: return false;
  }
  return false;
}

bool AddSubtitleFile(TStreams& streams, TSubtitleFile file) {
  return Add(streams.SubtitleFiles, std::move(file), [](const TSubtitleFile& f) { return f.Id; });
}

bool KeepChapters(TStreams& streams, std::int32_t count) {
  // Drops every chapter whose index is count or more: indices 0 to 4 with count 3 leave 0, 1 and
  // 2. It returns false when none was dropped.
  const auto from = std::lower_bound(streams.Chapters.begin(), streams.Chapters.end(), count,
                                     [](const TChapter& c, std::int32_t v) { return c.Index < v; });
  if (from == streams.Chapters.end()) return false;
  streams.Chapters.erase(from, streams.Chapters.end());
  return true;
}

std::int32_t ChapterAt(const std::vector<TChapter>& chapters, float seconds) {
  // A start up to 0.05 s after the position still counts as reached: with starts 0, 60 and 120,
  // position 59.97 gives chapter 1.
  constexpr float kAnswerHalfStep = 0.05f;
  std::int32_t current = -1;
  for (const TChapter& chapter : chapters) {
    // Stopping at the first later start assumes starts rise with index. Before the first chapter,
    // or with none, the result is -1.
    if (seconds + kAnswerHalfStep < chapter.Start) break;
    current = chapter.Index;
  }
  return current;
}

}  // namespace player
