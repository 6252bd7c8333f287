#include "scan/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace karvo::scan {
namespace {

TEST(ForEachIndex, CallsTheWorkOnceForEveryIndexWhateverTheThreads) {
  for (const unsigned threads : {1U, 3U, 16U}) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
      std::vector<std::atomic<int>> calls(count);
      ForEachIndex(count, threads, [&](std::size_t i) { ++calls[i]; });
      for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(calls[i].load(), 1)
            << "index " << i << " of " << count << ", " << threads << " threads";
      }
    }
  }
}

// The threads that help one call are kept for the next: a call made from
// within the work of another, or from another thread meanwhile, runs too.
TEST(ForEachIndex, CallsWithinTheWorkAndFromOtherThreadsCallTheWorkOnceForEveryIndex) {
  constexpr std::size_t kOuter = 8;
  constexpr std::size_t kInner = 100;
  std::vector<std::atomic<int>> calls(kOuter * kInner);
  const auto nested = [&] {
    ForEachIndex(kOuter, 4, [&](std::size_t outer) {
      ForEachIndex(kInner, 4, [&](std::size_t inner) { ++calls[outer * kInner + inner]; });
    });
  };
  std::thread other(nested);
  nested();
  other.join();
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].load(), 2) << "index " << i;
}

TEST(WriteInOrder, WritesEveryItemOnceInItsOrderWhateverTheThreads) {
  // Past one round of stretches on every number of threads, ending inside one.
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{70001}}) {
    std::string expected;
    for (std::size_t i = 0; i < count; ++i) expected += std::to_string(i) + '\n';
    for (const unsigned threads : {1U, 3U, 16U}) {
      std::ostringstream out;
      WriteInOrder(
          count, threads,
          [](std::size_t i, std::string& text) { text += std::to_string(i) + '\n'; }, out);
      EXPECT_EQ(out.str(), expected) << count << " items, " << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace karvo::scan
