// The order of the list of files: its own or shuffled, once through or repeated, as N, P and the end
// of a file follow it.
#include "app/logic/play_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/logic/play_queue.h"

namespace {

using app::PlayQueue;

std::vector<std::string> Names(std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back("f" + std::to_string(i));
  return names;
}

// What Next gives until it gives nothing, at most `most` times.
std::vector<std::string> NextsOf(PlayQueue& queue, std::size_t most = 100) {
  std::vector<std::string> played;
  while (played.size() < most) {
    const std::optional<std::string> next = queue.Next();
    if (!next) break;
    played.push_back(*next);
  }
  return played;
}

TEST(PlayOrderTest, RepeatComesBackToTheFirstAndPreviousToTheLast) {
  PlayQueue queue;
  queue.Replace({"a", "b", "c"});
  queue.Order().SetRepeat(true);
  EXPECT_TRUE(queue.HasPrevious());
  EXPECT_EQ(queue.Previous(), "c");
  EXPECT_EQ(NextsOf(queue, 4), (std::vector<std::string>{"a", "b", "c", "a"}));
  queue.Order().SetRepeat(false);
  EXPECT_EQ(NextsOf(queue), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(queue.HasNext());
  PlayQueue empty;
  empty.Order().SetRepeat(true);
  EXPECT_FALSE(empty.HasNext());
  EXPECT_EQ(empty.Next(), std::nullopt);
  EXPECT_EQ(empty.Previous(), std::nullopt);
}

TEST(PlayOrderTest, ShufflePlaysEachFileOnceStartingWithTheOnePlaying) {
  for (const std::size_t size : {1u, 2u, 7u, 50u}) {
    SCOPED_TRACE(size);
    PlayQueue queue;
    queue.Replace(Names(size));
    queue.Select(size / 2);
    queue.SetShuffle(true);
    std::vector<std::string> played = {*queue.Current()};
    for (const std::string& file : NextsOf(queue)) played.push_back(file);
    EXPECT_EQ(played.front(), "f" + std::to_string(size / 2));
    std::vector<std::string> sorted = played;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> all = Names(size);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all);
    EXPECT_FALSE(queue.HasNext());
    // Back through the same order, to the file that was playing.
    std::vector<std::string> back = {*queue.Current()};
    while (auto previous = queue.Previous()) back.push_back(*previous);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, played);
  }
  // Some order other than the list's own shows up among a few lists of ten (the chance that five in a
  // row come out in order is 1 in 10^32).
  const std::vector<std::string> ten = Names(10);
  bool shuffled = false;
  for (int round = 0; round < 5 && !shuffled; ++round) {
    PlayQueue queue;
    queue.Replace(ten);
    queue.SetShuffle(true);
    shuffled = NextsOf(queue) != std::vector<std::string>(ten.begin() + 1, ten.end());
  }
  EXPECT_TRUE(shuffled);
}

TEST(PlayOrderTest, ShuffleWithRepeatPlaysEveryFileEachRoundNeverTheSameTwiceInARow) {
  PlayQueue queue;
  queue.Replace(Names(6));
  queue.Order().SetRepeat(true);
  queue.SetShuffle(true);
  std::vector<std::string> played = {*queue.Current()};
  for (const std::string& file : NextsOf(queue, 6 * 4 - 1)) played.push_back(file);
  for (std::size_t round = 0; round < 4; ++round) {
    const std::set<std::string> seen(played.begin() + static_cast<long>(round * 6),
                                     played.begin() + static_cast<long>(round * 6 + 6));
    EXPECT_EQ(seen.size(), 6u) << "round " << round;
  }
  for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
}

TEST(PlayOrderTest, FilesAddedWhileShuffledComeOnceAndOffGoesOnInTheListsOrder) {
  PlayQueue queue;
  queue.Replace(Names(4));
  queue.SetShuffle(true);
  const std::string first_next = *queue.Next();
  queue.Append({"x", "y"});
  std::vector<std::string> rest = NextsOf(queue);
  EXPECT_EQ(rest.size(), 4u);  // 6 files, two played
  EXPECT_EQ(std::count(rest.begin(), rest.end(), "x"), 1);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), "y"), 1);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), first_next), 0);

  // A file chosen by the user: the order goes on from it, without it.
  queue.Replace(Names(5));
  queue.SetShuffle(true);
  queue.Select(3);
  const std::vector<std::string> after = NextsOf(queue);
  EXPECT_EQ(std::count(after.begin(), after.end(), "f3"), 0);
  queue.SetShuffle(false);
  queue.Select(2);
  EXPECT_EQ(NextsOf(queue), (std::vector<std::string>{"f3", "f4"}));
}

TEST(PlayOrderTest, AnOrderThatNoLongerMatchesTheListStartsAgainFromThePlayingFile) {
  // The list changed without the order being told (entries removed): the order starts again with the
  // current position, every other position to come once, none out of the list.
  app::PlayOrder order(7);
  order.SetShuffle(true, 0, 10);
  ASSERT_TRUE(order.Next(0, 10));
  std::set<std::size_t> seen;
  std::optional<std::size_t> at = 2;
  EXPECT_TRUE(order.HasNext(2, 4));
  EXPECT_FALSE(order.HasPrevious(2, 4));
  while ((at = order.Next(*at, 4))) seen.insert(*at);
  EXPECT_EQ(seen, (std::set<std::size_t>{0, 1, 3}));
}

}  // namespace
