// The list of files played one after another.
#include "app/logic/play_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using app::PlayQueue;
using Step = std::optional<std::string>;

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

TEST(PlayQueueTest, ReplacingStartsAgainAtTheFirstEntry) {
  PlayQueue queue;
  queue.Replace({"a", "b"});
  queue.Next();
  queue.Replace({"z"});
  EXPECT_EQ(queue.Current(), Step("z"));
  EXPECT_EQ(queue.Size(), 1u);
  EXPECT_EQ(queue.Next(), std::nullopt);
  queue.Replace({});
  EXPECT_EQ(queue.Current(), std::nullopt);
  EXPECT_EQ(queue.Previous(), std::nullopt);
}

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
  EXPECT_EQ(queue.Select(3), std::nullopt);
  EXPECT_EQ(queue.Current(), Step("b"));
  EXPECT_EQ(queue.Select(0), Step("a"));
  EXPECT_EQ(queue.Next(), Step("b"));
  EXPECT_EQ(queue.Select(2), Step("c"));
  EXPECT_EQ(queue.Next(), std::nullopt);
}

}  // namespace
