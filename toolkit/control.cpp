#include "toolkit/control.h"

#include "toolkit/win_control.h"

namespace toolkit {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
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

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    TWinControl* old = parent_;
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->DestroyHandle();
    old->RemoveControl(this);
    parent_ = nullptr;
    old->AlignControls();
  }
  if (parent) {
    parent_ = parent;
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
