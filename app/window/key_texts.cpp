/*
 * Writes an action's keys through the menu's own key text, dropping keys whose text repeats, and
 * builds tooltips from that text.
 */
#include "app/window/key_texts.h"

#include <algorithm>
#include <vector>

namespace app {

toolkit::TMenuKey MenuKeyOf(const KeyChord& chord) { return {chord.Keyval, GdkModifiers(chord.Modifiers)}; }

std::string KeysText(const ActionRow& row) {
  std::vector<std::string> written;
  for (const KeyChord& chord : row.Keys()) {
    std::string key = toolkit::KeyText(MenuKeyOf(chord));
    // Duplicates are found on the written text: two chords that both write "/" appear once, in the
    // order first seen.
    if (std::find(written.begin(), written.end(), key) == written.end()) written.push_back(std::move(key));
  }
  std::string text;
  // Joins the keys with ", ", with no separator before the first.
  for (const std::string& key : written) text += (text.empty() ? "" : ", ") + key;
  return text;
}

std::string ActionTip(KeyAction action) {
  const ActionRow& row = RowOf(action);
  return std::string(row.Label) + " (" + KeysText(row) + ")";
}

std::string VolumeTip() {
  std::string tip = "Volume (la molette sur l'image le change aussi)";
  // Each action adds one line, "label : keys", in this order.
  for (KeyAction action : {KeyAction::VolumeDown, KeyAction::VolumeUp, KeyAction::ToggleMute}) {
    const ActionRow& row = RowOf(action);
    tip += "\n" + std::string(row.Label) + " : " + KeysText(row);
  }
  return tip;
}

}  // namespace app
