#include "platform/byte_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace karvo {
namespace {

bool operator==(const BlockMarks& a, const BlockMarks& b) {
  return a.controls == b.controls && a.pairs == b.pairs;
}

BlockMarks Mark(const std::array<char, 65>& bytes) { return MarkBlock(bytes.data(), "CA", "PR"); }

BlockMarks MarkOneByOne(const std::array<char, 65>& bytes) {
  return MarkBlockOneByOne(bytes.data(), "CA", "PR");
}

// One control byte at every place of the 64, among ordinary, high (0x80 and
// above) and blank bytes.
TEST(MarkBlock, MarksEachControlByte) {
  for (const char filler : {'A', ' ', '\x7F', '\x80', '\xFF'}) {
    for (const char control : {'\0', '\t', '\n', '\r', '\x1A', '\x1F'}) {
      for (std::size_t at = 0; at < 64; ++at) {
        std::array<char, 65> bytes;
        bytes.fill(filler);
        bytes[at] = control;
        bytes[64] = control;  // the 65th byte is no control byte of the block
        const BlockMarks expected{std::uint64_t{1} << at, 0};
        ASSERT_TRUE(MarkOneByOne(bytes) == expected);
        ASSERT_TRUE(Mark(bytes) == expected) << "at " << at << ", control " << int{control};
      }
    }
  }
}

TEST(MarkBlock, MarksPairsAsOneByOneDoes) {
  std::array<char, 65> bytes;
  bytes.fill('C');
  bytes[64] = 'A';  // the 65th byte completes the pair that begins at the 64th
  EXPECT_TRUE(Mark(bytes) == (BlockMarks{0, std::uint64_t{1} << 63}));

  std::uint32_t state = 99;
  const char alphabet[] = "CAPRXca\n\x1A\xC3\x80";
  for (int round = 0; round < 5000; ++round) {
    for (char& byte : bytes) {
      state = state * 1103515245U + 12345U;
      byte = alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    ASSERT_TRUE(Mark(bytes) == MarkOneByOne(bytes)) << "round " << round;
  }
}

TEST(LowestMark, IsTheNumberOfTheLowestBitSet) {
  EXPECT_EQ(LowestMark(1), 0u);
  EXPECT_EQ(LowestMark(0x8000000000000000), 63u);
  EXPECT_EQ(LowestMark(0x0000000000010100), 8u);
}

}  // namespace
}  // namespace karvo
