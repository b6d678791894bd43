// The keys of the audio tracks, subtitles, chapters and frames against the real MPlayer playing clips
// made by ffmpeg: MPlayer answers the audio track chosen, the subtitle text drawn on the picture follows
// the track chosen (read back from the screen), Page Down lands on the next chapter's start, "." moves
// one frame and stays paused.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include "app/window/main_form.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/stream_controls.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/app/window_input.h"
#include "tests/player/gtk2/player_view_fixture.h"
#include "tests/support/gtk_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Pixels;
using testsupport::WaitUntil;
using windowinput::Press;

// 8 s at 10 frames a second; audio "fra" then "eng"; subtitles "fre" (the default) then "eng", each
// saying its first line from 0.5 s to 4 s.
const std::string kTracks = std::string(VIDMORA_CLIPS) + "/tracks.mkv";
// 90 s of pictures without sound, and the same French line with accents as Latin-1 and as UTF-8,
// from 0.5 s to 8 s.
const std::string kPictures = std::string(VIDMORA_CLIPS) + "/clip90.avi";
const std::string kLatin1 = std::string(VIDMORA_CLIPS) + "/accents-latin1.srt";
const std::string kUtf8 = std::string(VIDMORA_CLIPS) + "/accents-utf8.srt";
// 6 s, chapters at 0, 2 and 4 s, each on a key frame.
const std::string kChapters = std::string(VIDMORA_CLIPS) + "/chapters3.mkv";

// The white pixels of the bottom of the picture, where MPlayer writes subtitles in white: the test
// picture has white there only in shapes that stay from one frame to the next.
std::vector<bool> WhiteAtTheBottom(const Pixels& picture) {
  std::vector<bool> white;
  for (int y = picture.Height * 4 / 5; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint32_t c = picture.At(x, y);
      white.push_back((c >> 16) >= 0xf0 && ((c >> 8) & 0xff) >= 0xf0 && (c & 0xff) >= 0xf0);
    }
  return white;
}

std::size_t Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
  return count + std::max(a.size(), b.size()) - std::min(a.size(), b.size());
}

class StreamControlsMPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
    player_->SetStartArguments("-vo x11 -zoom -fs -ao null");
    watch_.emplace(form_->Playback());
    watch_->Output = [this](const std::vector<std::string>& lines) {
      output_.insert(output_.end(), lines.begin(), lines.end());
    };
    watch_->Polls = [this](float position) {
      ++polls_;
      polled_ = position;
    };
    ASSERT_TRUE(window_->ShowAndWaitForPlayerView());
  }
  void TearDown() override {
    window_->DestroyWindow();
    EXPECT_TRUE(window_->Errors.empty()) << window_->Errors.front();
  }

  // Plays `file` until MPlayer has answered what it plays from the start.
  void Play(const std::string& file) {
    form_->Playback().PlayFiles({file});
    ASSERT_TRUE(WaitUntil([&] { return polls_ > 0 && player_->StreamChoices().SubtitleDelay.has_value(); }));
  }

  void Pause() {
    Press(*form_, GDK_space);
    ASSERT_TRUE(player_->Paused());
  }

  // MPlayer is still at `seconds` after a few polls: nothing plays on.
  void StaysAt(float seconds) {
    const int polls = polls_;
    ASSERT_TRUE(WaitUntil([&] { return polls_ >= polls + 4; }));
    EXPECT_NEAR(AnsweredTime(), seconds, 0.02f);
    EXPECT_TRUE(player_->Paused());
  }

  // Asks MPlayer for a property, again after each answer, until an answer is accepted; the last
  // answer is kept in `last_answer_`.
  bool Answers(const std::string& property, const std::function<bool(const std::string&)>& accept) {
    const std::string key = "ANS_" + property + "=";
    std::size_t seen = output_.size();
    bool asked = false;
    return WaitUntil([&] {
      for (; seen < output_.size(); ++seen) {
        if (!output_[seen].starts_with(key)) continue;
        last_answer_ = output_[seen].substr(key.size());
        asked = false;
        if (accept(last_answer_)) return true;
      }
      if (!asked) player_->SendPlayerCommand("get_property " + property);
      asked = true;
      return false;
    });
  }

  // The white letters at the bottom of the picture between 1 s and 3 s after going back to the
  // beginning, read once they hold from one poll to the next: MPlayer sizes them anew a moment after
  // its window changed size (the notice bar above the picture takes room).
  std::vector<bool> TextShown() {
    const std::uint64_t xid = surfacetest::VideoXid(*player_);
    EXPECT_NE(xid, 0u);
    polled_ = -1.0f;
    Press(*form_, GDK_Home);
    std::vector<bool> previous;
    int previousPoll = -1;
    EXPECT_TRUE(WaitUntil([&] {
      if (polled_ < 1.0f || polled_ >= 3.5f || polls_ == previousPoll) return false;
      const std::vector<bool> now = WhiteAtTheBottom(testsupport::GrabWindow(xid));
      const bool held = previousPoll >= 0 && Differing(now, previous) < 20;
      previous = now;
      previousPoll = polls_;
      return held;
    })) << "no text that holds between 1 s and 3.5 s";
    return previous;
  }

  float AnsweredTime() {
    EXPECT_TRUE(Answers("time_pos", [](const std::string&) { return true; }));
    return std::stof(last_answer_);
  }

  std::vector<std::string> output_;
  std::string last_answer_;
  int polls_ = 0;
  float polled_ = -1.0f;
  app::TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  std::optional<testsupport::WindowUnderTest> window_;
  std::optional<testsupport::PlaybackWatch> watch_;
};

TEST_F(StreamControlsMPlayerTest, TheAudioTrackKeyChangesTheTrackMPlayerPlays) {
  Play(kTracks);
  ASSERT_EQ(player_->AudioTracks().size(), 2u);
  EXPECT_EQ(player_->StreamChoices().AudioTrack, 0);
  Press(*form_, GDK_numbersign);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Piste audio 2 — eng — Commentary");
  EXPECT_TRUE(Answers("switch_audio", [](const std::string& v) { return v == "1"; })) << last_answer_;
  EXPECT_TRUE(WaitUntil([&] { return player_->StreamChoices().AudioTrack == 1; }));
  Press(*form_, GDK_numbersign);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Piste audio 1 — fra — Dialogues");
  EXPECT_TRUE(Answers("switch_audio", [](const std::string& v) { return v == "0"; })) << last_answer_;
}

TEST_F(StreamControlsMPlayerTest, TheSubtitleTextOnThePictureFollowsTheTrackChosen) {
  // Larger letters than MPlayer's own for a picture this small, so that each text is many pixels.
  player_->SetStartArguments("-vo x11 -zoom -fs -ao null -subfont-text-scale 8");
  Play(kTracks);
  // The French track shows, as the file asks.
  EXPECT_EQ(form_->Streams().CurrentSubtitles(), (app::SubtitleChoice{app::SubtitleChoice::Kind::Track, 0}));
  // MPlayer shows a track's text from the next subtitle it reads: back at the beginning, the first one
  // (0.5 s to 4 s) of the track chosen is read from the file again, and shown between 1 s and 3 s.
  // The notice bar above the picture, once shown, stays the same height: every picture compared is
  // read with it there.
  Press(*form_, GDK_j);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Sous-titres : 2 — eng — English");
  // Seen here: the first text after the window changed size keeps the letters' size from before; the
  // next seek draws them at the new size.
  TextShown();
  const std::vector<bool> english = TextShown();
  Press(*form_, GDK_j);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Sous-titres : aucun");
  const std::vector<bool> none = TextShown();
  Press(*form_, GDK_J, GDK_SHIFT_MASK);
  const std::vector<bool> englishAgain = TextShown();
  Press(*form_, GDK_J, GDK_SHIFT_MASK);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Sous-titres : 1 — fre — Français");
  const std::vector<bool> french = TextShown();
  // Each text is white letters of its own, and the same text the same letters again.
  const std::size_t text = std::min(Differing(french, none), Differing(english, none));
  EXPECT_GT(text, 300u) << "no subtitle text at the bottom of the picture";
  EXPECT_GT(Differing(french, english), text / 3) << "the same text for both tracks";
  EXPECT_LT(Differing(english, englishAgain), text / 10) << "the English text did not come back";
  EXPECT_TRUE(WaitUntil([&] { return player_->StreamChoices().SubtitleTrack == 0; }));
}

// MPlayer started as always shows the accents of a Latin-1 file and of a UTF-8 file wrong; the window
// gives it UTF-8 copies named so that it reads them as UTF-8: both files show the same letters.
TEST_F(StreamControlsMPlayerTest, LatinOneAndUtf8SubtitleFilesShowTheSameLetters) {
  player_->SetStartArguments("-vo x11 -zoom -fs -ao null -subfont-text-scale 8");
  Play(kPictures);
  for (const std::string& file : {kLatin1, kUtf8}) {
    form_->Streams().LoadSubtitleFile(file);
    const std::string said = "Sous-titres : " + file.substr(file.rfind('/') + 1);
    ASSERT_TRUE(WaitUntil([&] { return form_->Features().NoticeBar()->Text() == said; }))
        << form_->Features().NoticeBar()->Text();
  }
  ASSERT_EQ(player_->SubtitleFiles().size(), 2u);
  // The copies are gone once MPlayer has read them.
  for (const player::TSubtitleFile& loaded : player_->SubtitleFiles()) {
    EXPECT_TRUE(loaded.Filename.ends_with(".srt.utf8")) << loaded.Filename;
    EXPECT_FALSE(g_file_test(loaded.Filename.c_str(), G_FILE_TEST_EXISTS)) << loaded.Filename;
  }
  TextShown();
  const std::vector<bool> utf8 = TextShown();
  Press(*form_, GDK_J, GDK_SHIFT_MASK);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Sous-titres : accents-latin1.srt");
  const std::vector<bool> latin1 = TextShown();
  Press(*form_, GDK_j);
  Press(*form_, GDK_j);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Sous-titres : aucun");
  const std::vector<bool> none = TextShown();
  const std::size_t text = Differing(utf8, none);
  EXPECT_GT(text, 150u) << "no subtitle text at the bottom of the picture";
  EXPECT_LT(Differing(utf8, latin1), text / 10) << "the two files show different letters";
}

// A subtitle file beside the film with the film's name, which MPlayer loads by itself: Latin-1 or UTF-8,
// it shows the same letters as the UTF-8 file loaded by the user, through a copy of its own that the
// window lists under the file's name.
TEST_F(StreamControlsMPlayerTest, FoundLatinOneAndUtf8SubtitleFilesShowTheLettersOfAUtf8Copy) {
  player_->SetStartArguments("-vo x11 -zoom -fs -ao null -subfont-text-scale 8");
  const testsupport::TempDir dir;
  // The film in a folder of its own, beside a copy of `subtitles` named as the film when given.
  auto filmIn = [&](const std::string& folder, const std::string& subtitles) {
    const std::string path = dir.File(folder);
    EXPECT_EQ(g_mkdir(path.c_str(), 0700), 0);
    const std::string film = path + "/film.avi";
    EXPECT_EQ(symlink(kPictures.c_str(), film.c_str()), 0);
    if (!subtitles.empty()) {
      gchar* bytes = nullptr;
      gsize length = 0;
      EXPECT_TRUE(g_file_get_contents(subtitles.c_str(), &bytes, &length, nullptr));
      EXPECT_TRUE(g_file_set_contents((path + "/film.srt").c_str(), bytes, static_cast<gssize>(length), nullptr));
      g_free(bytes);
    }
    return film;
  };
  toolkit::TMessageBar& notices = *form_->Features().NoticeBar();

  // No letters at all, and the letters of the UTF-8 file loaded by the user (through its ".utf8" copy).
  // Every picture is read with the notice bar shown, which makes the picture smaller (a key says
  // something where nothing else did: the found files' copies come without a word).
  Play(filmIn("alone", ""));
  Press(*form_, GDK_v);
  ASSERT_EQ(notices.Text(), "Pas de sous-titres dans « film.avi »");
  TextShown();
  const std::vector<bool> none = TextShown();
  form_->Streams().LoadSubtitleFile(kUtf8);
  ASSERT_TRUE(WaitUntil([&] { return notices.Text() == "Sous-titres : accents-utf8.srt"; })) << notices.Text();
  TextShown();
  const std::vector<bool> utf8 = TextShown();
  const std::size_t text = Differing(utf8, none);
  EXPECT_GT(text, 150u) << "no subtitle text at the bottom of the picture";

  for (const std::string& subtitles : {kLatin1, kUtf8}) {
    SCOPED_TRACE(subtitles);
    const std::string film = filmIn(subtitles == kLatin1 ? "latin1" : "utf8", subtitles);
    const std::string found = film.substr(0, film.rfind('/')) + "/film.srt";
    Play(film);
    // MPlayer found the file and showed it; the window had it load the copy and show that instead.
    EXPECT_TRUE(
        WaitUntil([&] { return player_->SubtitleFiles().size() == 2 && player_->StreamChoices().SubtitleFile == 1; }));
    ASSERT_FALSE(player_->SubtitleFiles().empty());
    EXPECT_EQ(player_->SubtitleFiles().front(), (player::TSubtitleFile{0, found}));
    EXPECT_EQ(form_->Streams().SubtitleFiles(), (std::vector<player::TSubtitleFile>{{1, found}}));
    if (player_->SubtitleFiles().size() == 2) {
      const std::string copy = player_->SubtitleFiles().back().Filename;
      EXPECT_TRUE(copy.ends_with("/film.srt.utf8")) << copy;
      EXPECT_FALSE(g_file_test(copy.c_str(), G_FILE_TEST_EXISTS)) << copy;
    }
    EXPECT_FALSE(gtk_widget_get_visible(notices.Handle())) << notices.Text();
    Press(*form_, GDK_v);
    Press(*form_, GDK_v);
    ASSERT_EQ(notices.Text(), "Sous-titres affichés");
    TextShown();
    const std::vector<bool> shown = TextShown();
    EXPECT_LT(Differing(utf8, shown), text / 10) << "other letters than the UTF-8 copy's";
  }
}

TEST_F(StreamControlsMPlayerTest, PageDownLandsOnTheNextChaptersStart) {
  Play(kChapters);
  ASSERT_EQ(player_->Chapters().size(), 3u);
  Pause();
  const float before = AnsweredTime();
  ASSERT_LT(before, 2.0f);
  Press(*form_, GDK_Page_Down);
  EXPECT_EQ(form_->Features().NoticeBar()->Text(), "Chapitre 2 — Milieu");
  // Paused, MPlayer moves at once and stays paused; a query read with the seek answers from before. It
  // shows the start's frame, or on a busy machine the one after it before the pause comes back.
  EXPECT_TRUE(Answers("time_pos", [](const std::string& v) { return std::stof(v) >= 1.95f; })) << last_answer_;
  EXPECT_NEAR(std::stof(last_answer_), 2.05f, 0.06f);
  EXPECT_TRUE(Answers("chapter", [](const std::string& v) { return v == "1"; })) << last_answer_;
  EXPECT_EQ(player_->CurrentChapter(), 1);
  Press(*form_, GDK_Page_Down);
  EXPECT_TRUE(Answers("time_pos", [](const std::string& v) { return std::stof(v) >= 3.95f; })) << last_answer_;
  EXPECT_NEAR(std::stof(last_answer_), 4.05f, 0.06f);
  Press(*form_, GDK_Page_Up);
  EXPECT_TRUE(Answers("time_pos", [](const std::string& v) { return std::stof(v) < 3.0f; })) << last_answer_;
  EXPECT_NEAR(std::stof(last_answer_), 2.05f, 0.06f);
  StaysAt(std::stof(last_answer_));
}

TEST_F(StreamControlsMPlayerTest, TheFrameKeyMovesOneFrameAndStaysPaused) {
  Play(kChapters);
  Pause();
  const float start = AnsweredTime();
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    Press(*form_, GDK_period);
    const float expected = start + 0.1f * static_cast<float>(step);
    EXPECT_TRUE(Answers("time_pos", [&](const std::string& v) { return std::stof(v) > expected - 0.05f; }))
        << last_answer_;
    EXPECT_NEAR(std::stof(last_answer_), expected, 0.02f);
    EXPECT_TRUE(player_->Paused());
    EXPECT_EQ(form_->Features().ModeLabel()->Caption(), "pause");
  }
  StaysAt(start + 0.3f);
}

}  // namespace
