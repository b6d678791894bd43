// Visual controls: bounds relative to the parent's client area, alignment, visibility, caption.
#pragma once

#include <string>

#include "toolkit/component.h"

namespace toolkit {

class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

enum class ControlFlag : unsigned { csCustomPaint = 1u };

class TControlState {
 public:
  bool Contains(ControlFlag f) const { return (bits_ & static_cast<unsigned>(f)) != 0; }
  void Include(ControlFlag f) { bits_ |= static_cast<unsigned>(f); }
  void Exclude(ControlFlag f) { bits_ &= ~static_cast<unsigned>(f); }

 private:
  unsigned bits_ = 0;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  // Moves and sizes the control; a changed size realigns its children.
  virtual void SetBounds(int left, int top, int width, int height);
  // Bounds given at construction: ignored while the control or its owner is being loaded, so that
  // the stored bounds apply.
  void SetInitialBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  TControlState& ControlState() { return control_state_; }
  const TControlState& ControlState() const { return control_state_; }

  TNotifyEvent OnClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnChangeBounds;

  // Raises OnResize (the control's size changed).
  void Resize();

 protected:
  // The bounds changed; `resized` tells whether the size did.
  virtual void BoundsChanged(bool resized);
  virtual void CaptionChanged() {}
  virtual void VisibleChanged() {}
  // Tells the parent to lay out its aligned children again.
  void RequestParentRealign();

 private:
  friend class TWinControl;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  TWinControl* parent_ = nullptr;
  bool visible_ = true;
  std::string caption_;
  TControlState control_state_;
};

}  // namespace toolkit
