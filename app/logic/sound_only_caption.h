// What the player view shows while a file without pictures plays: the title and the artist of the
// file's tags, as MPlayer reported them (the player view's ClipInfo), or the file's name when it has no
// title. Tags and names come from outside: the caption is valid UTF-8, each line is cut to a sane
// length, and nothing in it is interpreted. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "player/status_walk.h"

namespace app {

// A caption line is cut to this many characters, the last of them an ellipsis.
inline constexpr std::size_t kCaptionLineCharacters = 120;

// The caption's lines joined by "\n": the first title of the tags that shows something, else the display
// name of `filename`; then the first such artist, when there is one. Tag names are matched in any letter
// case ("Title" from MPlayer's own MP3 reader, "title" from libavformat's).
std::string SoundOnlyCaption(const std::vector<player::TClipInfo>& tags, const std::string& filename);

}  // namespace app
