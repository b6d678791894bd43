// Components: objects with an owner that destroys them, a name, and a component state telling whether
// they are being loaded, edited in a form designer, or destroyed.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// The plain notification: the sender only.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The general error class of the toolkit; its message is what the user is shown.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ComponentFlag : unsigned { csLoading = 1u, csDesigning = 2u, csDestroying = 4u };

class TComponentState {
 public:
  bool Contains(ComponentFlag f) const { return (bits_ & static_cast<unsigned>(f)) != 0; }
  void Include(ComponentFlag f) { bits_ |= static_cast<unsigned>(f); }
  void Exclude(ComponentFlag f) { bits_ &= ~static_cast<unsigned>(f); }

 private:
  unsigned bits_ = 0;
};

class TComponent;

// Destroys a component the way its owner does: it is first marked as being destroyed, and the
// components it owns go while it is still whole, so that their destructors may still call handlers
// bound to it (a window's handlers run while its player view is being destroyed).
struct ComponentDeleter {
  void operator()(TComponent* component) const;
};

template <class T>
using Owned = std::unique_ptr<T, ComponentDeleter>;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  // Creates a component owned by this one and returns a non-owning pointer to it.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    Owned<T> made(new T(this, std::forward<Args>(args)...));
    T* raw = made.get();
    owned_.push_back(Owned<TComponent>(made.release()));
    return raw;
  }
  // Destroys an owned component at once and clears the caller's pointer. Accepts a null pointer.
  template <class T>
  void FreeAndNil(T*& component) {
    T* victim = component;
    component = nullptr;
    if (victim) DestroyOwned(victim);
  }

  TComponent* Owner() const { return owner_; }
  const TComponentState& ComponentState() const { return state_; }
  bool IsLoading() const { return state_.Contains(ComponentFlag::csLoading); }
  bool IsDesigning() const { return state_.Contains(ComponentFlag::csDesigning); }
  bool IsDestroying() const { return state_.Contains(ComponentFlag::csDestroying); }

  // A form designer edits this component and those it owns.
  void SetDesigning(bool designing);
  // Stored properties are being assigned; Loaded() ends the state for this component and those it owns.
  void BeginLoading();
  void Loaded();

  std::string Name;
  std::size_t ComponentCount() const { return owned_.size(); }

 protected:
  // Marks the component as being destroyed (OnDestroying runs once, the first time); then owned
  // components go, newest first.
  void Destroying();
  void DestroyComponents();
  virtual void OnLoaded() {}
  // Runs while the whole object and all its owned components still exist: an owner destroys the
  // components of a component before the component itself, so its destructor comes too late to let
  // go of what refers to them.
  virtual void OnDestroying() {}

 private:
  friend struct ComponentDeleter;
  void DestroyOwned(TComponent* component);

  TComponent* owner_;
  TComponentState state_;
  std::vector<Owned<TComponent>> owned_;
};

// A free-standing component (no owner), destroyed through ComponentDeleter.
template <class T, class... Args>
Owned<T> MakeComponent(Args&&... args) {
  return Owned<T>(new T(nullptr, std::forward<Args>(args)...));
}

}  // namespace toolkit
