#include "scan/freed_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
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

// The room provided keeps what it holds, from its first byte to its last,
// whatever the pages it begins and ends in.
TEST(ProvideMemory, KeepsWhatTheRoomHolds) {
  std::vector<unsigned char> bytes(std::size_t{5} << 20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  ProvideMemory(bytes.data() + 3, bytes.size() - 10, 4);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 7)) << "byte " << i;
  }
}

// Only the whole pages among the bytes go back: those of the pages they
// begin and end in may belong to other blocks. The room is written again
// after, as a list made there later would.
TEST(ReturnMemory, KeepsTheBytesAroundTheRoomWhichCanBeWrittenAgain) {
  std::vector<unsigned char> bytes(std::size_t{5} << 20, 0x5A);
  constexpr std::size_t kLead = 3;
  constexpr std::size_t kTail = 7;
  ReturnMemory(bytes.data() + kLead, bytes.size() - kLead - kTail, 4);
  for (std::size_t i = 0; i < kLead; ++i) EXPECT_EQ(bytes[i], 0x5A) << "byte " << i;
  for (std::size_t i = bytes.size() - kTail; i < bytes.size(); ++i) {
    EXPECT_EQ(bytes[i], 0x5A) << "byte " << i;
  }
  for (std::size_t i = kLead; i < bytes.size() - kTail; ++i)
    bytes[i] = static_cast<unsigned char>(i);
  for (std::size_t i = kLead; i < bytes.size() - kTail; ++i) {
    ASSERT_EQ(bytes[i], static_cast<unsigned char>(i)) << "byte " << i;
  }
}

// A list of 100,000 long strings: their blocks and a room of more than
// 2 MiB, which goes back to the system before it is freed.
TEST(LetGoOfList, LetsGoOfTheItemsAndTheRoom) {
  std::vector<std::string> list(100000, std::string(40, 'x'));
  LetGoOfList(list, 4);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.capacity(), 0U);
  list.emplace_back("after");
  EXPECT_EQ(list, std::vector<std::string>{"after"});
}

TEST(ReserveProvided, MakesRoomForTheItemsToCome) {
  std::vector<std::string> list{"first"};
  ReserveProvided(list, 100000, 4);
  EXPECT_GE(list.capacity(), 100001U);
  EXPECT_EQ(list, std::vector<std::string>{"first"});
}

TEST(ResizeProvided, GrowsTheListKeepingItsItems) {
  std::vector<std::string> list{"first"};
  ResizeProvided(list, 100000, 4);
  ASSERT_EQ(list.size(), 100000U);
  EXPECT_EQ(list.front(), "first");
  EXPECT_TRUE(list.back().empty());
}

}  // namespace
}  // namespace karvo::scan
