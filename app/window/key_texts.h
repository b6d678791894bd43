// The keys of the action table as the window writes them: the way GTK writes accelerators in a menu
// (in the user's language), so that the menu, the keys window and the tooltips name a key alike.
#pragma once

#include <string>

#include "app/logic/key_bindings.h"
#include "toolkit/popup_menu.h"

namespace app {

// The key as a menu item shows it.
toolkit::TMenuKey MenuKeyOf(const KeyChord& chord);
// The keys of an action, each written once ("9, /": the keypad's "/" is written as "/" too).
std::string KeysText(const ActionRow& row);
// What a control that runs the action does, with its keys: "Lecture/Pause (Space)".
std::string ActionTip(KeyAction action);
// What the volume scale does, with the keys of the volume and of the mute, one per line.
std::string VolumeTip();

}  // namespace app
