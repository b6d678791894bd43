// The texts of the slave commands the control writes to MPlayer's standard input. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "player/streams.h"

namespace player {

// The line written for a command: unless the lower-cased command begins with "paus", the prefix
// "pausing_keep_force " is put in front; a line feed is appended unless the last character is one.
// An empty command gives an empty text (nothing is written).
std::string CommandLineFor(std::string_view command);

// A media name as "loadfile" takes it. MPlayer's command parser reads a backslash as "take the next
// character literally", quoted or not; a quote or tab at the start of an argument and a blank inside
// an unquoted one also mean something to it. So:
// - a name without blank, tab at the start, backslash, or quote at the start goes unchanged;
// - otherwise it goes inside double quotes with every "\" and '"' in it preceded by a "\";
// - a name ending in "\" cannot be closed by a double quote (MPlayer takes \" as an escaped quote
//   whatever precedes it), so it goes unquoted with every blank, tab, quote and "\" escaped.
std::string QuoteIfNeeded(std::string_view name);

// "loadfile NAME", or nothing for a name that holds a line feed or a carriage return.
std::optional<std::string> LoadFileCommand(std::string_view name);
std::string LoopCommand(std::int32_t count);     // "loop N"
std::string SpeedCommand(float rate);            // "set_property speed %.3f"
std::string VolumeCommand(std::int32_t volume);  // "volume N 1"
std::string MuteCommand(bool on);                // "mute 1" or "mute 0"
std::string SeekCommand(float seconds);          // "pausing_keep seek %.3f 2"
std::string RelativeSeekCommand(float seconds);  // "pausing_keep seek %.3f 0"
// The file's streams. MPlayer answers an id it does not have thus: "switch_audio" keeps the track
// playing, "sub_file" and "sub_demux" show no subtitles.
std::string AudioTrackCommand(std::int32_t id);     // "switch_audio N"
std::string SubtitleTrackCommand(std::int32_t id);  // "sub_demux N"
std::string SubtitleFileCommand(std::int32_t id);   // "sub_file N"
inline constexpr std::string_view kSubtitlesOffCommand = "sub_source -1";
// "sub_load NAME", the name quoted as for "loadfile"; nothing for an empty name or one that holds a line
// feed or a carriage return. MPlayer loads the file without showing it.
std::optional<std::string> SubtitleLoadCommand(std::string_view name);
std::string SubtitleVisibilityCommand(bool visible);  // "sub_visibility 1" or "sub_visibility 0"
std::string SubtitleDelayCommand(float seconds);      // "sub_delay %.3f 1" (absolute)
// "pausing_keep seek_chapter N 1": absolute; a paused player seeks at once and stays paused
// ("pausing_keep_force seek_chapter" would wait until playback goes on).
std::string ChapterSeekCommand(std::int32_t index);
// One frame forward, then paused, whether it played or was paused ("pausing_keep_force frame_step"
// does nothing while paused). A time query written right after it answers the new frame's time.
inline constexpr std::string_view kFrameStepCommand = "pausing_keep frame_step";
std::string StreamQueryCommand(StreamQuery query);  // "get_property PROPERTY"
inline constexpr std::string_view kPauseCommand = "pause";
inline constexpr std::string_view kScreenshotCommand = "screenshot 0";
// A relative seek by 0 that keeps a paused player paused: with "-vo x11" MPlayer draws nothing while
// paused, not even after its window changed size, but it draws the frame a seek lands on, at the
// window's size. ("pausing_keep_force seek 0 0" resumes playback instead, and "frame_step" draws
// nothing either.)
inline constexpr std::string_view kRedrawCommand = "pausing_keep seek 0 0";
// Turns off the video stream of a file that plays on: for a cover attached to a sound file, whose one
// frame has no time, MPlayer 1.5 answers every time query with -9223372036854775808 until then.
inline constexpr std::string_view kVideoOffCommand = "pausing_keep set_property switch_video -2";
inline constexpr std::string_view kQuitCommand = "quit";
inline constexpr std::string_view kTimeQuery = "get_time_pos";
inline constexpr std::string_view kVolumeQuery = "get_property volume";
inline constexpr std::string_view kPauseQuery = "get_property pause";
inline constexpr std::string_view kVolumeFailure = "Failed to get value of property 'volume'.";

}  // namespace player
