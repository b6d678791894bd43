// Helpers for tests that drive real GTK widgets under Xvfb and wait on real processes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct _GdkDrawable GdkDrawable;

namespace testsupport {

using namespace std::chrono_literals;

// Runs the GLib main loop until `condition` holds or `timeout` has passed; returns the condition.
// Tests wait with this and a generous timeout, never with a fixed sleep.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s);

// Processes the events that are pending now, without waiting for more.
void PumpEvents();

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

// A fresh empty directory under the system's temporary directory, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Reads a whole file ("" when missing).
std::string ReadFile(const std::string& path);

}  // namespace testsupport
