// The main window on a real display: its composition and layout, and its handlers driving the player
// control, which runs a fake player that records every command line it is sent.
#include "app/window/main_form.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "app/logic/time_text.h"
#include "app/window/player_features.h"
#include "app/window/volume_control.h"
#include "tests/app/playback_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/fakes/fake_player.h"
#include "tests/support/gtk_test_support.h"

namespace {

using app::TForm1;
using fakes::FakePlayer;
using testsupport::TempDir;
using testsupport::WaitUntil;
using toolkit::TAlign;

constexpr const char* kProduct = "Vidmora - Quillmarsh - Juillet 2017";

// The fake's steps for a media file of 125.5 s whose playback starts at once.
const std::vector<std::string> kPlaybackStart = {"--print", "ID_LENGTH=125.50", "--print", "Starting playback..."};

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void Click(toolkit::TButton* button) { gtk_button_clicked(GTK_BUTTON(button->Handle())); }

// Moves the thumb the way the user does: through the widget.
void Drag(toolkit::TTrackBar* bar, int value) { gtk_range_set_value(GTK_RANGE(bar->Handle()), value); }

// What the window shows.
struct Shown {
  std::string Caption, LbPos, LbDuree;
  int Min = 0, Max = 0, Position = 0;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{\"" << s.Caption << "\", \"" << s.LbPos << "\", \"" << s.LbDuree << "\", " << s.Min << ".." << s.Max
             << " @" << s.Position << "}";
}

class MainFormTest : public testing::Test {
 protected:
  void SetUp() override { Renew(); }
  // The window goes first: the player view raises OnStop on its way out, into the observers below.
  void TearDown() override { window_.reset(); }

  // A fresh application and window, with nothing observed yet.
  void Renew() {
    watch_.reset();
    window_.reset();
    after_play_.clear();
    after_stop_.clear();
    reported_.clear();
    window_.emplace();
    form_ = &window_->Form();
    player_ = &window_->Player();
  }

  Shown Displayed() const {
    return {form_->Caption(),
            form_->LbPos->Caption(),
            form_->LbDuree->Caption(),
            form_->TrackBarVideo->Min(),
            form_->TrackBarVideo->Max(),
            form_->TrackBarVideo->Position()};
  }

  // Notes what the window shows right after its own handlers of OnPlay and OnStop ran, and every
  // position the control reports.
  void Observe() {
    watch_.emplace(form_->Playback());
    watch_->Started = [this](const std::string&) { after_play_.push_back(Displayed()); };
    watch_->Ended = [this](const std::string&, const player::TPlayerEnd&) { after_stop_.push_back(Displayed()); };
    watch_->Polls = [this](float position) { reported_.push_back(position); };
  }

  // Shows the window and plays a file on the fake player, as the open button does once a file is
  // chosen; returns once the fake has read the control's first query.
  void StartPlaying(const FakePlayer& fake, const std::string& file) {
    form_->Show();
    player_->SetPlayerPath(fake.Path());
    player_->SetFilename(file);
    player_->Play();
    ASSERT_TRUE(player_->IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep_force get_time_pos"); }));
  }

  std::vector<Shown> after_play_, after_stop_;
  std::vector<float> reported_;
  std::optional<testsupport::PlaybackWatch> watch_;
  TForm1* form_ = nullptr;
  player::TMPlayerControl* player_ = nullptr;
  // Declared last, so that it goes before the observers' records it writes into.
  std::optional<testsupport::WindowUnderTest> window_;
};

// ---- Composition ----

TEST_F(MainFormTest, ComponentsSitWhereTheLayoutPutsThem) {
  struct Expected {
    toolkit::TControl* Control;
    toolkit::TWinControl* Parent;
    int Left, Top, Width, Height;
    TAlign Align;
    std::string Caption;
  };
  const std::vector<Expected> table = {
      {form_->Panel1, form_, 0, 0, 600, 50, TAlign::alTop, ""},
      {form_->BtOuvrir, form_->Panel1, 4, 12, 75, 25, TAlign::alNone, "Ouvrir"},
      {form_->BtReculer, form_->Panel1, 84, 12, 75, 25, TAlign::alNone, "<--"},
      {form_->BtAvancer, form_->Panel1, 164, 12, 75, 25, TAlign::alNone, "-->"},
      {form_->BtPlay, form_->Panel1, 352, 12, 75, 25, TAlign::alNone, "Play/Pause"},
      {form_->BtPosition, form_->Panel1, 432, 12, 75, 25, TAlign::alNone, "00:01:00,000"},
      {form_->Panel2, form_, 0, 250, 600, 50, TAlign::alBottom, ""},
      {form_->TrackBarVideo, form_->Panel2, 76, 8, 448, 40, TAlign::alNone, ""},
      {form_->Panel3, form_, 0, 50, 600, 200, TAlign::alClient, ""},
      {player_, form_->Panel3, 1, 1, 598, 198, TAlign::alClient, ""},
  };
  form_->Show();
  EXPECT_EQ(form_->Left(), 360);
  EXPECT_EQ(form_->Top(), 119);
  EXPECT_EQ(form_->Width(), 600);
  EXPECT_EQ(form_->Height(), 300);
  for (const Expected& e : table) {
    SCOPED_TRACE(e.Control->Name);
    EXPECT_EQ(e.Control->Parent(), e.Parent);
    EXPECT_EQ(e.Control->Left(), e.Left);
    EXPECT_EQ(e.Control->Top(), e.Top);
    EXPECT_EQ(e.Control->Width(), e.Width);
    EXPECT_EQ(e.Control->Height(), e.Height);
    EXPECT_EQ(e.Control->Align(), e.Align);
    EXPECT_EQ(e.Control->Caption(), e.Caption);
  }

  // The labels are as wide as their text, on the inner edges of the bottom bar's bevel.
  for (toolkit::TLabel* label : {form_->LbPos, form_->LbDuree}) {
    SCOPED_TRACE(label->Name);
    EXPECT_EQ(label->Parent(), form_->Panel2);
    EXPECT_FALSE(label->ParentColor);
    EXPECT_GT(label->Width(), 0);
    EXPECT_EQ(label->Width(), label->TextWidth());
    EXPECT_EQ(label->Top(), 1);
    EXPECT_EQ(label->Height(), 48);
  }
  EXPECT_EQ(form_->LbPos->Align(), TAlign::alLeft);
  EXPECT_EQ(form_->LbPos->Left(), 1);
  EXPECT_EQ(form_->LbDuree->Align(), TAlign::alRight);
  EXPECT_EQ(form_->LbDuree->Left() + form_->LbDuree->Width(), 599);

  // The state before any file is opened, FormCreate's settings included.
  EXPECT_EQ(Displayed(), (Shown{kProduct, "LbPos", "LbDuree", 0, 10, 0}));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(form_->Handle())), kProduct);
  const std::string video =
      "*.AVI;*.avi;*.WMV;*.wmv;*.MOV;*.mov;*.MKV;*.mkv;*.MP4;*.mp4;*.MPG;*.mpg;*.MPEG;*.mpeg;*.VOB;"
      "*.vob;*.FLV;*.flv;*.WEBM;*.webm";
  const std::string audio =
      "*.MP3;*.mp3;*.AAC;*.aac;*.WAV;*.wav;*.WMA;*.wma;*.CDA;*.cda;"
      "*.FLAC;*.flac;*.M4A;*.m4a;*.MID;*.mid;*.MKA;*.mka;*.OGG;*.ogg;*.APE;*.ape";
  EXPECT_EQ(form_->OpenDialog1->Filter, "Vidéo|" + video + "|Audio|" + audio + "|Tous les médias|" + video + ";" +
                                            audio + ";*.M3U;*.m3u;*.M3U8;*.m3u8;*.PLS;*.pls|Tous les fichiers|*");
  EXPECT_EQ(form_->OpenDialog1->FilterIndex, 1);
  EXPECT_EQ(form_->OpenDialog1->FileName, "");
  EXPECT_EQ(player_->Volume(), 150);
  // MPlayer leaves the X screen saver to the window (app/window/idle_inhibitor.h).
  EXPECT_EQ(player_->StartArguments(), "-vo x11 -zoom -fs -nostop-xscreensaver");
  EXPECT_EQ(player_->Loop(), 0);
  EXPECT_EQ(player_->Filename(), "");
  EXPECT_FALSE(player_->IsRunning());

  // The real window's client area and the player view's widget get the sizes of the layout.
  GtkWidget* view = player_->Handle();
  EXPECT_TRUE(WaitUntil([&] { return view->allocation.width == 598 && view->allocation.height == 198; }))
      << view->allocation.width << "x" << view->allocation.height;
  GtkWidget* client = gtk_bin_get_child(GTK_BIN(form_->Handle()));
  EXPECT_EQ(client->allocation.width, 600);
  EXPECT_EQ(client->allocation.height, 300);
}

// Every caption is read whole in its 75 x 25 button, and a time label at its widest keeps off the
// track bar at the window's default size. The sizes are GTK's own: the text's layout against the
// room the button gives its label.
TEST_F(MainFormTest, CaptionsFitTheirButtonsAndTimeLabelsKeepOffTheTrackBar) {
  form_->Show();
  for (toolkit::TButton* button :
       {form_->BtOuvrir, form_->BtReculer, form_->BtAvancer, form_->BtPlay, form_->BtPosition}) {
    SCOPED_TRACE(button->Caption());
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(button->Handle()));
    ASSERT_TRUE(WaitUntil([&] { return button->Handle()->allocation.width == 75 && label->allocation.width > 1; }));
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &textWidth, &textHeight);
    EXPECT_LE(textWidth, label->allocation.width);
    EXPECT_LE(textHeight, label->allocation.height);
    EXPECT_EQ(button->Handle()->allocation.height, 25);
  }
  for (const char* time : {"00:00:00,000", "23:59:59,999", "88:88:88,888"}) {
    SCOPED_TRACE(time);
    form_->LbPos->SetCaption(time);
    form_->LbDuree->SetCaption(time);
    EXPECT_LE(form_->LbPos->Left() + form_->LbPos->Width(), form_->TrackBarVideo->Left());
    EXPECT_GE(form_->LbDuree->Left(), form_->TrackBarVideo->Left() + form_->TrackBarVideo->Width());
  }
}

TEST(MainFormCreation, StoredValuesHoldUntilFormCreateRuns) {
  // Made without the application, whose CreateForm would run OnCreate at once.
  toolkit::Owned<TForm1> form = toolkit::MakeComponent<TForm1>();
  EXPECT_FALSE(form->IsLoading());
  EXPECT_FALSE(form->MPlayerControl1->IsLoading());
  EXPECT_EQ(form->Caption(), "Form1");
  EXPECT_EQ(form->MPlayerControl1->Volume(), 0);
  EXPECT_EQ(form->MPlayerControl1->StartArguments(), "");
  EXPECT_EQ(form->OpenDialog1->Filter, "");

  form->AfterConstruction();
  EXPECT_EQ(form->Caption(), kProduct);
  EXPECT_EQ(form->MPlayerControl1->Volume(), 150);
  EXPECT_EQ(form->MPlayerControl1->StartArguments(), "-vo x11 -zoom -fs -nostop-xscreensaver");
  EXPECT_EQ(toolkit::ParseFilter(form->OpenDialog1->Filter).size(), 4u);
}

// A control's edges in its parent's client coordinates (right and bottom just outside it).
struct Edges {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const Edges&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Edges& e) {
  return out << "[" << e.Left << "," << e.Top << " - " << e.Right << "," << e.Bottom << "]";
}
Edges EdgesOf(const toolkit::TControl* c) {
  return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
}

// Larger and smaller: the bars keep their heights along the window's top and bottom edges across its
// width, the middle panel takes the rest, the picture fills it inside its bevel, the time labels stay
// on the bottom bar's inner edges, and what was placed by hand stays where it was. The track bar
// widens and narrows with the window: its left end stays, its right end keeps its distance to the
// window's right edge, and neither time label covers it, even with the widest time shown.
TEST_F(MainFormTest, ResizingTheWindowResizesTheMiddleAreaAndTheTrackBarsLength) {
  form_->Show();
  ASSERT_TRUE(WaitUntil([&] { return GTK_WIDGET_MAPPED(form_->Handle()); }));
  form_->LbPos->SetCaption("88:88:88,888");
  form_->LbDuree->SetCaption("88:88:88,888");
  const int topHeight = form_->Panel1->Height(), bottomHeight = form_->Panel2->Height();
  std::vector<std::pair<toolkit::TControl*, Edges>> placed;
  for (toolkit::TControl* c :
       {static_cast<toolkit::TControl*>(form_->BtOuvrir), static_cast<toolkit::TControl*>(form_->BtReculer),
        static_cast<toolkit::TControl*>(form_->BtAvancer), static_cast<toolkit::TControl*>(form_->BtPlay),
        static_cast<toolkit::TControl*>(form_->BtPosition)})
    placed.emplace_back(c, EdgesOf(c));
  const int bevel = toolkit::TPanel::kBevelWidth;
  const Edges track = EdgesOf(form_->TrackBarVideo);
  const int trackRightGap = form_->Width() - track.Right;

  for (const auto& [width, height] : {std::pair{800, 500}, std::pair{520, 260}, std::pair{640, 360}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    gtk_window_resize(GTK_WINDOW(form_->Handle()), width, height);
    ASSERT_TRUE(WaitUntil([&] { return form_->Width() == width && form_->Height() == height; }))
        << form_->Width() << "x" << form_->Height();

    const Edges top = EdgesOf(form_->Panel1), bottom = EdgesOf(form_->Panel2), middle = EdgesOf(form_->Panel3);
    EXPECT_EQ(top, (Edges{0, 0, width, topHeight}));
    EXPECT_EQ(bottom, (Edges{0, height - bottomHeight, width, height}));
    EXPECT_EQ(middle, (Edges{0, top.Bottom, width, bottom.Top}));
    EXPECT_EQ(EdgesOf(player_),
              (Edges{bevel, bevel, middle.Right - middle.Left - bevel, middle.Bottom - middle.Top - bevel}));
    for (const auto& [control, edges] : placed) EXPECT_EQ(EdgesOf(control), edges) << control->Name;
    EXPECT_EQ(form_->LbPos->Left(), bevel);
    EXPECT_EQ(form_->LbDuree->Left() + form_->LbDuree->Width(), width - bevel);
    EXPECT_EQ(form_->LbDuree->Height(), bottomHeight - 2 * bevel);
    EXPECT_EQ(EdgesOf(form_->TrackBarVideo), (Edges{track.Left, track.Top, width - trackRightGap, track.Bottom}));
    EXPECT_LE(form_->LbPos->Left() + form_->LbPos->Width(), form_->TrackBarVideo->Left());
    EXPECT_GE(form_->LbDuree->Left(), form_->TrackBarVideo->Left() + form_->TrackBarVideo->Width());
    // The scale's widget gets the track bar's new length.
    GtkWidget* bar = form_->TrackBarVideo->Handle();
    EXPECT_TRUE(WaitUntil([&] { return bar->allocation.width == form_->TrackBarVideo->Width(); }))
        << bar->allocation.width;

    // The picture's widget gets that size from GTK.
    GtkWidget* view = player_->Handle();
    EXPECT_TRUE(WaitUntil([&] {
      return view->allocation.width == player_->Width() && view->allocation.height == player_->Height();
    })) << view->allocation.width
        << "x" << view->allocation.height;
  }
}

// ---- Handlers ----

TEST_F(MainFormTest, ControlsDoNothingBeforeAFileIsOpened) {
  form_->Show();
  for (toolkit::TButton* button : {form_->BtReculer, form_->BtAvancer, form_->BtPlay, form_->BtPosition}) Click(button);
  Drag(form_->TrackBarVideo, 5);

  EXPECT_TRUE(window_->Errors.empty()) << window_->Errors.front();
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_FALSE(player_->Paused());
  EXPECT_EQ(player_->Position(), 0.0f);
  EXPECT_EQ(Displayed(), (Shown{kProduct, "LbPos", "LbDuree", 0, 10, 5}));
}

TEST_F(MainFormTest, StepAndPauseButtonsSeekAndToggle) {
  // The fake answers no time query, so the position is only what the setter stored.
  FakePlayer fake({});
  StartPlaying(fake, fake.File("clip.avi"));

  Click(form_->BtAvancer);
  Click(form_->BtAvancer);  // two quick presses add up before any answer
  Click(form_->BtReculer);
  Click(form_->BtReculer);
  Click(form_->BtReculer);  // within the first second: to 0, never below
  Click(form_->BtPlay);
  EXPECT_TRUE(player_->Paused());
  // The modes label at the right of the top bar says so at once.
  EXPECT_EQ(form_->Features().ModeLabel()->Caption(), "pause");
  Click(form_->BtPlay);
  EXPECT_FALSE(player_->Paused());
  EXPECT_EQ(form_->Features().ModeLabel()->Caption(), "");
  Click(form_->BtAvancer);

  const std::vector<std::string> expected = {"pausing_keep seek 1.000 2",
                                             "pausing_keep seek 2.000 2",
                                             "pausing_keep seek 1.000 2",
                                             "pausing_keep seek 0.000 2",
                                             "pausing_keep seek 0.000 2",
                                             "pause",
                                             "pause",
                                             "pausing_keep seek 1.000 2"};
  EXPECT_TRUE(WaitUntil([&] { return fake.Commands().size() >= expected.size(); }));
  EXPECT_EQ(fake.Commands(), expected);
  EXPECT_TRUE(window_->Errors.empty());
}

TEST_F(MainFormTest, JumpButtonPausesThenSeeksToTheWholeSecondsOfItsCaption) {
  FakePlayer fake(kPlaybackStart);
  StartPlaying(fake, fake.File("clip.avi"));
  ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f; }));

  Click(form_->BtPosition);
  EXPECT_TRUE(player_->Paused());
  // Already paused: no second "pause"; the milliseconds do not move the target.
  form_->BtPosition->SetCaption("00:01:30,900");
  Click(form_->BtPosition);
  Click(form_->BtPlay);  // playback goes on only through the play button

  const std::vector<std::string> expected = {"pause", "pausing_keep seek 60.000 2", "pausing_keep seek 90.000 2",
                                             "pause"};
  EXPECT_TRUE(WaitUntil([&] { return fake.Commands().size() >= expected.size(); }));
  EXPECT_EQ(fake.Commands(), expected);
  EXPECT_FALSE(player_->Paused());
  EXPECT_TRUE(window_->Errors.empty());
}

TEST_F(MainFormTest, WithoutAPositiveLengthTheJumpAndThePositionReportsDoNothing) {
  struct Case {
    const char* Name;
    std::vector<std::string> LengthLine;
    float Duration;
    Shown AfterPlay;
    std::vector<std::string> Commands;
  };
  // An unreported length leaves -1: the track bar's range and position follow Max down to -1. The
  // window set that range itself, so the move of the thumb does not seek the player.
  const std::vector<Case> cases = {
      {"length not reported", {}, -1.0f, {"", "LbPos", "00:00:01,000", -1, -1, -1}, {"pausing_keep seek 8.300 2"}},
      {"length 0",
       {"--print", "ID_LENGTH=0"},
       0.0f,
       {"", "LbPos", "00:00:00,000", 0, 0, 0},
       {"pausing_keep seek 8.300 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Renew();
    Observe();
    FakePlayer fake(
        Plus(c.LengthLine, {"--print", "Starting playback...", "--reply", "get_time_pos", "ANS_TIME_POSITION=7.30"}));
    const std::string media = fake.File("clip.avi");
    StartPlaying(fake, media);
    ASSERT_TRUE(WaitUntil([&] { return std::count(reported_.begin(), reported_.end(), 7.3f) > 0; }));
    EXPECT_EQ(player_->Duration(), c.Duration);

    Shown after_play = c.AfterPlay;
    after_play.Caption = media;
    ASSERT_EQ(after_play_.size(), 1u);
    EXPECT_EQ(after_play_[0], after_play);
    EXPECT_EQ(Displayed(), after_play);  // no position was shown

    Click(form_->BtPosition);
    EXPECT_FALSE(player_->Paused());
    Click(form_->BtAvancer);  // a marker: everything sent before it has been read once it arrives
    ASSERT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep seek 8.300 2"); }));
    EXPECT_EQ(fake.Commands(), c.Commands);
  }
}

TEST_F(MainFormTest, PlayingShowsTheFileItsLengthAndPositionWithoutSeekingBack) {
  Observe();
  FakePlayer fake(Plus(kPlaybackStart, {"--reply", "get_time_pos", "ANS_TIME_POSITION=7.30",
                                        // the test ends the playback through this, as MPlayer at the end of a file
                                        "--reply", "volume 80 1", "ID_EXIT=EOF"}));
  const std::string media = fake.File("clip one.avi");
  StartPlaying(fake, media);

  ASSERT_TRUE(WaitUntil([&] { return !after_play_.empty(); }));
  EXPECT_EQ(after_play_[0].Caption, media);
  EXPECT_EQ(after_play_[0].LbDuree, "00:02:05,500");
  EXPECT_EQ(after_play_[0].Max, 125);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(form_->Handle())), media.c_str());

  // The window moves the thumb to the reported second without seeking.
  ASSERT_TRUE(WaitUntil([&] { return form_->TrackBarVideo->Position() == 7; }));
  EXPECT_EQ(form_->LbPos->Caption(), "00:00:07,300");

  // The user's move seeks; the next report puts the thumb back, again without a seek.
  Drag(form_->TrackBarVideo, 20);
  ASSERT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep seek 20.000 2"); }));
  ASSERT_TRUE(WaitUntil([&] { return form_->TrackBarVideo->Position() == 7; }));

  player_->SetVolume(80);
  ASSERT_TRUE(WaitUntil([&] { return !after_stop_.empty(); }));
  EXPECT_EQ(after_stop_[0], (Shown{kProduct, "00:00:07,300", "00:02:05,500", 0, 125, 7}));
  EXPECT_FALSE(player_->IsRunning());
  // The run ends with the player's own end, so the stop finds no player left to tell to quit.
  EXPECT_EQ(fake.Commands(),
            (std::vector<std::string>{"pausing_keep seek 20.000 2", "pausing_keep_force volume 80 1"}));

  // Ended: the step button does nothing; Play starts the same file again, from its beginning.
  Click(form_->BtAvancer);
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_EQ(fake.Starts().size(), 1u);
  Click(form_->BtPlay);
  EXPECT_TRUE(player_->IsRunning());
  EXPECT_FALSE(player_->Paused());
  EXPECT_EQ(player_->Filename(), media);
  ASSERT_TRUE(WaitUntil([&] { return after_play_.size() == 2; }));
  EXPECT_EQ(after_play_[1].Caption, media);
  EXPECT_EQ(fake.Starts().size(), 2u);
  EXPECT_EQ(after_stop_.size(), 1u);
  EXPECT_TRUE(window_->Errors.empty());
}

// Paused, the player reports the same position at every poll: the window shows nothing new, so it sends
// the X server nothing.
TEST_F(MainFormTest, APausedPlayerCostsTheWindowNoXRequest) {
  Observe();
  FakePlayer fake(Plus(kPlaybackStart, {"--reply", "get_time_pos", "ANS_TIME_POSITION=7.30"}));
  StartPlaying(fake, fake.File("clip.avi"));
  ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == "00:00:07,300"; }));
  Click(form_->BtPlay);
  ASSERT_TRUE(player_->Paused());
  const std::size_t paused = reported_.size();
  ASSERT_TRUE(WaitUntil([&] { return reported_.size() > paused; }));

  const std::size_t from = reported_.size();
  EXPECT_EQ(testsupport::XRequestsFor([&] { EXPECT_TRUE(WaitUntil([&] { return reported_.size() >= from + 3; })); }),
            0u);
  EXPECT_EQ(Displayed(), (Shown{fake.File("clip.avi"), "00:00:07,300", "00:02:05,500", 0, 125, 7}));
  EXPECT_TRUE(window_->Errors.empty());
}

// MPlayer reports positions past the length it announced (at the end of a file, or after a seek near
// it); the window shows at most the length.
TEST_F(MainFormTest, APositionPastTheLengthIsShownAsTheLength) {
  struct Case {
    const char* Answer;
    const char* LbPos;
    int Thumb;
  };
  const std::vector<Case> cases = {
      {"ANS_TIME_POSITION=60.6", "00:01:00,040", 60},
      {"ANS_TIME_POSITION=61.6", "00:01:00,040", 60},
      {"ANS_TIME_POSITION=60.0", "00:01:00,000", 60},
      {"ANS_TIME_POSITION=59.9", "00:00:59,900", 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Answer);
    Renew();
    Observe();
    FakePlayer fake(
        {"--print", "ID_LENGTH=60.04", "--print", "Starting playback...", "--reply", "get_time_pos", c.Answer});
    StartPlaying(fake, fake.File("clip.avi"));
    ASSERT_TRUE(WaitUntil([&] { return !reported_.empty() && reported_.back() > 59.0f; }));
    ASSERT_TRUE(WaitUntil([&] { return form_->LbPos->Caption() == c.LbPos; })) << form_->LbPos->Caption();
    EXPECT_EQ(form_->LbDuree->Caption(), "00:01:00,040");
    EXPECT_EQ(form_->TrackBarVideo->Position(), c.Thumb);
    EXPECT_EQ(fake.Commands(), std::vector<std::string>{}) << "showing the position sought";
  }
}

TEST_F(MainFormTest, UnreadableJumpCaptionIsReportedAndLeavesThePlayerPausedWithoutSeeking) {
  FakePlayer fake(kPlaybackStart);
  StartPlaying(fake, fake.File("clip.avi"));
  ASSERT_TRUE(WaitUntil([&] { return player_->Duration() > 0.0f; }));

  form_->BtPosition->SetCaption("24:00:00,000");
  Click(form_->BtPosition);  // the button's callback hands the error to the application

  ASSERT_EQ(window_->Errors.size(), 1u);
  EXPECT_EQ(window_->Errors[0], "\"24:00:00.000\" is not a valid time");
  EXPECT_TRUE(player_->Paused());
  EXPECT_TRUE(player_->IsRunning());
  Click(form_->BtAvancer);  // a marker, as above
  EXPECT_TRUE(WaitUntil([&] { return fake.Commands().size() >= 2; }));
  EXPECT_EQ(fake.Commands(), (std::vector<std::string>{"pause", "pausing_keep seek 1.000 2"}));
}

// ---- The open button, through the real file dialog ----

// Answers the open dialog from inside its modal loop: cancels, or picks a file once the dialog has
// selected it. Notes the dialog's entries.
struct DialogAnswer {
  std::string Pick;  // empty: cancel
  std::vector<std::string> FilterNames;
  // For each entry, which of a film, a song and notes it lets through, separated by blanks.
  std::vector<std::string> Accepted;
  std::string SelectedFilter;
  GtkWidget* Dialog = nullptr;
  int Attempts = 0;

  void Attach(toolkit::TOpenDialog& dialog) {
    dialog.OnShow = [this](GtkWidget* widget) {
      Dialog = widget;
      Attempts = 0;
      FilterNames.clear();
      Accepted.clear();
      GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(widget));
      for (GSList* f = filters; f; f = f->next) {
        GtkFileFilter* filter = GTK_FILE_FILTER(f->data);
        FilterNames.emplace_back(gtk_file_filter_get_name(filter));
        std::string accepted;
        for (const char* name : {"clip.MKV", "song.ogg", "notes.txt"}) {
          GtkFileFilterInfo info{};
          info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
          info.display_name = name;
          if (gtk_file_filter_filter(filter, &info)) accepted += (accepted.empty() ? "" : " ") + std::string(name);
        }
        Accepted.push_back(accepted);
      }
      g_slist_free(filters);
      GtkFileFilter* selected = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(widget));
      SelectedFilter = selected ? gtk_file_filter_get_name(selected) : "";
      if (!Pick.empty()) gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(widget), Pick.c_str());
      g_timeout_add(20, &DialogAnswer::Step, this);
    };
  }

  static gboolean Step(gpointer data) {
    auto* self = static_cast<DialogAnswer*>(data);
    if (self->Pick.empty()) {
      gtk_dialog_response(GTK_DIALOG(self->Dialog), GTK_RESPONSE_CANCEL);
      return G_SOURCE_REMOVE;
    }
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self->Dialog));
    const bool ready = chosen && self->Pick == chosen;
    g_free(chosen);
    if (ready || ++self->Attempts > 1000) {
      // Gives up (cancels) after some 20 s, which the test then sees.
      gtk_dialog_response(GTK_DIALOG(self->Dialog), ready ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }
};

TEST_F(MainFormTest, OpenButtonRestartsThePlayerOnTheChosenFileAndCancelChangesNothing) {
  Observe();
  FakePlayer fake(kPlaybackStart);
  const std::string media = fake.File("clip one.avi");
  std::ofstream(media).put('\0');
  form_->Show();
  player_->SetPlayerPath(fake.Path());
  DialogAnswer answer;
  answer.Attach(*form_->OpenDialog1);

  Click(form_->BtOuvrir);  // cancelled before any file
  EXPECT_EQ(answer.FilterNames, (std::vector<std::string>{"Vidéo", "Audio", "Tous les médias", "Tous les fichiers"}));
  EXPECT_EQ(answer.Accepted,
            (std::vector<std::string>{"clip.MKV", "song.ogg", "clip.MKV song.ogg", "clip.MKV song.ogg notes.txt"}));
  EXPECT_EQ(answer.SelectedFilter, "Vidéo");
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_EQ(player_->Filename(), "");

  answer.Pick = media;
  Click(form_->BtOuvrir);
  ASSERT_TRUE(player_->IsRunning());
  EXPECT_EQ(player_->Filename(), media);
  ASSERT_TRUE(WaitUntil([&] { return after_play_.size() == 1; }));
  EXPECT_EQ(form_->Caption(), media);

  answer.Pick.clear();
  Click(form_->BtOuvrir);  // cancelled while playing
  EXPECT_TRUE(player_->IsRunning());
  EXPECT_EQ(form_->Caption(), media);
  EXPECT_TRUE(after_stop_.empty());

  // The same file again: the running player is stopped (title back) and a new one starts on it.
  answer.Pick = media;
  Click(form_->BtOuvrir);
  ASSERT_EQ(after_stop_.size(), 1u);
  EXPECT_EQ(after_stop_[0].Caption, kProduct);
  EXPECT_TRUE(player_->IsRunning());
  EXPECT_TRUE(WaitUntil([&] { return fake.Starts().size() == 2 && after_play_.size() == 2; }));
  EXPECT_EQ(form_->Caption(), media);
  EXPECT_TRUE(fake.Received("pausing_keep_force quit"));
  EXPECT_TRUE(window_->Errors.empty());
}

TEST_F(MainFormTest, OpenButtonReportsAMissingPlayerAndKeepsTheChosenName) {
  TempDir dir;
  const std::string media = dir.File("clip.avi");
  std::ofstream(media).put('\0');
  form_->Show();
  player_->SetPlayerPath(dir.File("no-such-player"));
  DialogAnswer answer;
  answer.Pick = media;
  answer.Attach(*form_->OpenDialog1);

  Click(form_->BtOuvrir);
  EXPECT_EQ(window_->Errors, (std::vector<std::string>{dir.File("no-such-player") + " not found"}));
  EXPECT_FALSE(player_->IsRunning());
  EXPECT_EQ(player_->Filename(), media);
  EXPECT_EQ(form_->Caption(), kProduct);
}

TEST_F(MainFormTest, ShutdownStopsThePlayerAndLeavesTheCaptionAlone) {
  Observe();
  FakePlayer fake(kPlaybackStart);
  const std::string media = fake.File("clip.avi");
  StartPlaying(fake, media);
  ASSERT_TRUE(WaitUntil([&] { return !after_play_.empty(); }));

  window_.reset();  // destroys the window and with it the player view
  ASSERT_EQ(after_stop_.size(), 1u);
  EXPECT_EQ(after_stop_[0].Caption, media);
  EXPECT_TRUE(WaitUntil([&] { return fake.Received("pausing_keep_force quit"); }));
}

}  // namespace
