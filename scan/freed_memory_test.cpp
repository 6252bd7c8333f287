#include "scan/freed_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo::scan {
namespace {

struct Held {
  std::string text;
  std::vector<int> numbers;
};

// Assigning an empty value would leave the string its block of 1,000 bytes.
TEST(LetGo, GivesUpEveryBlockAndLeavesTheValueEmpty) {
  Held held{std::string(1000, 'x'), std::vector<int>(1000, 7)};
  LetGo(held);
  EXPECT_TRUE(held.text.empty());
  EXPECT_LT(held.text.capacity(), 1000U);
  EXPECT_TRUE(held.numbers.empty());
  EXPECT_EQ(held.numbers.capacity(), 0U);
}

}  // namespace
}  // namespace karvo::scan
