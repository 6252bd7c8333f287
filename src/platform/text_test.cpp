/*
 * Checks cutting, padding and ordering of text fields and the digit writer, each against literal
 * results.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(Text, CutsAndPads) {
  EXPECT_EQ(Text<4>("AB").View(), "AB  ");
  EXPECT_EQ(Text<4>("ABCDEF").View(), "ABCD");
  EXPECT_TRUE(Text<4>("").IsBlank());
  // The inner blank ends UpToBlank after "A", while Trimmed drops only the blanks at the end.
  EXPECT_EQ(Text<6>("A B ").UpToBlank(), "A");
  EXPECT_EQ(Text<6>("A B ").Trimmed(), "A B");
  EXPECT_EQ(Text<3>("ABC").UpToBlank(), "ABC");
}

TEST(Text, ComparesBlankPaddedOnUnsignedBytes) {
  EXPECT_TRUE(Text<8>("AB") == Text<32>("AB"));
  EXPECT_TRUE(Text<8>("AB") == "AB  ");
  EXPECT_TRUE(Text<8>("AB") != "ABC");
  EXPECT_TRUE(Text<8>("AB") < Text<8>("AB1"));
  EXPECT_TRUE(Text<8>("AB1") < Text<8>("ABC"));
  EXPECT_TRUE(Text<8>("Z") < Text<8>("a"));
  // Byte C4 is 196, above "z" at 122; compared as signed characters it would be negative and sort
  // first.
  EXPECT_TRUE(Text<8>("z") < Text<8>("\xC4"));
}

TEST(PutDigits, KeepsTheLowOrderDigits) {
  char digits[5];
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "00000"}, {1, "00001"}, {12345, "12345"}, {123456, "23456"}};
  for (const auto& [value, expected] : cases) {
    PutDigits(digits, 5, value);
    // PutDigits writes no terminating zero, so the string is built from an explicit length of 5.
    EXPECT_EQ(std::string(digits, 5), expected) << value;
  }
}

}  // namespace
}  // namespace karvo
