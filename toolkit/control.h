// Visual controls: bounds relative to the parent's client area, alignment or anchors, visibility,
// caption.
#pragma once

#include <initializer_list>
#include <string>

#include "toolkit/component.h"

namespace toolkit {

class TWinControl;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The sides of a control with no alignment that keep their distance to the same side of the parent
// when the parent's size changes. The default, left and top, keeps the control where it is; left and
// right together stretch it with the parent.
enum class TAnchorKind : unsigned { akLeft = 1u, akTop = 2u, akRight = 4u, akBottom = 8u };

class TAnchors {
 public:
  TAnchors(std::initializer_list<TAnchorKind> kinds) {
    for (TAnchorKind k : kinds) bits_ |= static_cast<unsigned>(k);
  }
  bool Contains(TAnchorKind k) const { return (bits_ & static_cast<unsigned>(k)) != 0; }
  bool operator==(const TAnchors&) const = default;

 private:
  unsigned bits_ = 0;
};

inline const TAnchors kDefaultAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};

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

  const TAnchors& Anchors() const { return anchors_; }
  // Anchors apply to a control without alignment; the distances kept are those the control has now.
  void SetAnchors(const TAnchors& anchors);

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // The tooltip: what the control does, shown while the pointer rests over it; empty for none.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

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
  virtual void HintChanged() {}
  virtual void VisibleChanged() {}
  // Tells the parent to lay out its aligned children again.
  void RequestParentRealign();
  // Moves and sizes an unaligned control so that its anchored sides keep their distances to the
  // parent's sides, the parent being `width` by `height` now (called by the parent's layout).
  void FollowParentSize(int width, int height);

 private:
  friend class TWinControl;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  TAnchors anchors_ = kDefaultAnchors;
  // The bounds last set from outside the anchoring and the parent's size at that moment: the
  // distances the anchored sides keep are measured from there, so that a parent made too small for
  // the control and then larger again gives it back its own size.
  void RememberAnchorBase(const TRect& bounds);
  TRect anchor_base_;
  int anchor_parent_width_ = 0, anchor_parent_height_ = 0;
  bool following_parent_ = false;
  TWinControl* parent_ = nullptr;
  bool visible_ = true;
  std::string caption_;
  std::string hint_;
  TControlState control_state_;
};

}  // namespace toolkit
