#include "platform/byte_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace karvo {
namespace {

// One control byte at every place of the 64, among ordinary, high (0x80 and
// above) and blank bytes, then random bytes.
TEST(MarkControlBytes, MarksAsOneByOneDoes) {
  for (const char filler : {'A', ' ', '\x7F', '\x80', '\xFF'}) {
    for (const char control : {'\0', '\t', '\n', '\r', '\x1A', '\x1F'}) {
      for (std::size_t at = 0; at < 64; ++at) {
        std::array<char, 64> bytes;
        bytes.fill(filler);
        bytes[at] = control;
        ASSERT_EQ(MarkControlBytesOneByOne(bytes.data()), std::uint64_t{1} << at);
        ASSERT_EQ(MarkControlBytes(bytes.data()), std::uint64_t{1} << at)
            << "at " << at << ", control " << int{control};
      }
    }
  }
  std::uint32_t state = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::array<char, 64> bytes;
    for (char& byte : bytes) {
      state = state * 1103515245U + 12345U;
      byte = static_cast<char>(state >> 16);
    }
    ASSERT_EQ(MarkControlBytes(bytes.data()), MarkControlBytesOneByOne(bytes.data()))
        << "round " << round;
  }
}

TEST(MarkPairs, MarksAsOneByOneDoes) {
  std::uint32_t state = 99;
  const char alphabet[] = "CAPRXca\xC3\x80";
  for (int round = 0; round < 5000; ++round) {
    std::array<char, 65> bytes;
    for (char& byte : bytes) {
      state = state * 1103515245U + 12345U;
      byte = alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    ASSERT_EQ(MarkPairs(bytes.data(), "CA", "PR"), MarkPairsOneByOne(bytes.data(), "CA", "PR"))
        << "round " << round;
  }
  std::array<char, 65> bytes;
  bytes.fill('C');
  bytes[64] = 'A';  // the 65th byte completes the pair that begins at the 64th
  EXPECT_EQ(MarkPairs(bytes.data(), "CA", "PR"), std::uint64_t{1} << 63);
}

TEST(LowestMark, IsTheNumberOfTheLowestBitSet) {
  EXPECT_EQ(LowestMark(1), 0u);
  EXPECT_EQ(LowestMark(0x8000000000000000), 63u);
  EXPECT_EQ(LowestMark(0x0000000000010100), 8u);
}

}  // namespace
}  // namespace karvo
