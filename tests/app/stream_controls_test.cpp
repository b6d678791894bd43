// The keys of the audio tracks, subtitles, chapters and frames on a real display, against a fake player
// that names two audio tracks, two subtitle tracks and three chapters as MPlayer does while it opens a
// file, and records every line the window sends: each key sends exactly its command and says what it
// changed in the notice bar; with nothing to choose, or nothing playing, it says so and sends nothing.
#include "app/window/stream_controls.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/storage/subtitle_copy.h"
#include "app/window/everyday_controls.h"
#include "app/window/main_form.h"
#include "app/window/picture_menu.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "tests/app/menu_probe.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/temp_dir.h"
#include "toolkit/popup_menu.h"

namespace {

using fakes::FakePlayer;
using testsupport::WaitUntil;
using windowinput::Press;

// A film as MPlayer opens it: chapters, then the tracks, then the file's properties, then playback.
const std::vector<std::string> kFilm = {"--print", "ID_CHAPTER_ID=0",         "--print", "ID_CHAPTER_0_START=0",
                                        "--print", "ID_CHAPTER_0_END=2000",   "--print", "ID_CHAPTER_0_NAME=Ouverture",
                                        "--print", "ID_CHAPTER_ID=1",         "--print", "ID_CHAPTER_1_START=2000",
                                        "--print", "ID_CHAPTER_1_END=4000",   "--print", "ID_CHAPTER_1_NAME=Milieu",
                                        "--print", "ID_CHAPTER_ID=2",         "--print", "ID_CHAPTER_2_START=4000",
                                        "--print", "ID_CHAPTER_2_END=6000",   "--print", "ID_CHAPTER_2_NAME=Finale",
                                        "--print", "ID_AUDIO_ID=0",           "--print", "ID_AID_0_LANG=fra",
                                        "--print", "ID_AUDIO_ID=1",           "--print", "ID_AID_1_LANG=eng",
                                        "--print", "ID_SUBTITLE_ID=0",        "--print", "ID_SID_0_LANG=fre",
                                        "--print", "ID_SUBTITLE_ID=1",        "--print", "ID_SID_1_LANG=eng",
                                        "--print", "ID_FILENAME=/m/film.mkv", "--print", "ID_LENGTH=6.00",
                                        "--print", "ID_VIDEO_FORMAT=MP4V",    "--print", "ID_VIDEO_WIDTH=160",
                                        "--print", "ID_CHAPTERS=3",           "--print", "Starting playback..."};

// A film with a subtitle file beside it, which MPlayer loaded by itself while it opened the film.
std::vector<std::string> FilmWithFoundSubtitles(const std::string& film, const std::string& subtitles) {
  return {"--print", "ID_FILE_SUB_ID=0",     "--print",     "ID_FILE_SUB_FILENAME=" + subtitles,
          "--print", "ID_FILENAME=" + film,  "--print",     "ID_LENGTH=8.00",
          "--print", "ID_VIDEO_FORMAT=FMP4", "--print",     "ID_VIDEO_WIDTH=160",
          "--print", "Starting playback...", "--sub-loads", "1"};
}

// A song: one audio track, no picture, nothing to choose.
const std::vector<std::string> kSong = {"--print", "ID_AUDIO_ID=0",       "--print", "ID_FILENAME=/m/song.ogg",
                                        "--print", "ID_LENGTH=6.00",      "--print", "ID_AUDIO_CODEC=vorbis",
                                        "--print", "Starting playback..."};

class StreamControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }
  void TearDown() override { window_.reset(); }

  void Play(const FakePlayer& fake, const std::string& file) {
    player_->SetPlayerPath(fake.Path());
    form_->Playback().PlayFiles({file});
    ASSERT_TRUE(player_->IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f; }));
  }

  toolkit::TMessageBar& Notices() { return *form_->Features().NoticeBar(); }

  // The captions of the subtitle files in the subtitle submenu of the menu on the picture, and which
  // of them is checked ("" for none), the menu closed again.
  std::pair<std::vector<std::string>, std::string> SubtitleFilesInTheMenu() {
    toolkit::TPopupMenu& popup = form_->Everyday().Menu().Menu();
    windowinput::PressButton(player_->Handle(), 3);
    EXPECT_TRUE(WaitUntil([&] { return menuprobe::Shown(popup.Menu()); }));
    std::pair<std::vector<std::string>, std::string> found;
    if (!popup.Menu()) return found;
    GtkWidget* submenu = menuprobe::Submenu(popup.Menu(), app::kSubtitleMenuLabel);
    EXPECT_NE(submenu, nullptr);
    bool choices = submenu != nullptr;
    for (const menuprobe::Item& item : submenu ? menuprobe::Items(submenu) : std::vector<menuprobe::Item>{}) {
      // The radio items up to the first separator: none, the tracks (this film has none), the files.
      if (item.What == menuprobe::Kind::Separator) choices = false;
      if (!choices || item.What != menuprobe::Kind::Radio || item.Caption == app::kNoSubtitlesLabel) continue;
      found.first.push_back(item.Caption);
      if (item.Checked) found.second = item.Caption;
    }
    windowinput::PressIn(gtk_widget_get_toplevel(popup.Menu()), GDK_Escape);
    EXPECT_TRUE(WaitUntil([&] { return popup.Menu() == nullptr; }));
    return found;
  }
  app::StreamControls& Streams() { return form_->Streams(); }

  app::TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
};

TEST_F(StreamControlsTest, EachKeySendsItsCommandAndSaysWhatItChanged) {
  FakePlayer fake(kFilm);
  Play(fake, "/m/film.mkv");
  ASSERT_EQ(player_->Chapters().size(), 3u);
  ASSERT_EQ(player_->SubtitleTracks().size(), 2u);
  ASSERT_EQ(player_->AudioTracks().size(), 2u);
  // The chapter starts are marked on the seek bar.
  EXPECT_EQ(form_->TrackBarVideo->Marks(), (std::vector<double>{0.0, 2.0, 4.0}));

  struct Step {
    const char* what;
    guint keyval;
    guint state;
    std::vector<std::string> sent;  // the lines the key sends, queries left out
    std::string said;               // the notice bar's text afterwards
  };
  // The fake answers no query: each choice goes on from the one made before it.
  const std::vector<Step> steps = {
      {"#", GDK_numbersign, GDK_SHIFT_MASK, {"pausing_keep_force switch_audio 1"}, "Piste audio 2 — eng"},
      {"# round to the first", GDK_numbersign, 0, {"pausing_keep_force switch_audio 0"}, "Piste audio 1 — fra"},
      {"j from none", GDK_j, 0, {"pausing_keep_force sub_demux 0"}, "Sous-titres : 1 — fre"},
      {"j", GDK_j, 0, {"pausing_keep_force sub_demux 1"}, "Sous-titres : 2 — eng"},
      {"j to none", GDK_j, 0, {"pausing_keep_force sub_source -1"}, "Sous-titres : aucun"},
      {"J back round", GDK_J, GDK_SHIFT_MASK, {"pausing_keep_force sub_demux 1"}, "Sous-titres : 2 — eng"},
      {"v", GDK_v, 0, {"pausing_keep_force sub_visibility 0"}, "Sous-titres masqués"},
      {"j to none, still hidden", GDK_j, 0, {"pausing_keep_force sub_source -1"}, "Sous-titres : aucun"},
      // Subtitles chosen are meant to be seen: hidden ones show again.
      {"j to a track shows them",
       GDK_j,
       0,
       {"pausing_keep_force sub_demux 0", "pausing_keep_force sub_visibility 1"},
       "Sous-titres : 1 — fre"},
      {"x", GDK_x, 0, {"pausing_keep_force sub_delay 0.100 1"}, "Décalage des sous-titres : +0,1 s"},
      {"x", GDK_x, 0, {"pausing_keep_force sub_delay 0.200 1"}, "Décalage des sous-titres : +0,2 s"},
      {"x", GDK_x, 0, {"pausing_keep_force sub_delay 0.300 1"}, "Décalage des sous-titres : +0,3 s"},
      {"z", GDK_z, 0, {"pausing_keep_force sub_delay 0.200 1"}, "Décalage des sous-titres : +0,2 s"},
      {"Page Down", GDK_Page_Down, 0, {"pausing_keep seek_chapter 1 1"}, "Chapitre 2 — Milieu"},
      {"Page Down", GDK_Page_Down, 0, {"pausing_keep seek_chapter 2 1"}, "Chapitre 3 — Finale"},
      {"Page Down in the last chapter", GDK_Page_Down, 0, {}, "Chapitre 3 : c'est le dernier"},
      {"Page Up", GDK_Page_Up, 0, {"pausing_keep seek_chapter 1 1"}, "Chapitre 2 — Milieu"},
      {"Page Up", GDK_Page_Up, 0, {"pausing_keep seek_chapter 0 1"}, "Chapitre 1 — Ouverture"},
      {"Page Up in the first chapter: its start",
       GDK_Page_Up,
       0,
       {"pausing_keep seek_chapter 0 1"},
       "Chapitre 1 — Ouverture"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t before = fake.Commands().size();
    Press(*form_, step.keyval, step.state);
    if (!step.sent.empty()) {
      ASSERT_TRUE(WaitUntil([&] { return fake.Commands().size() >= before + step.sent.size(); }));
    }
    std::vector<std::string> sent = fake.Commands();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(sent, step.sent);
    EXPECT_EQ(Notices().Text(), step.said);
    EXPECT_TRUE(gtk_widget_get_visible(Notices().Handle()));
  }
  // The chapter keys moved the position to each start at once.
  EXPECT_FLOAT_EQ(player_->Position(), 0.0f);
  // The "what is playing" window lists the tracks and chapters, the current ones marked.
  Press(*form_, GDK_i, GDK_CONTROL_MASK);
  ASSERT_TRUE(form_->Features().MediaInfoWindow().IsOpen());
  const std::string details = form_->Features().MediaInfoWindow().Text();
  EXPECT_NE(details.find("Pistes audio :\n  1 — fra (en cours)\n  2 — eng\n"
                         "Sous-titres :\n  1 — fre (en cours)\n  2 — eng\n"
                         "Chapitres :\n  1 — Ouverture — 00:00:00 (en cours)\n  2 — Milieu — 00:00:02\n"),
            std::string::npos)
      << details;
  Press(*form_, GDK_Page_Down);
  ASSERT_TRUE(WaitUntil([&] {
    return form_->Features().MediaInfoWindow().Text().find("2 — Milieu — 00:00:02 (en cours)") != std::string::npos;
  })) << form_->Features().MediaInfoWindow().Text();

  // "." steps one frame and leaves the player paused, which the top bar says.
  ASSERT_FALSE(player_->Paused());
  Press(*form_, GDK_period);
  EXPECT_TRUE(player_->Paused());
  EXPECT_EQ(form_->Features().ModeLabel()->Caption(), "pause");
  ASSERT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep frame_step"); }));

  // The next file has no chapters: no marks are left of the film's.
  FakePlayer song(kSong);
  Play(song, "/m/song.ogg");
  EXPECT_TRUE(form_->TrackBarVideo->Marks().empty());
  EXPECT_TRUE(window_->Errors.empty());
}

TEST_F(StreamControlsTest, WithNothingToChooseAKeySaysSoAndSendsNothing) {
  // No player at all.
  for (guint key :
       {guint{GDK_numbersign}, guint{GDK_j}, guint{GDK_v}, guint{GDK_x}, guint{GDK_Page_Down}, guint{GDK_period}}) {
    Notices().Dismiss();
    Press(*form_, key);
    EXPECT_EQ(Notices().Text(), "Aucun fichier en lecture") << key;
  }

  FakePlayer fake(kSong);
  Play(fake, "/m/song.ogg");
  ASSERT_TRUE(WaitUntil([&] { return player_->AudioTracks().size() == 1; }));
  const struct {
    guint keyval;
    std::string said;
  } refusals[] = {
      {GDK_numbersign, "Pas d'autre piste audio dans « song.ogg »"},
      {GDK_j, "Pas de sous-titres dans « song.ogg »"},
      {GDK_J, "Pas de sous-titres dans « song.ogg »"},
      {GDK_v, "Pas de sous-titres dans « song.ogg »"},
      {GDK_z, "Pas de sous-titres dans « song.ogg »"},
      {GDK_Page_Up, "Pas de chapitres dans « song.ogg »"},
      {GDK_Page_Down, "Pas de chapitres dans « song.ogg »"},
      {GDK_period, "« song.ogg » n'a pas d'image"},
  };
  for (const auto& refusal : refusals) {
    Press(*form_, refusal.keyval);
    EXPECT_EQ(Notices().Text(), refusal.said) << refusal.keyval;
  }
  // Subtitles for sound alone, and a name MPlayer's input cannot carry, are refused before MPlayer.
  Streams().LoadSubtitleFile("/s/x.srt");
  EXPECT_EQ(Notices().Text(), "Sous-titres non chargés : « song.ogg » n'a pas d'image.");
  EXPECT_EQ(Notices().Kind(), toolkit::TMessageKind::Error);
  Streams().LoadSubtitleFile("/s/x\nquit.srt");
  EXPECT_EQ(Notices().Text(), "Sous-titres non chargés : le nom du fichier contient un saut de ligne.");
  EXPECT_FALSE(player_->Paused());
  EXPECT_EQ(fake.Commands(), std::vector<std::string>{});
  EXPECT_TRUE(window_->Errors.empty());
}

// A file MPlayer loads is shown and said; one it refuses is said with the reason the disk gives, and
// nothing else changes.
TEST_F(StreamControlsTest, ALoadedSubtitleFileIsShownAndARefusedOneSaysWhy) {
  std::vector<std::string> words = kFilm;
  const testsupport::TempDir dir;
  const std::string good = dir.File("bon.srt");
  // Named as UTF-8, it goes to MPlayer as it is, not as a copy.
  const std::string notSubtitles = dir.File("image.utf8");
  const std::string missing = dir.File("absent.srt");
  ASSERT_TRUE(g_file_set_contents(notSubtitles.c_str(), "\x89PNG", -1, nullptr));
  for (const std::string& line : {std::string("ID_FILE_SUB_ID=0"), "ID_FILE_SUB_FILENAME=" + good})
    words.insert(words.end(), {"--reply", "sub_load " + good, line});
  for (const std::string& name : {notSubtitles, missing})
    words.insert(words.end(), {"--reply-stderr", "sub_load " + name, "Cannot load subtitles '" + name + "'."});
  FakePlayer fake(words);
  Play(fake, "/m/film.mkv");

  Streams().LoadSubtitleFile(good);
  ASSERT_TRUE(WaitUntil([&] { return Notices().Text() == "Sous-titres : bon.srt"; })) << Notices().Text();
  EXPECT_EQ(Notices().Kind(), toolkit::TMessageKind::Info);
  EXPECT_EQ(fake.Commands(),
            (std::vector<std::string>{"pausing_keep_force sub_load " + good, "pausing_keep_force sub_file 0"}));
  EXPECT_EQ(Streams().CurrentSubtitles(), (app::SubtitleChoice{app::SubtitleChoice::Kind::File, 0}));

  Streams().LoadSubtitleFile(notSubtitles);
  ASSERT_TRUE(WaitUntil([&] { return Notices().Kind() == toolkit::TMessageKind::Error; }));
  EXPECT_EQ(Notices().Text(),
            "Sous-titres non chargés : MPlayer ne sait pas lire « image.utf8 » (est-ce un fichier de sous-titres ?).");
  Streams().LoadSubtitleFile(missing);
  ASSERT_TRUE(WaitUntil([&] { return Notices().Text().find("absent.srt") != std::string::npos; }));
  EXPECT_EQ(Notices().Text(), "Sous-titres non chargés : « absent.srt » est introuvable.");
  // The file loaded first is still the one shown, and only the loads were sent.
  EXPECT_EQ(fake.Commands().size(), 4u);
  EXPECT_EQ(Streams().CurrentSubtitles(), (app::SubtitleChoice{app::SubtitleChoice::Kind::File, 0}));
  EXPECT_TRUE(window_->Errors.empty());
}

// The languages chosen last are MPlayer's preferences for the next files, and nothing before one is
// chosen: the command line of the first start is the window's own.
TEST_F(StreamControlsTest, TheLanguagesChosenGoToTheNextStartsAndNothingBefore) {
  FakePlayer fake(kFilm);
  Play(fake, "/m/film.mkv");
  const std::string plain = fake.Arguments().back();
  EXPECT_EQ(plain.find("-alang"), std::string::npos);
  EXPECT_EQ(plain.find("-slang"), std::string::npos);
  EXPECT_EQ(plain.find("-nosub"), std::string::npos);

  Press(*form_, GDK_numbersign, GDK_SHIFT_MASK);  // the second audio track, "eng"
  Press(*form_, GDK_j);                           // none, then "fre", then "eng"
  Press(*form_, GDK_j);
  ASSERT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep_force sub_demux 1"); }));
  Play(fake, "/m/next.mkv");
  const std::string english = fake.Arguments().back();
  EXPECT_EQ(english, plain.substr(0, plain.rfind(' ')) + " -alang eng -slang eng /m/next.mkv");
  EXPECT_EQ(Streams().Preferences(), (app::TrackPreferences{"eng", "eng"}));

  // Subtitles chosen off: none at the next start, not even those MPlayer finds beside the file.
  Streams().ChooseSubtitles({});
  Play(fake, "/m/third.mkv");
  EXPECT_EQ(fake.Arguments().back(), plain.substr(0, plain.rfind(' ')) + " -alang eng -nosub -noautosub /m/third.mkv");
}

// A subtitle file MPlayer found beside the film, with accents: a UTF-8 copy is loaded, listed only, and
// shown in the file's place when the file was the one shown; it goes once MPlayer answered. The window
// lists one file under the file's own name, and the keys go round it alone.
TEST_F(StreamControlsTest, AFoundSubtitleFileWithAccentsIsReplacedByAUtf8Copy) {
  const testsupport::TempDir dir;
  const std::string film = dir.File("film.avi");
  const std::string subtitles = dir.File("film.srt");
  const std::string latin1 = "1\n00:00:00,500 --> 00:00:08,000\n\xc9t\xe9 \xe0 No\xebl\n";
  ASSERT_TRUE(g_file_set_contents(subtitles.c_str(), latin1.c_str(), -1, nullptr));
  const struct {
    const char* what;
    int shown;                      // the file MPlayer shows from the start, -1 none
    std::vector<std::string> sent;  // after the load
    std::string checked;            // in the menu afterwards
  } cases[] = {
      {"the file shown: its copy takes its place", 0, {"pausing_keep_force sub_file 1"}, "film.srt"},
      {"the file not shown: nothing shows", -1, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words = FilmWithFoundSubtitles(film, subtitles);
    words.insert(words.end(), {"--subtitle-file-shown", std::to_string(c.shown)});
    FakePlayer fake(words);
    Notices().Dismiss();
    Play(fake, film);
    ASSERT_TRUE(WaitUntil([&] { return player_->SubtitleFiles().size() == 2; }));
    const std::vector<std::string> sent = fake.Commands();
    ASSERT_FALSE(sent.empty());
    const std::string load = "pausing_keep_force sub_load ";
    ASSERT_TRUE(sent[0].starts_with(load)) << sent[0];
    const std::string copy = sent[0].substr(load.size());
    EXPECT_TRUE(copy.starts_with(app::SubtitleCopyParent() + "/vidmora-subtitles-")) << copy;
    EXPECT_TRUE(copy.ends_with("/film.srt.utf8")) << copy;
    EXPECT_EQ(player_->SubtitleFiles()[1], (player::TSubtitleFile{1, copy}));
    // Read by MPlayer, the copy is gone with its folder.
    const std::string folder = copy.substr(0, copy.rfind('/'));
    EXPECT_TRUE(WaitUntil([&] { return !g_file_test(folder.c_str(), G_FILE_TEST_EXISTS); })) << folder;
    // What MPlayer shows stays what it showed, shown through the copy.
    ASSERT_TRUE(WaitUntil([&] { return player_->StreamChoices().SubtitleFile == (c.shown < 0 ? -1 : 1); }));
    std::vector<std::string> expected{load + copy};
    expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(fake.Commands(), expected);
    EXPECT_EQ(Streams().SubtitleFiles(), (std::vector<player::TSubtitleFile>{{1, subtitles}}));
    const app::SubtitleChoice current =
        c.shown < 0 ? app::SubtitleChoice{} : app::SubtitleChoice{app::SubtitleChoice::Kind::File, 0};
    EXPECT_EQ(Streams().CurrentSubtitles(), current);
    EXPECT_EQ(SubtitleFilesInTheMenu(), std::make_pair(std::vector<std::string>{"film.srt"}, c.checked));
    // Nothing was said of it.
    EXPECT_FALSE(gtk_widget_get_visible(Notices().Handle())) << Notices().Text();

    // The keys go round none and the one file, which is the copy said by the file's name.
    const std::pair<std::string, std::string> toFile{"pausing_keep_force sub_file 1", "Sous-titres : film.srt"};
    const std::pair<std::string, std::string> toNone{"pausing_keep_force sub_source -1", "Sous-titres : aucun"};
    using Step = std::pair<guint, std::pair<std::string, std::string>>;
    const std::vector<Step> keys = c.shown < 0 ? std::vector<Step>{{GDK_j, toFile}, {GDK_j, toNone}, {GDK_J, toFile}}
                                               : std::vector<Step>{{GDK_j, toNone}, {GDK_j, toFile}, {GDK_J, toNone}};
    for (const auto& [key, step] : keys) {
      const std::size_t count = fake.Commands().size();
      Press(*form_, key, key == GDK_J ? guint{GDK_SHIFT_MASK} : 0u);
      ASSERT_TRUE(WaitUntil([&] { return fake.Commands().size() > count; }));
      EXPECT_EQ(fake.Commands().back(), step.first);
      EXPECT_EQ(Notices().Text(), step.second);
    }
    Press(*form_, GDK_i, GDK_CONTROL_MASK);
    ASSERT_TRUE(form_->Features().MediaInfoWindow().IsOpen());
    const std::string details = form_->Features().MediaInfoWindow().Text();
    const std::string listed = c.shown < 0 ? "Sous-titres :\n  film.srt (en cours)\n" : "Sous-titres :\n  film.srt\n";
    EXPECT_NE(details.find(listed), std::string::npos) << details;
    form_->Features().MediaInfoWindow().Close();
  }
  EXPECT_TRUE(window_->Errors.empty());
}

// Nothing is copied or sent for a found file that MPlayer shows right or that cannot be read: plain
// ASCII, named as UTF-8, gone, too large, a folder. A copy MPlayer never answered for goes with the run.
TEST_F(StreamControlsTest, AFoundSubtitleFileThatNeedsNoCopyOrHasNoneIsLeftAsItIs) {
  const testsupport::TempDir dir;
  const std::string film = dir.File("film.avi");
  auto write = [&](const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(g_file_set_contents(dir.File(name).c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
    return dir.File(name);
  };
  const std::string folder = dir.File("folder.srt");
  ASSERT_EQ(g_mkdir(folder.c_str(), 0700), 0);
  for (const std::string& subtitles :
       {write("ascii.srt", "1\n00:00:00,500 --> 00:00:08,000\nEte a Noel\n"),
        write("named.srt.utf8", "1\n00:00:00,500 --> 00:00:08,000\n\xc3\x89t\xc3\xa9\n"), dir.File("gone.srt"),
        write("large.srt", std::string(app::kMaxSubtitleCopyBytes, 'x') + "\xe9"), folder}) {
    SCOPED_TRACE(subtitles);
    FakePlayer fake(FilmWithFoundSubtitles(film, subtitles));
    Play(fake, film);
    ASSERT_EQ(player_->SubtitleFiles(), (std::vector<player::TSubtitleFile>{{0, subtitles}}));
    // A command of the test's own, written after anything the start wrote.
    Streams().ToggleSubtitles();
    ASSERT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep_force sub_visibility 0"); }));
    EXPECT_EQ(fake.Commands(), std::vector<std::string>{"pausing_keep_force sub_visibility 0"});
    EXPECT_EQ(Streams().SubtitleFiles(), player_->SubtitleFiles());
  }

  // MPlayer never answers for the copy: it goes when the run ends.
  auto copyFolderOf = [](const std::string& load) {
    const std::string copy = load.substr(load.rfind(' ') + 1);
    return copy.substr(0, copy.rfind('/'));
  };
  const std::string accented = write("accents.srt", "\xc9t\xe9");
  std::vector<std::string> words = FilmWithFoundSubtitles(film, accented);
  words.resize(words.size() - 2);  // no answer to "sub_load"
  FakePlayer silent(words);
  Play(silent, film);
  ASSERT_TRUE(WaitUntil([&] { return !silent.Commands().empty(); }));
  const std::string load = silent.Commands().front();
  ASSERT_TRUE(load.ends_with("/accents.srt.utf8")) << load;
  const std::string copyFolder = copyFolderOf(load);
  EXPECT_TRUE(g_file_test(copyFolder.c_str(), G_FILE_TEST_IS_DIR)) << copyFolder;
  player_->Stop();
  EXPECT_FALSE(g_file_test(copyFolder.c_str(), G_FILE_TEST_EXISTS)) << copyFolder;
  // And when the window goes while it runs.
  Play(silent, film);
  std::vector<std::string> loads;
  ASSERT_TRUE(WaitUntil([&] {
    loads = silent.Commands();
    std::erase_if(loads, [](const std::string& line) { return !line.ends_with(".utf8"); });
    return loads.size() == 2;
  }));
  const std::string againFolder = copyFolderOf(loads.back());
  EXPECT_NE(againFolder, copyFolder);
  EXPECT_TRUE(g_file_test(againFolder.c_str(), G_FILE_TEST_IS_DIR)) << againFolder;
  EXPECT_TRUE(window_->Errors.empty());
  window_.reset();
  EXPECT_FALSE(g_file_test(againFolder.c_str(), G_FILE_TEST_EXISTS)) << againFolder;
}

}  // namespace
