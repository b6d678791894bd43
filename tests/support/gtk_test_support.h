// Helpers for tests that drive real GTK widgets under Xvfb: reading back what the X server shows.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The helpers that need no GTK, included here so that GTK tests find everything in one place.
#include "tests/support/file_read.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

typedef struct _GdkDrawable GdkDrawable;
typedef struct _GdkColor GdkColor;
typedef struct _GtkWidget GtkWidget;

namespace testsupport {

// RGB pixels read back from the X server.
struct Pixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;         // Width * Height * 3
  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

// A GDK colour as 0xRRGGBB, to compare with Pixels::At.
std::uint32_t ColorRgb(const GdkColor& color);

// Reads what the X server shows in a window (any client's), or in a drawable of ours.
Pixels GrabWindow(std::uint64_t xid);
Pixels GrabDrawable(GdkDrawable* drawable);

// A line of a list of two texts (a GtkTreeView over a model of two strings and a Pango weight, as the
// program's list windows make them); bold lines are the titles of sections.
struct ListLine {
  std::string First, Second;
  bool Bold = false;
  bool operator==(const ListLine&) const = default;
};
// Written "[first | second]" for a title, "{first | second}" for any other line.
std::ostream& operator<<(std::ostream& out, const ListLine& line);
// The lines of `view`'s model, in order.
std::vector<ListLine> ListLines(GtkWidget* view);

// A key pressed and released in a top-level window, handed to GTK as the X server's events are (GTK
// passes them on to the focused widget unless a handler of the window takes them). The release goes
// to the same X window even when the press closed it.
void PressKey(GtkWidget* toplevel, unsigned keyval, unsigned state = 0);

// Runs everything pending, paints included, until a round of that sends the X server nothing but the
// round trip that checks it; returns the number the next X request will carry. Fails the test when
// the program keeps talking to the X server.
unsigned long SettleXRequests();
// The X requests sent while `change` runs and while what it caused is painted, counted from a settled
// state.
unsigned long XRequestsFor(const std::function<void()>& change);

}  // namespace testsupport
