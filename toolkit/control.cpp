/*
 * Geometry and parenting of controls: SetBounds stores the bounds, raises BoundsChanged and asks
 * the parent to realign aligned controls. The parent's layout calls FollowParentSize, which
 * recomputes an anchored control's bounds from the remembered anchor base. SetParent detaches the
 * control from its old parent, destroying the native handle of a windowed control, and attaches it
 * to the new one, creating handles when that parent already has them.
 */
#include "toolkit/control.h"

#include "toolkit/win_control.h"

namespace toolkit {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (!following_parent_) RememberAnchorBase({left, top, left + width, top + height});
  // Compared after clamping, so a width of -5 when the width is already 0 changes nothing and
  // raises no events.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged(resized);
  if (align_ != TAlign::alNone) RequestParentRealign();
}

void TControl::SetInitialBounds(int left, int top, int width, int height) {
  if (IsLoading() || (Owner() && Owner()->IsLoading())) return;
  SetBounds(left, top, width, height);
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  RequestParentRealign();
}

void TControl::SetAnchors(const TAnchors& anchors) {
  anchors_ = anchors;
  RememberAnchorBase(BoundsRect());
}

void TControl::RememberAnchorBase(const TRect& bounds) {
  anchor_base_ = bounds;
  anchor_parent_width_ = parent_ ? parent_->Width() : 0;
  anchor_parent_height_ = parent_ ? parent_->Height() : 0;
}

void TControl::FollowParentSize(int width, int height) {
  if (align_ != TAlign::alNone || anchors_ == kDefaultAnchors) return;
  // Each axis: a far side anchored alone moves the control, both sides stretch it; otherwise it stays.
  auto follow = [](bool nearSide, bool farSide, int grown, int& start, int& length) {
    if (!farSide) return;
    if (nearSide)
      length += grown;
    else
      start += grown;
  };
  // Example: base (10, 10, 110, 60) in a 200-wide parent, anchored left and right; the parent
  // becomes 250 wide, grown is 50, so left stays 10 and width becomes 150; anchored right alone,
  // left becomes 60 and width stays 100.
  int left = anchor_base_.Left, top = anchor_base_.Top;
  int width_now = anchor_base_.Width(), height_now = anchor_base_.Height();
  follow(anchors_.Contains(TAnchorKind::akLeft), anchors_.Contains(TAnchorKind::akRight), width - anchor_parent_width_,
         left, width_now);
  follow(anchors_.Contains(TAnchorKind::akTop), anchors_.Contains(TAnchorKind::akBottom),
         height - anchor_parent_height_, top, height_now);
  // This keeps SetBounds from resetting the anchor base to the bounds computed here.
  following_parent_ = true;
  SetBounds(left, top, width_now, height_now);
  following_parent_ = false;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    TWinControl* old = parent_;
    // The native widget goes before RemoveControl, while the control is still among the old
    // parent's children.
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->DestroyHandle();
    old->RemoveControl(this);
    parent_ = nullptr;
    old->AlignControls();
  }
  if (parent) {
    parent_ = parent;
    // The distances to the new parent's sides are the ones anchors keep.
    RememberAnchorBase(BoundsRect());
    parent->InsertControl(this);
    parent->AlignControls();
    if (parent->HandleAllocated())
      if (auto* self = dynamic_cast<TWinControl*>(this)) self->CreateHandlesRecursively();
  }
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  VisibleChanged();
  RequestParentRealign();
}

void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  CaptionChanged();
}

void TControl::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  HintChanged();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::BoundsChanged(bool /*resized*/) {
  if (OnChangeBounds) OnChangeBounds(this);
}

void TControl::RequestParentRealign() {
  if (parent_) parent_->AlignControls();
}

}  // namespace toolkit
