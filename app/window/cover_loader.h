// The cover of the sound file that plays, read and decoded off the main loop: the file can be large or
// on a slow disk, and a picture takes a moment to decode. The decoded picture is at most
// kCoverShownPixels a side (the view never shows it larger than the screen allows); a picture larger
// than kCoverDecodedPixels in all is not decoded at all.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "app/logic/glib_memory.h"
#include "player/gtk2/view_caption.h"

namespace app {

inline constexpr int kCoverShownPixels = 1024;
inline constexpr long kCoverDecodedPixels = 4096L * 4096L;

// The picture GdkPixbuf makes of `bytes`, scaled down to at most kCoverShownPixels a side; none when the
// bytes are no picture it can decode or it is too large. Blocks: called off the main loop.
player::ViewPicture DecodeCover(const std::string& bytes);

class CoverLoader {
 public:
  using Loaded = std::function<void(player::ViewPicture)>;

  CoverLoader() = default;
  ~CoverLoader() { Cancel(); }
  CoverLoader(const CoverLoader&) = delete;
  CoverLoader& operator=(const CoverLoader&) = delete;

  // Reads the cover of `path` in a worker thread; `loaded` runs on the main loop with the picture, and
  // not at all when the file has none, or when Cancel, the next Load or the loader's end came first.
  void Load(const std::string& path, Loaded loaded);
  void Cancel();

 private:
  // The running load's; cancelled by the next Load, by Cancel and at the end.
  GlibOwned<GCancellable, g_object_unref> cancellable_;
};

}  // namespace app
