// Drawing on a control's window, or on a drawable handed in with a paint message.
#pragma once

#include <cstdint>

typedef struct _GdkDrawable GdkDrawable;

namespace toolkit {

class TWinControl;

// Colours as 0x00BBGGRR.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;

struct TBrush {
  TColor Color = clWhite;
};
struct TPen {
  TColor Color = clBlack;
};

class TControlCanvas {
 public:
  explicit TControlCanvas(TWinControl& control) : control_(control) {}

  TBrush Brush;
  TPen Pen;

  // Draws on `dc` until Release; without a bound drawable the control's own window is used.
  void Bind(GdkDrawable* dc) { bound_ = dc; }
  void Release() { bound_ = nullptr; }

  // Fills (x1, y1)-(x2, y2) with the brush, right and bottom edges excluded, and outlines it with the pen.
  void Rectangle(int x1, int y1, int x2, int y2);
  // A pen line from (x1, y1) to (x2, y2), the end point excluded.
  void Line(int x1, int y1, int x2, int y2);

 private:
  GdkDrawable* Target() const;
  TWinControl& control_;
  GdkDrawable* bound_ = nullptr;
};

}  // namespace toolkit
