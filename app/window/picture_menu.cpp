#include "app/window/picture_menu.h"

#include <string>
#include <vector>

#include "app/logic/speed_and_loop.h"
#include "app/window/everyday_controls.h"
#include "app/window/key_texts.h"
#include "app/window/playback_coordinator.h"
#include "app/window/player_features.h"

namespace app {

PictureMenu::PictureMenu(const WindowView& view, EverydayControls& controls, PlaybackCoordinator& playback,
                         PlayerFeatures& features)
    : view_(view), controls_(controls), playback_(playback), features_(features) {}

void PictureMenu::Show(unsigned button, unsigned time) {
  GtkWidget* menu = popup_.Begin();
  AddActions(menu, ActionGroup::File);
  AddRecentFiles(menu);
  popup_.AddSeparator(menu);
  AddActions(menu, ActionGroup::Playback);
  popup_.AddSeparator(menu);
  AddSpeedMenu(menu);
  AddActions(menu, ActionGroup::SpeedAndLoop);
  // Insertion point of the tracks, subtitles and chapters of the file playing: their submenus go
  // here, after the speed and the loop, with a separator before the sound.
  popup_.AddSeparator(menu);
  AddActions(menu, ActionGroup::SoundAndPicture);
  popup_.AddSeparator(menu);
  AddActions(menu, ActionGroup::Others);
  popup_.Popup(button, time);
}

void PictureMenu::AddActions(GtkWidget* menu, ActionGroup group) {
  for (const ActionRow& row : ActionTable())
    if (row.Group == group && row.Place == MenuPlace::Menu) AddAction(menu, row);
}

void PictureMenu::AddAction(GtkWidget* menu, const ActionRow& row) {
  toolkit::TMenuItem item;
  item.Caption = std::string(row.Label);
  if (!row.Keys().empty()) item.Key = MenuKeyOf(row.Keys().front());
  item.Enabled = controls_.CanRun(row.Action);
  if (row.Kind == MenuItemKind::Check) {
    item.Check = toolkit::TMenuCheck::Check;
    item.Checked = controls_.IsOn(row.Action);
  }
  item.OnClick = [this, action = row.Action] { controls_.Run(action); };
  popup_.AddItem(menu, item);
}

void PictureMenu::AddRecentFiles(GtkWidget* menu) {
  const std::vector<std::string> types(std::begin(kRecentMediaTypes), std::end(kRecentMediaTypes));
  // As a file chosen through "Ouvrir": the list becomes that one file.
  popup_.AddRecentFiles(menu, kRecentFilesLabel, types,
                        [this](const std::string& file) { playback_.PlayChosen(file); });
}

void PictureMenu::AddSpeedMenu(GtkWidget* menu) {
  GtkWidget* speeds = popup_.AddSubmenu(menu, kSpeedMenuLabel);
  player::TMPlayerControl& player = view_.MPlayerControl1;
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
  for (const ActionRow& row : ActionTable())
    if (row.Place == MenuPlace::SpeedMenu) AddAction(speeds, row);
}

}  // namespace app
