#include "scan/merge_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace karvo::scan {
namespace {

// An item that moves its text: the merge must move, never lose, what it holds.
struct Item {
  int key = 0;
  std::string tag;
};

bool KeyBefore(const Item& a, const Item& b) { return a.key < b.key; }

std::vector<std::pair<int, std::string>> Pairs(const std::vector<Item>& items) {
  std::vector<std::pair<int, std::string>> pairs;
  pairs.reserve(items.size());
  for (const Item& item : items) pairs.emplace_back(item.key, item.tag);
  return pairs;
}

// Against the library's stable merge, over runs of each length up to 12 and
// of random lengths and keys with many equal ones, the runs also inside a
// longer list whose tail stays as it is.
TEST(MergeRunsTest, MergesAsAStableMergeDoes) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    // Every pair of lengths up to 12 first, then random ones.
    const auto length = [&](int fixed) {
      return static_cast<std::ptrdiff_t>(round < 169 ? static_cast<unsigned>(fixed)
                                                     : random() % 40);
    };
    const std::ptrdiff_t first = length(round / 13);
    const std::ptrdiff_t second = length(round % 13);
    const std::ptrdiff_t tail = round % 3;
    std::vector<Item> items;
    for (std::ptrdiff_t i = 0; i < first + second + tail; ++i) {
      items.push_back({static_cast<int>(random() % 6), "item " + std::to_string(i)});
    }
    std::sort(items.begin(), items.begin() + first, KeyBefore);
    std::sort(items.begin() + first, items.begin() + first + second, KeyBefore);
    std::vector<Item> expected = items;
    std::inplace_merge(expected.begin(), expected.begin() + first,
                       expected.begin() + first + second, KeyBefore);
    MergeRuns(items, static_cast<std::size_t>(first), static_cast<std::size_t>(first + second),
              KeyBefore);
    ASSERT_EQ(Pairs(items), Pairs(expected)) << first << " and " << second << " items";
  }
}

}  // namespace
}  // namespace karvo::scan
