// Components: who destroys whom and in which order, the destroying state seen from handlers that run
// while owned components go, FreeAndNil, the loading state that keeps stored bounds, and design mode.
// No native widget is made here, so no display is needed.
#include "toolkit/component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/panel.h"
#include "toolkit/string_list.h"
#include "toolkit/track_bar.h"

namespace toolkit {
namespace {

// A component that reports its destruction, and runs a hook from its destructor the way a player
// control raises OnStop while it is destroyed.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::string name, std::vector<std::string>* log, std::function<void()> on_destroy = {})
      : TComponent(owner), log_(log), on_destroy_(std::move(on_destroy)) {
    Name = std::move(name);
  }
  ~TProbe() override {
    if (on_destroy_) on_destroy_();
    log_->push_back(Name);
  }

 private:
  std::vector<std::string>* log_;
  std::function<void()> on_destroy_;
};

// An owner whose own state a handler reads during the destruction of what it owns.
class TWindowLike : public TComponent {
 public:
  explicit TWindowLike(TComponent* owner) : TComponent(owner) {}
  std::string Title = "still here";
};

TEST(Component, OwnerDestroysOwnedNewestFirstAndNestedOnesWithTheirOwner) {
  std::vector<std::string> log;
  {
    Owned<TComponent> owner = MakeComponent<TComponent>();
    auto* first = owner->Make<TProbe>("first", &log);
    first->Make<TProbe>("first.child", &log);
    owner->Make<TProbe>("second", &log);
    owner->Make<TProbe>("third", &log);
    EXPECT_EQ(owner->ComponentCount(), 3u);
    EXPECT_EQ(first->Owner(), owner.get());
  }
  // The components a component owns go before its own destructor body runs, while it is still whole.
  EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first.child", "first"}));
}

TEST(Component, OwnerIsDestroyingAndWholeWhileOwnedComponentsGo) {
  std::vector<std::string> log;
  bool seen_destroying = false;
  std::string seen_title;
  Owned<TWindowLike> window = MakeComponent<TWindowLike>();
  TWindowLike* raw = window.get();
  EXPECT_FALSE(raw->IsDestroying());
  raw->Make<TProbe>("view", &log, [&] {
    // A handler bound to the window, run from the owned component's destructor.
    seen_destroying = raw->IsDestroying();
    seen_title = raw->Title;
  });
  window.reset();
  EXPECT_TRUE(seen_destroying);
  EXPECT_EQ(seen_title, "still here");
  EXPECT_EQ(log, std::vector<std::string>{"view"});
}

// What an owner keeps beside its components (helpers holding references to them) must go in
// OnDestroying: by the owner's destructor its components are already gone.
class TOwnerWithHelper : public TComponent {
 public:
  TOwnerWithHelper(TComponent* owner, std::vector<std::string>* log) : TComponent(owner), log_(log) {}
  std::vector<std::string>* log_;

 protected:
  void OnDestroying() override {
    log_->push_back("helper lets go of " + std::to_string(ComponentCount()) + " components");
  }
};

TEST(Component, OnDestroyingRunsOnceWhileTheOwnedComponentsStillExist) {
  std::vector<std::string> log;
  {
    Owned<TComponent> application = MakeComponent<TComponent>();
    auto* window = application->Make<TOwnerWithHelper>(&log);
    window->Make<TProbe>("view", &log);
    window->Make<TProbe>("bar", &log);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"helper lets go of 2 components", "bar", "view"}));
  // Destroyed on its own too, not through an owner.
  log.clear();
  Owned<TOwnerWithHelper> alone = MakeComponent<TOwnerWithHelper>(&log);
  alone->Make<TProbe>("view", &log);
  alone.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"helper lets go of 1 components", "view"}));
}

TEST(Component, FreeAndNilDestroysOneOwnedComponentAndClearsThePointer) {
  std::vector<std::string> log;
  Owned<TComponent> owner = MakeComponent<TComponent>();
  auto* keep = owner->Make<TProbe>("keep", &log);
  auto* drop = owner->Make<TProbe>("drop", &log);
  drop->Make<TProbe>("drop.child", &log);
  owner->FreeAndNil(drop);
  EXPECT_EQ(drop, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"drop.child", "drop"}));
  EXPECT_EQ(owner->ComponentCount(), 1u);
  // An absent member is accepted.
  owner->FreeAndNil(drop);
  EXPECT_EQ(log.size(), 2u);
  // The one left is still destroyed by its owner, once.
  EXPECT_EQ(keep->Name, "keep");
  owner.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"drop.child", "drop", "keep"}));
}

// What each control class takes as bounds when created by code.
TEST(Component, InitialBoundsApplyWhenMadeByCodeAndAreSkippedWhileLoading) {
  struct Case {
    const char* what;
    std::function<TControl*(TComponent*)> make;
    TRect initial;
  };
  const Case cases[] = {
      {"button", [](TComponent* o) { return o->Make<TButton>(); }, {0, 0, 75, 25}},
      {"panel", [](TComponent* o) { return o->Make<TPanel>(); }, {0, 0, 170, 50}},
      {"track bar", [](TComponent* o) { return o->Make<TTrackBar>(); }, {0, 0, 100, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Owned<TComponent> by_code = MakeComponent<TComponent>();
    const TRect made = c.make(by_code.get())->BoundsRect();
    EXPECT_EQ(made.Left, c.initial.Left);
    EXPECT_EQ(made.Top, c.initial.Top);
    EXPECT_EQ(made.Right, c.initial.Right);
    EXPECT_EQ(made.Bottom, c.initial.Bottom);

    // Loading from a stored form: the stored bounds are assigned after construction and stay.
    Owned<TComponent> form = MakeComponent<TComponent>();
    form->BeginLoading();
    TControl* loaded = c.make(form.get());
    EXPECT_TRUE(loaded->IsLoading());
    EXPECT_EQ(loaded->Width(), 0);
    EXPECT_EQ(loaded->Height(), 0);
    loaded->SetBounds(1, 2, 30, 40);
    form->Loaded();
    EXPECT_FALSE(form->IsLoading());
    EXPECT_FALSE(loaded->IsLoading());
    EXPECT_EQ(loaded->Left(), 1);
    EXPECT_EQ(loaded->Top(), 2);
    EXPECT_EQ(loaded->Width(), 30);
    EXPECT_EQ(loaded->Height(), 40);
  }
}

TEST(Component, DesigningPropagatesToOwnedComponentsAndToThoseMadeLater) {
  Owned<TComponent> form = MakeComponent<TComponent>();
  auto* before = form->Make<TComponent>();
  auto* nested = before->Make<TComponent>();
  form->SetDesigning(true);
  EXPECT_TRUE(form->IsDesigning());
  EXPECT_TRUE(before->IsDesigning());
  EXPECT_TRUE(nested->IsDesigning());
  auto* after = form->Make<TComponent>();
  EXPECT_TRUE(after->IsDesigning());
  EXPECT_TRUE(after->ComponentState().Contains(ComponentFlag::csDesigning));
  EXPECT_FALSE(after->ComponentState().Contains(ComponentFlag::csLoading));
  form->SetDesigning(false);
  EXPECT_FALSE(nested->IsDesigning());
  EXPECT_FALSE(after->IsDesigning());
}

TEST(StringList, FindsIgnoringAsciiCaseDeletesAndJoins) {
  TStringList list({"ID_LENGTH=12.5", "Starting playback...", "Exiting... (End of file)"});
  EXPECT_EQ(list.IndexOfIgnoreCase("starting PLAYBACK..."), 1);
  EXPECT_EQ(list.IndexOfIgnoreCase("Starting playback"), -1);
  EXPECT_EQ(list.IndexOfIgnoreCase(""), -1);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0], "Starting playback...");
  EXPECT_THROW(list.Delete(2), std::out_of_range);
  EXPECT_EQ(list.Text(), "Starting playback...\nExiting... (End of file)\n");
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Text(), "");
}

}  // namespace
}  // namespace toolkit
