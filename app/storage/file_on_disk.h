// What a file named to the player is on disk, looked at after a run failed.
#pragma once

#include <string>

#include "app/logic/playback_failure.h"

namespace app {

// Follows symbolic links; Unknown when the file system does not say (no permission on the folder).
FileOnDisk LookAtFile(const std::string& path);

}  // namespace app
