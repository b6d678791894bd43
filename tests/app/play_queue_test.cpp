// The list of files played one after another.
#include "app/logic/play_queue.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using app::PlayQueue;
using Step = std::optional<std::string>;

// An empty queue gives nothing for Current, N and P. On a, b, c, a step past either end gives
// nothing and leaves that end current, so P from the held "c" lands on "b" at index 1.
TEST(PlayQueueTest, MovesWithinTheListAndStopsAtItsEnds) {
  PlayQueue queue;
  EXPECT_EQ(queue.Current(), std::nullopt);
  EXPECT_EQ(queue.Next(), std::nullopt);
  EXPECT_EQ(queue.Previous(), std::nullopt);

  queue.Replace({"a", "b", "c"});
  EXPECT_EQ(queue.Current(), Step("a"));
  EXPECT_EQ(queue.Previous(), std::nullopt);  // the first stays current
  EXPECT_EQ(queue.Current(), Step("a"));
  EXPECT_EQ(queue.Next(), Step("b"));
  EXPECT_EQ(queue.Next(), Step("c"));
  EXPECT_EQ(queue.Next(), std::nullopt);  // the last stays current
  EXPECT_EQ(queue.Current(), Step("c"));
  EXPECT_EQ(queue.Previous(), Step("b"));
  EXPECT_EQ(queue.CurrentIndex(), 1u);
}

// Replace drops the position: after N had moved to "b", replacing with {"z"} makes "z" current,
// and a one-entry list has no next.
TEST(PlayQueueTest, ReplacingStartsAgainAtTheFirstEntry) {
  PlayQueue queue;
  queue.Replace({"a", "b"});
  queue.Next();
  queue.Replace({"z"});
  EXPECT_EQ(queue.Current(), Step("z"));
  EXPECT_EQ(queue.Size(), 1u);
  EXPECT_EQ(queue.Next(), std::nullopt);
  // An empty replacement leaves no entry current, so P has nothing to return either.
  queue.Replace({});
  EXPECT_EQ(queue.Current(), std::nullopt);
  EXPECT_EQ(queue.Previous(), std::nullopt);
}

// Once an entry is current, Append leaves it current and only grows Size; appending nothing
// changes neither.
TEST(PlayQueueTest, AppendingKeepsTheCurrentEntryAndSelectingMovesToAnyEntry) {
  PlayQueue queue;
  queue.Append({"a", "b"});  // an empty list: the first added is current
  EXPECT_EQ(queue.Current(), Step("a"));
  EXPECT_EQ(queue.Next(), Step("b"));
  queue.Append({"c"});
  EXPECT_EQ(queue.Current(), Step("b"));
  EXPECT_EQ(queue.Size(), 3u);
  queue.Append({});
  EXPECT_EQ(queue.Size(), 3u);
  // Index 3 is one past the last of three entries: Select gives nothing and "b" stays current.
  EXPECT_EQ(queue.Select(3), std::nullopt);
  EXPECT_EQ(queue.Current(), Step("b"));
  EXPECT_EQ(queue.Select(0), Step("a"));
  EXPECT_EQ(queue.Next(), Step("b"));
  EXPECT_EQ(queue.Select(2), Step("c"));
  EXPECT_EQ(queue.Next(), std::nullopt);
}

// The entries' files, in order.
std::vector<std::string> Files(const PlayQueue& queue) {
  std::vector<std::string> files;
  // Entry is asked only for indices below Size, so each call stays inside the list.
  for (std::size_t index = 0; index < queue.Size(); ++index) files.push_back(queue.Entry(index).File);
  return files;
}

// Each case starts from a..e with one entry selected. Remove returns whether the current entry
// went; if it did, the first surviving entry that followed it becomes current, or none when
// nothing followed. In {9, 1, 1} the repeat and the index past the end count for nothing, so only
// "b" goes.
TEST(PlayQueueTest, RemovingEntriesKeepsTheCurrentOneOrMovesToTheOneThatFollowed) {
  struct Case {
    const char* what;
    std::size_t current;
    std::vector<std::size_t> removed;
    std::vector<std::string> left;
    Step current_after;
    bool current_removed;
  };
  const std::vector<Case> cases = {
      {"one before the current", 2, {0}, {"b", "c", "d", "e"}, "c", false},
      {"the current", 2, {2}, {"a", "b", "d", "e"}, "d", true},
      {"the current and the next", 2, {3, 2}, {"a", "b", "e"}, "e", true},
      {"the last, current", 4, {4}, {"a", "b", "c", "d"}, std::nullopt, true},
      {"repeats and indices past the end", 0, {9, 1, 1}, {"a", "c", "d", "e"}, "a", false},
      {"nothing", 3, {}, {"a", "b", "c", "d", "e"}, "d", false},
      {"all", 1, {4, 3, 2, 1, 0}, {}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayQueue queue;
    queue.Replace({"a", "b", "c", "d", "e"});
    queue.Select(c.current);
    EXPECT_EQ(queue.Remove(c.removed), c.current_removed);
    EXPECT_EQ(Files(queue), c.left);
    EXPECT_EQ(queue.Current(), c.current_after);
  }
}

// Removing the selected last entry leaves none current: N gives nothing, while P goes to the last
// one left, "a". With the list then emptied, Append makes its first file current.
TEST(PlayQueueTest, WithNoneCurrentPreviousGoesToTheLastAndAppendingMakesTheFirstAddedCurrent) {
  PlayQueue queue;
  queue.Replace({"a", "b"});
  queue.Select(1);
  queue.Remove({1});
  EXPECT_EQ(queue.Next(), std::nullopt);
  EXPECT_EQ(queue.Previous(), Step("a"));
  queue.Remove({0});
  queue.Append({"x", "y"});
  EXPECT_EQ(queue.Current(), Step("x"));
}

// MoveBefore puts the moved entries, in the list's own order, before the entry at `before` and
// returns where the first of them lands. For {3, 1} before 5, "b" and "d" go to the end as b, d
// whatever order they were given in, giving a, c, e, b, d and 3. Index 7 names no entry, so
// nothing moves and the result is 5.
TEST(PlayQueueTest, MovedEntriesSitBeforeTheGivenOneAndTheCurrentFollowsItsEntry) {
  struct Case {
    const char* what;
    std::size_t current;
    std::vector<std::size_t> moved;
    std::size_t before;
    std::vector<std::string> order;
    std::size_t first_moved_at;
    Step current_after;
  };
  const std::vector<Case> cases = {
      {"down", 0, {0}, 3, {"b", "c", "a", "d", "e"}, 2, "a"},
      {"up to the top", 2, {4}, 0, {"e", "a", "b", "c", "d"}, 0, "c"},
      {"two to the end", 3, {3, 1}, 5, {"a", "c", "e", "b", "d"}, 3, "d"},
      {"before one that moves", 0, {1, 3}, 3, {"a", "c", "b", "d", "e"}, 2, "a"},
      {"onto itself", 1, {2}, 2, {"a", "b", "c", "d", "e"}, 2, "b"},
      {"both ends to the middle", 4, {0, 4}, 2, {"b", "a", "e", "c", "d"}, 1, "e"},
      {"past the end", 1, {7}, 9, {"a", "b", "c", "d", "e"}, 5, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayQueue queue;
    queue.Replace({"a", "b", "c", "d", "e"});
    queue.Select(c.current);
    EXPECT_EQ(queue.MoveBefore(c.moved, c.before), c.first_moved_at);
    EXPECT_EQ(Files(queue), c.order);
    EXPECT_EQ(queue.Current(), c.current_after);
    // N goes on in the new order.
    const std::size_t at = queue.CurrentIndex();
    // At the last index of the new order N must give nothing, otherwise the entry after the
    // current one.
    EXPECT_EQ(queue.Next(), at + 1 < c.order.size() ? Step(c.order[at + 1]) : std::nullopt);
  }
}

// Lengths sit on entries, not positions: the 61.5 given while "a" was current moves with "a" to
// index 2.
TEST(PlayQueueTest, ALengthIsNotedForTheCurrentEntryAndGoesWithIt) {
  PlayQueue queue;
  queue.Replace({"a", "b", "c"});
  queue.SetCurrentLength(61.5f);
  // Zero, a negative length and NaN are each refused, so "b" keeps no length.
  for (const float unusable : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    queue.Select(1);
    queue.SetCurrentLength(unusable);
    EXPECT_EQ(queue.Entry(1).Length, std::nullopt) << unusable;
  }
  queue.MoveBefore({0}, 3);
  EXPECT_EQ(Files(queue), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(queue.Entry(2).Length, 61.5f);
  EXPECT_EQ(queue.Entry(0).Length, std::nullopt);
  queue.Select(2);
  queue.Remove({2});
  queue.SetCurrentLength(5.0f);  // none current: noted nowhere
  EXPECT_EQ(queue.Entry(0).Length, std::nullopt);
  EXPECT_EQ(queue.Entry(1).Length, std::nullopt);
  // Clear leaves no entries and nothing current.
  queue.Clear();
  EXPECT_EQ(queue.Size(), 0u);
  EXPECT_EQ(queue.Current(), std::nullopt);
}

}  // namespace
