/*
 * Ownership and state of components: an owner keeps its components in owned_ and destroys them
 * newest first after marking itself as destroying, through ComponentDeleter or its own destructor.
 * The design and loading flags are taken from the owner at construction and are passed down the
 * ownership tree.
 */
#include "toolkit/component.h"

#include <algorithm>

namespace toolkit {

void ComponentDeleter::operator()(TComponent* component) const {
  if (!component) return;
  // Marking first turns the destructor's own Destroying call into a no-op, so OnDestroying runs
  // once, while the derived object still exists.
  component->Destroying();
  component->DestroyComponents();
  delete component;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) {
    if (owner_->IsDesigning()) state_.Include(ComponentFlag::csDesigning);
    if (owner_->IsLoading()) state_.Include(ComponentFlag::csLoading);
  }
}

TComponent::~TComponent() {
  Destroying();
  DestroyComponents();
}

void TComponent::Destroying() {
  if (IsDestroying()) return;
  state_.Include(ComponentFlag::csDestroying);
  OnDestroying();
}

void TComponent::DestroyComponents() {
  // Newest first: a component made later may refer to one made before it.
  while (!owned_.empty()) {
    // Taken out of the vector before reset, so a destructor that reaches back into owned_ sees the
    // dying component already gone.
    Owned<TComponent> last = std::move(owned_.back());
    owned_.pop_back();
    last.reset();
  }
}

void TComponent::DestroyOwned(TComponent* component) {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [component](const Owned<TComponent>& c) { return c.get() == component; });
  if (it == owned_.end()) return;
  Owned<TComponent> victim = std::move(*it);
  owned_.erase(it);
  victim.reset();
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_.Include(ComponentFlag::csDesigning);
  else
    state_.Exclude(ComponentFlag::csDesigning);
  for (auto& c : owned_) c->SetDesigning(designing);
}

void TComponent::BeginLoading() {
  state_.Include(ComponentFlag::csLoading);
  for (auto& c : owned_) c->BeginLoading();
}

void TComponent::Loaded() {
  for (auto& c : owned_) c->Loaded();
  if (IsLoading()) {
    state_.Exclude(ComponentFlag::csLoading);
    OnLoaded();
  }
}

}  // namespace toolkit
