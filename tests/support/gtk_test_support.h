// Helpers for tests that drive real GTK widgets under Xvfb: reading back what the X server shows.
#pragma once

#include <cstdint>
#include <vector>

// The helpers that need no GTK, included here so that GTK tests find everything in one place.
#include "tests/support/file_read.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

typedef struct _GdkDrawable GdkDrawable;

namespace testsupport {

// RGB pixels read back from the X server.
struct Pixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;  // Width * Height * 3
  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

// Reads what the X server shows in a window (any client's), or in a drawable of ours.
Pixels GrabWindow(std::uint64_t xid);
Pixels GrabDrawable(GdkDrawable* drawable);

}  // namespace testsupport
