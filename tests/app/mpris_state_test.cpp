// What the window shows on the session bus as a media player, without a bus: the tags taken from
// MPlayer's identification lines, the track's metadata, which properties a change of state signals,
// and what callers' values come to.
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/glib_memory.h"
#include "app/logic/mpris_state.h"

namespace {

using VariantPtr = app::GlibOwned<GVariant, g_variant_unref>;

VariantPtr Own(GVariant* value) { return VariantPtr(value ? g_variant_ref_sink(value) : nullptr); }

std::string Printed(GVariant* value) { return app::TakeGlibString(g_variant_print(value, TRUE)); }

// Lines as MPlayer prints them while it opens a Matroska file with three tags, its own lines around.
const std::vector<std::string> kOpening = {
    " title: Été à Paris",        "ID_CLIP_INFO_NAME0=title",           "ID_CLIP_INFO_VALUE0=Été à Paris",
    "ID_CLIP_INFO_NAME1=ALBUM",   "ID_CLIP_INFO_VALUE1=Bords de Seine", "ID_CLIP_INFO_NAME2=ARTIST",
    "ID_CLIP_INFO_VALUE2=Zo\xe9",  // Latin-1, as an old file holds it
    "ID_CLIP_INFO_N=3",           "ID_FILENAME=/films/x.mkv",           "ID_LENGTH=6.10"};

TEST(MprisState, TagsAreTakenFromTheirOwnLinesInAnyCaseAndMadeValidText) {
  app::ClipTags tags;
  // Split over two reads, as two polls can hand them.
  tags.Take({kOpening.begin(), kOpening.begin() + 4});
  tags.Take({kOpening.begin() + 4, kOpening.end()});
  EXPECT_EQ(tags.Value("title"), "Été à Paris");
  EXPECT_EQ(tags.Value("album"), "Bords de Seine");
  EXPECT_EQ(tags.Value("artist"), "Zo\uFFFD");
  EXPECT_EQ(tags.Value("comment"), "");

  // A value that held a line end: what follows it stands on lines of its own and is not the tag's,
  // even when it looks like MPlayer's own lines. The forged name line only names a tag nobody reads.
  app::ClipTags forged;
  forged.Take({"ID_CLIP_INFO_NAME0=Title", "ID_CLIP_INFO_VALUE0=x", "ID_EXIT=EOF", "ID_CLIP_INFO_NAME9=Comment",
               "ID_CLIP_INFO_VALUE=no index", "ID_CLIP_INFO_NAMEx=Artist", "ID_CLIP_INFO_VALUE1"});
  EXPECT_EQ(forged.Value("title"), "x");
  EXPECT_EQ(forged.Value("artist"), "");
  forged.Clear();
  EXPECT_EQ(forged.Value("title"), "");
}

TEST(MprisState, MetadataNamesTheRunTheFileItsTagsAndItsLength) {
  app::MprisTrack none;
  EXPECT_EQ(Printed(Own(app::MprisMetadata(none)).get()), "@a{sv} {}");

  app::MprisTrack track;
  track.Run = 7;
  track.File = "/films/juillet clip.avi";
  auto untagged = Own(app::MprisMetadata(track));
  EXPECT_EQ(Printed(untagged.get()),
            "{'mpris:trackid': <objectpath '/org/quillmarsh/Vidmora/Run/7'>, "
            "'xesam:url': <'file:///films/juillet%20clip.avi'>, 'xesam:title': <'juillet clip.avi'>}");

  track.File = "/films/\xe9t\xe9.mkv";  // a Latin-1 name: the URI escapes it, the title shows it as GLib does
  track.Length = 6.1f;
  track.Title = "Été à Paris";
  track.Artist = "Zoé";
  track.Album = "Bords de Seine";
  auto tagged = Own(app::MprisMetadata(track));
  EXPECT_EQ(Printed(tagged.get()),
            "{'mpris:trackid': <objectpath '/org/quillmarsh/Vidmora/Run/7'>, "
            "'xesam:url': <'file:///films/%E9t%E9.mkv'>, 'xesam:title': <'Été à Paris'>, "
            "'mpris:length': <int64 6100000>, 'xesam:artist': <['Zoé']>, 'xesam:album': <'Bords de Seine'>}");
  track.Title.clear();
  auto named = Own(app::MprisMetadata(track));
  const VariantPtr title(g_variant_lookup_value(named.get(), "xesam:title", G_VARIANT_TYPE_STRING));
  ASSERT_TRUE(title);
  EXPECT_TRUE(g_utf8_validate(g_variant_get_string(title.get(), nullptr), -1, nullptr));
  EXPECT_NE(app::MprisTrackId(1), app::MprisTrackId(2));
}

TEST(MprisState, EachChangeIsSignalledByItsOwnPropertyAndPositionNever) {
  const app::MprisPlayerState base;
  struct Case {
    void (*change)(app::MprisPlayerState&);
    std::vector<std::string> signalled;
  };
  const Case cases[] = {
      {[](app::MprisPlayerState&) {}, {}},
      {[](app::MprisPlayerState& s) { s.Playback = app::MprisPlayback::Paused; }, {"PlaybackStatus"}},
      {[](app::MprisPlayerState& s) { s.Looping = true; }, {"LoopStatus"}},
      {[](app::MprisPlayerState& s) { s.RepeatingList = true; }, {"LoopStatus"}},
      {[](app::MprisPlayerState& s) { s.Rate = 2.0; }, {"Rate"}},
      {[](app::MprisPlayerState& s) { s.Shuffled = true; }, {"Shuffle"}},
      {[](app::MprisPlayerState& s) { s.TrackRevision = 3; }, {"Metadata"}},
      {[](app::MprisPlayerState& s) { s.Volume = 0.5; }, {"Volume"}},
      {[](app::MprisPlayerState& s) { s.CanGoNext = s.CanGoPrevious = s.CanPlay = s.CanPause = s.CanSeek = true; },
       {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek"}},
  };
  for (const Case& c : cases) {
    app::MprisPlayerState after = base;
    c.change(after);
    std::vector<std::string> names;
    for (const char* name : app::ChangedPlayerProperties(base, after)) names.emplace_back(name);
    EXPECT_EQ(names, c.signalled);
  }

  // Every property but Position has a value; a name the interface lacks has none.
  app::MprisPlayerState state;
  state.Playback = app::MprisPlayback::Playing;
  state.Looping = true;
  for (const char* name : {"PlaybackStatus", "LoopStatus", "Rate", "Shuffle", "Metadata", "Volume", "MinimumRate",
                           "MaximumRate", "CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"})
    EXPECT_TRUE(Own(app::PlayerPropertyValue(state, {}, name))) << name;
  EXPECT_FALSE(Own(app::PlayerPropertyValue(state, {}, "Position")));
  EXPECT_FALSE(Own(app::PlayerPropertyValue(state, {}, "Volumes")));
  EXPECT_EQ(Printed(Own(app::PlayerPropertyValue(state, {}, "PlaybackStatus")).get()), "'Playing'");
  EXPECT_EQ(Printed(Own(app::PlayerPropertyValue(state, {}, "LoopStatus")).get()), "'Track'");
  // The file's loop wins over the list's repeat; without it the list's repeat shows.
  state.RepeatingList = true;
  EXPECT_EQ(Printed(Own(app::PlayerPropertyValue(state, {}, "LoopStatus")).get()), "'Track'");
  state.Looping = false;
  EXPECT_EQ(Printed(Own(app::PlayerPropertyValue(state, {}, "LoopStatus")).get()), "'Playlist'");
  EXPECT_EQ(Printed(Own(app::PlayerPropertyValue(state, {}, "Shuffle")).get()), "false");
  state.Shuffled = true;
  EXPECT_EQ(Printed(Own(app::PlayerPropertyValue(state, {}, "Shuffle")).get()), "true");
  EXPECT_EQ(Printed(Own(app::PlayerPropertyValue(state, {}, "MinimumRate")).get()), "0.10000000000000001");
  EXPECT_EQ(Printed(Own(app::RootPropertyValue(true, "Fullscreen")).get()), "true");
  EXPECT_EQ(Printed(Own(app::RootPropertyValue(false, "DesktopEntry")).get()), "'org.quillmarsh.Vidmora'");
}

// The desktop entry is what the program is installed with: the interface says the same MIME types.
TEST(MprisState, TheSupportedMimeTypesAreTheDesktopEntrys) {
  std::ifstream in(DESKTOP_ENTRY_SOURCE);
  ASSERT_TRUE(in) << DESKTOP_ENTRY_SOURCE;
  std::string line, listed;
  while (std::getline(in, line))
    if (line.rfind("MimeType=", 0) == 0) listed = line.substr(9);
  std::vector<std::string> entry;
  std::istringstream types(listed);
  for (std::string type; std::getline(types, type, ';');)
    if (!type.empty()) entry.push_back(type);
  const auto served = app::SupportedMimeTypes();
  EXPECT_EQ(std::vector<std::string>(served.begin(), served.end()), entry);
  EXPECT_EQ(app::kDesktopEntryId + std::string(".desktop"),
            std::string(DESKTOP_ENTRY_SOURCE).substr(std::string(DESKTOP_ENTRY_SOURCE).rfind('/') + 1));
}

TEST(MprisState, CallersValuesComeToWhatTheWindowTakesOrAreRefused) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Volume: clamped as the interface says, a number or nothing.
  struct VolumeCase {
    double asked;
    std::optional<int> level;
  };
  for (const VolumeCase& c : {VolumeCase{0.0, 0}, VolumeCase{0.3, 30}, VolumeCase{0.555, 56}, VolumeCase{1.0, 100},
                              VolumeCase{-2.0, 0}, VolumeCase{7.5, 100}, VolumeCase{kNaN, std::nullopt}})
    EXPECT_EQ(app::VolumeLevelOfMpris(c.asked), c.level) << c.asked;
  EXPECT_EQ(app::MprisVolumeOfLevel(150), 1.0);  // the start volume stands at the scale's end
  EXPECT_EQ(app::MprisVolumeOfLevel(45), 0.45);

  // Rate: 0 pauses; within the player view's range to the thousandth; anything else refused.
  using Kind = app::MprisRateRequest::Kind;
  struct RateCase {
    double asked;
    Kind what;
    float value;
  };
  for (const RateCase& c :
       {RateCase{0.0, Kind::Pause, 0.0f}, RateCase{1.0, Kind::Rate, 1.0f}, RateCase{2.5, Kind::Rate, 2.5f},
        RateCase{0.1, Kind::Rate, 0.1f}, RateCase{1.23456, Kind::Rate, 1.235f}, RateCase{100.0, Kind::Rate, 100.0f},
        RateCase{0.05, Kind::Refused, 0.0f}, RateCase{-1.0, Kind::Refused, 0.0f}, RateCase{100.5, Kind::Refused, 0.0f},
        RateCase{kNaN, Kind::Refused, 0.0f}}) {
    const app::MprisRateRequest request = app::RateOfMpris(c.asked);
    EXPECT_EQ(request.What, c.what) << c.asked;
    if (c.what == Kind::Rate) {
      EXPECT_EQ(request.Value, c.value) << c.asked;
    }
  }
  EXPECT_EQ(app::MprisRate(1.1f), 1.1);

  EXPECT_EQ(app::LoopOfMpris("None"), app::MprisLoopRequest::Off);
  EXPECT_EQ(app::LoopOfMpris("Track"), app::MprisLoopRequest::On);
  EXPECT_EQ(app::LoopOfMpris("Playlist"), app::MprisLoopRequest::List);
  EXPECT_EQ(app::LoopOfMpris("track"), app::MprisLoopRequest::Invalid);

  // SetPosition: the current run's track only, within its length.
  app::MprisTrack track;
  track.Run = 4;
  track.Length = 90.0f;
  const std::string current = app::MprisTrackId(4);
  struct PositionCase {
    std::string id;
    std::int64_t position;
    std::optional<float> target;
  };
  for (const PositionCase& c :
       {PositionCase{current, 5000000, 5.0f}, PositionCase{current, 0, 0.0f}, PositionCase{current, 90000000, 90.0f},
        PositionCase{current, 90000001, std::nullopt}, PositionCase{current, -1, std::nullopt},
        PositionCase{app::MprisTrackId(3), 5000000, std::nullopt}, PositionCase{"/", 5000000, std::nullopt}})
    EXPECT_EQ(app::SetPositionTarget(c.id, track, c.position), c.target) << c.id << " " << c.position;
  EXPECT_EQ(app::SetPositionTarget(app::MprisTrackId(0), app::MprisTrack{}, 0), std::nullopt);

  // Times: whole milliseconds of what the window knows, nothing below 0.
  EXPECT_EQ(app::MprisMicroseconds(22.2f), 22200000);
  EXPECT_EQ(app::MprisMicroseconds(-3.0), 0);
  EXPECT_EQ(app::MprisMicroseconds(kNaN), 0);

  // OpenUri: one local file.
  EXPECT_EQ(app::LocalFileOfUri("file:///films/juillet%20clip.avi"), "/films/juillet clip.avi");
  EXPECT_EQ(app::LocalFileOfUri("file://localhost/a.avi"), "/a.avi");
  for (const char* refused : {"http://example.org/a.avi", "file://otherhost/a.avi", "/films/a.avi", "",
                              "file:///a.avi\r\nfile:///b.avi", "file:///a.avi\nhttp://x/"})
    EXPECT_EQ(app::LocalFileOfUri(refused), std::nullopt) << refused;
  EXPECT_EQ(app::MprisInstanceBusName(1234), "org.mpris.MediaPlayer2.vidmora.instance1234");
}

}  // namespace
