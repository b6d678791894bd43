/*
 * Keeps volume arithmetic within what MPlayer's command accepts, and recognises MPlayer's reported
 * volume.
 */
#include "app/logic/volume_steps.h"

#include <algorithm>

namespace app {

// Volume 110 with delta +5 gives clamp(115, 0, 110) = 110, and with delta -5 gives 105.
int SteppedVolume(int volume, int delta) { return std::clamp(volume + delta, 0, std::max(kVolumeMax, volume)); }

int CommandVolume(int volume) { return std::clamp(volume, 0, kVolumeMax); }

bool AnswerRendersVolume(int answer, int volume) {
  const int given = CommandVolume(volume);
  return answer == volume || answer == given || answer == given - 1;
}

}  // namespace app
