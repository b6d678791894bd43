/*
 * Builds the right-click menu afresh each time Show runs: a popup is begun, filled in a fixed
 * order with rows of the action table, recent files and the speed, audio, subtitle and chapter
 * submenus, then popped up. Each action item takes its sensitivity and check state from
 * EverydayControls while the menu is built, and a click runs that same action. The stream submenus
 * list the player control's tracks and chapters, take the current choice from StreamControls, and
 * make a choice through StreamControls or PlayerFeatures.
 */
#include "app/window/picture_menu.h"

#include <string>
#include <vector>

#include "app/logic/speed_and_loop.h"
#include "app/logic/stream_texts.h"
#include "app/window/everyday_controls.h"
#include "app/window/key_texts.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"
#include "app/window/stream_controls.h"

namespace app {

PictureMenu::PictureMenu(const WindowView& view, EverydayControls& controls, PlaybackCoordinator& playback,
                         PlayerFeatures& features, StreamControls& streams)
    : view_(view), controls_(controls), playback_(playback), features_(features), streams_(streams) {}

void PictureMenu::Show(unsigned button, unsigned time) {
  // Every item below is added to the menu this call returns, so it must come first, and Popup
  // last.
  GtkWidget* menu = popup_.Begin();
  AddActions(menu, ActionGroup::File);
  AddRecentFiles(menu);
  popup_.AddSeparator(menu);
  AddActions(menu, ActionGroup::Playback);
  popup_.AddSeparator(menu);
  AddSpeedMenu(menu);
  AddActions(menu, ActionGroup::SpeedAndLoop);
  // The tracks, subtitles and chapters of the file playing, after the speed and the loop.
  popup_.AddSeparator(menu);
  AddAudioMenu(menu);
  AddSubtitleMenu(menu);
  AddChapterMenu(menu);
  popup_.AddSeparator(menu);
  AddActions(menu, ActionGroup::SoundAndPicture);
  popup_.AddSeparator(menu);
  AddActions(menu, ActionGroup::Others);
  popup_.Popup(button, time);
}

void PictureMenu::AddActions(GtkWidget* menu, ActionGroup group) {
  // Only rows placed on the menu itself; rows placed in a submenu are added by AddActionsOf
  // instead.
  for (const ActionRow& row : ActionTable())
    if (row.Group == group && row.Place == MenuPlace::Menu) AddAction(menu, row);
}

void PictureMenu::AddAction(GtkWidget* menu, const ActionRow& row) {
  toolkit::TMenuItem item;
  item.Caption = std::string(row.Label);
  // Only a row's first key is shown; a row with no key shows none.
  if (!row.Keys().empty()) item.Key = MenuKeyOf(row.Keys().front());
  // Sensitivity and check state are read once, as the menu is built, not while it stays open.
  item.Enabled = controls_.CanRun(row.Action);
  if (row.Kind == MenuItemKind::Check) {
    item.Check = toolkit::TMenuCheck::Check;
    item.Checked = controls_.IsOn(row.Action);
  }
  // The click captures the action by value, so it does not depend on the table row outliving the
  // menu.
  item.OnClick = [this, action = row.Action] { controls_.Run(action); };
  popup_.AddItem(menu, item);
}

void PictureMenu::AddRecentFiles(GtkWidget* menu) {
  // The constant array is copied into the vector the popup's AddRecentFiles takes.
  const std::vector<std::string> types(std::begin(kRecentMediaTypes), std::end(kRecentMediaTypes));
  // As a file chosen through "Ouvrir": the list becomes that one file.
  popup_.AddRecentFiles(menu, kRecentFilesLabel, types,
                        [this](const std::string& file) { playback_.PlayChosen(file); });
}

void PictureMenu::AddSpeedMenu(GtkWidget* menu) {
  GtkWidget* speeds = popup_.AddSubmenu(menu, kSpeedMenuLabel);
  player::TMPlayerControl& player = view_.MPlayerControl1;
  // With no player running, every preset is greyed and none is checked.
  const bool running = player.IsRunning();
  for (const float rate : kSpeedPresets) {
    toolkit::TMenuItem item;
    item.Caption = RateText(rate);
    item.Enabled = running;
    item.Check = toolkit::TMenuCheck::Radio;
    // A speed reached by the keys that is none of these leaves them all unchecked.
    item.Checked = running && SameRate(player.Rate(), rate);
    item.OnClick = [this, rate] { features_.SetSpeed(rate); };
    popup_.AddItem(speeds, item);
  }
  popup_.AddSeparator(speeds);
  AddActionsOf(speeds, MenuPlace::SpeedMenu);
}

void PictureMenu::AddActionsOf(GtkWidget* menu, MenuPlace place) {
  for (const ActionRow& row : ActionTable())
    if (row.Place == place) AddAction(menu, row);
}

namespace {

toolkit::TMenuItem RadioItem(std::string caption, bool enabled, bool checked, std::function<void()> onClick) {
  toolkit::TMenuItem item;
  item.Caption = std::move(caption);
  item.Enabled = enabled;
  item.Check = toolkit::TMenuCheck::Radio;
  item.Checked = checked;
  item.OnClick = std::move(onClick);
  return item;
}

// The item that opens `submenu`, greyed when there is nothing in it to choose.
void SetSubmenuEnabled(GtkWidget* submenu, bool enabled) {
  // A submenu with no attached item leaves nothing to grey.
  if (GtkWidget* item = gtk_menu_get_attach_widget(GTK_MENU(submenu))) gtk_widget_set_sensitive(item, enabled);
}

}  // namespace

void PictureMenu::AddAudioMenu(GtkWidget* menu) {
  GtkWidget* audio = popup_.AddSubmenu(menu, kAudioMenuLabel);
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  const bool enabled = streams_.CanChooseAudio();
  const std::optional<std::size_t> current = streams_.CurrentAudioTrack();
  const auto& tracks = player.AudioTracks();
  // With audio not choosable the loop adds nothing; labels count from 1, so track index 0 shows as
  // 1.
  for (std::size_t i = 0; enabled && i < tracks.size(); ++i)
    popup_.AddItem(audio, RadioItem(TrackLabel(i + 1, tracks[i]), true, current == i,
                                    [this, i] { streams_.ChooseAudioTrack(i); }));
  // The separator only follows a list of tracks, so the actions do not sit under an empty line.
  if (enabled) popup_.AddSeparator(audio);
  AddActionsOf(audio, MenuPlace::AudioMenu);
  SetSubmenuEnabled(audio, enabled);
}

void PictureMenu::AddSubtitleMenu(GtkWidget* menu) {
  GtkWidget* subtitles = popup_.AddSubmenu(menu, kSubtitleMenuLabel);
  const player::TMPlayerControl& player = view_.MPlayerControl1;
  const bool choices = streams_.HasSubtitles();
  const SubtitleChoice current = streams_.CurrentSubtitles();
  if (choices) {
    // The "none" item is a default SubtitleChoice, checked when the current one equals it and
    // chosen by passing {}.
    popup_.AddItem(subtitles, RadioItem(kNoSubtitlesLabel, true, current == SubtitleChoice{},
                                        [this] { streams_.ChooseSubtitles({}); }));
    const auto& tracks = player.SubtitleTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      // Each choice pairs a kind with an index, so embedded track 0 and subtitle file 0 stay
      // distinct items.
      const SubtitleChoice choice{SubtitleChoice::Kind::Track, i};
      popup_.AddItem(subtitles, RadioItem(TrackLabel(i + 1, tracks[i]), true, current == choice,
                                          [this, choice] { streams_.ChooseSubtitles(choice); }));
    }
    // The subtitle files are taken as a copy; each closure keeps only its choice, not the list.
    const std::vector<player::TSubtitleFile> files = streams_.SubtitleFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
      const SubtitleChoice choice{SubtitleChoice::Kind::File, i};
      popup_.AddItem(subtitles, RadioItem(SubtitleFileLabel(files[i]), true, current == choice,
                                          [this, choice] { streams_.ChooseSubtitles(choice); }));
    }
    popup_.AddSeparator(subtitles);
  }
  AddActionsOf(subtitles, MenuPlace::SubtitleMenu);
  // The delay as it is now, said rather than chosen.
  toolkit::TMenuItem delay;
  delay.Caption = SubtitleDelayMessage(streams_.SubtitleDelay());
  // Greyed so it reads as a label: it has no click.
  delay.Enabled = false;
  popup_.AddItem(subtitles, delay);
  popup_.AddSeparator(subtitles);
  toolkit::TMenuItem load;
  load.Caption = kLoadSubtitlesLabel;
  // Loading a file is offered only for a file with a picture, whether or not it has subtitles.
  load.Enabled = streams_.HasPicture();
  load.OnClick = [this] { streams_.ChooseSubtitleFile(); };
  popup_.AddItem(subtitles, load);
  // A file with a picture may take a subtitle file even when it has none of its own.
  SetSubmenuEnabled(subtitles, choices || streams_.HasPicture());
}

void PictureMenu::AddChapterMenu(GtkWidget* menu) {
  GtkWidget* chapters = popup_.AddSubmenu(menu, kChapterMenuLabel);
  player::TMPlayerControl& player = view_.MPlayerControl1;
  const bool enabled = streams_.HasChapters();
  // The current chapter is matched against each entry's own Index, while a click passes the list
  // position `i`; the two need not agree.
  const std::int32_t current = player.CurrentChapter();
  const auto& list = player.Chapters();
  for (std::size_t i = 0; enabled && i < list.size(); ++i)
    popup_.AddItem(chapters, RadioItem(ChapterLabel(i + 1, list[i]), true, list[i].Index == current,
                                       [this, i] { streams_.ChooseChapter(i); }));
  if (enabled) popup_.AddSeparator(chapters);
  AddActionsOf(chapters, MenuPlace::ChapterMenu);
  // The action rows are still added when greyed, so the submenu keeps its content but cannot be
  // opened.
  SetSubmenuEnabled(chapters, enabled);
}

}  // namespace app
