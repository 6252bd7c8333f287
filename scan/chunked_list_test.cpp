#include "scan/chunked_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvo::scan {
namespace {

std::vector<int> Items(const ChunkedList<int>& list) { return {list.begin(), list.end()}; }

std::vector<int> Indexed(const ChunkedList<int>& list) {
  std::vector<int> items;
  for (std::size_t i = 0; i < list.size(); ++i) items.push_back(list[i]);
  return items;
}

// Every size about the edges of the pieces, those that double and the
// largest ones after them, grown and then cut to each smaller edge: the
// list holds what a vector would, by index and walked.
TEST(ChunkedListTest, HoldsWhatAVectorHoldsAcrossTheEdgesOfItsPieces) {
  const std::size_t first = ChunkedList<int>::kFirstChunk;
  const std::size_t doubling = 2 * ChunkedList<int>::kLastDoublingChunk - first;
  const std::size_t largest = ChunkedList<int>::kLargestChunk;
  const std::vector<std::size_t> sizes = {0,
                                          1,
                                          first - 1,
                                          first,
                                          first + 1,
                                          3 * first - 1,
                                          3 * first,
                                          3 * first + 1,
                                          doubling - 1,
                                          doubling,
                                          doubling + 1,
                                          doubling + largest,
                                          doubling + largest + 1};
  for (const std::size_t size : sizes) {
    ChunkedList<int> list;
    std::vector<int> expected;
    for (std::size_t i = 0; i < size; ++i) {
      list.push_back(static_cast<int>(i));
      expected.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(list.size(), size);
    EXPECT_EQ(Items(list), expected) << size;
    EXPECT_EQ(Indexed(list), expected) << size;
    for (const std::size_t cut : sizes) {
      if (cut >= size) continue;
      ChunkedList<int> shorter = list;
      shorter.resize(cut);
      shorter.shrink_to_fit();
      const std::vector<int> kept(expected.begin(), expected.begin() + static_cast<long>(cut));
      EXPECT_EQ(Items(shorter), kept) << size << " cut to " << cut;
      // It grows again from where it was cut, into a piece kept to its size.
      shorter.push_back(-1);
      EXPECT_EQ(shorter.back(), -1);
      EXPECT_EQ(shorter[cut], -1);
      EXPECT_EQ(shorter.size(), cut + 1);
    }
  }
}

TEST(ChunkedListTest, ClearedItIsEmptyAndGrowsAgain) {
  ChunkedList<int> list;
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.begin() == list.end());
  for (int i = 0; i < 100; ++i) list.push_back(i);
  list.clear();
  list.shrink_to_fit();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.begin() == list.end());
  list.push_back(5);
  EXPECT_EQ(Items(list), std::vector<int>{5});
}

}  // namespace
}  // namespace karvo::scan
