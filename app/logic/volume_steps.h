// The volume as the window counts it: the value the user or the program set last, moved by the keys
// and the wheel in steps of exactly kVolumeStep, and what MPlayer can be given of it. Pure.
//
// MPlayer's "volume" command takes 0 to 100 with the pulse and alsa outputs alike (more is cut to 100);
// only the start option "-volume" reaches beyond, and with PulseAudio alone. MPlayer answers the volume
// it uses rounded down: PulseAudio keeps it in steps a little finer than a hundredth, so 95 comes back
// as 94. Steps therefore count from the value set, never from the answer, and the scale shows the value
// set; the answer only replaces it when it is not MPlayer's own rendering of it (the volume was set
// elsewhere, or MPlayer could not report it).
#pragma once

namespace app {

inline constexpr int kVolumeStep = 5;
// The most MPlayer's volume command takes, and the end of the volume scale.
inline constexpr int kVolumeMax = 100;

// The volume `delta` away from `volume`, kept within 0 to 100. A volume beyond 100 (a start volume)
// steps down from where it is, and a step up does not raise it, as MPlayer's command could not follow.
int SteppedVolume(int volume, int delta);
// What MPlayer's volume command is given for `volume`.
int CommandVolume(int volume);
// Whether `answer`, the volume MPlayer reported, is MPlayer's rendering of `volume`: the volume itself
// (as a start option gives it), or what the command was given for it, or one below that.
bool AnswerRendersVolume(int answer, int volume);

}  // namespace app
