// The window messages the toolkit dispatches to controls.
#pragma once

#include <cstdint>

typedef struct _GdkDrawable GdkDrawable;

namespace toolkit {

inline constexpr unsigned LM_SIZE = 5;
inline constexpr unsigned LM_PAINT = 15;

// Set in a size message's size type when the native widget reported the change.
inline constexpr unsigned Size_SourceIsInterface = 128;

struct TLMessage {
  unsigned Msg = 0;
  virtual ~TLMessage() = default;
};

struct TLMSize : TLMessage {
  unsigned SizeType = 0;
  int Width = 0;
  int Height = 0;
};

struct TLMPaint : TLMessage {
  GdkDrawable* DC = nullptr;  // where to draw; none means the control's own window
};

}  // namespace toolkit
