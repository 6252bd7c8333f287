#include "scan/token.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace karvo::scan {
namespace {

TEST(TokenText, KeepsEveryByteAsItGrowsPastWhatItHoldsInPlace) {
  // Grown a byte, then a piece at a time, across the size held in place,
  // emptied, and grown again: a short text after a long one, then longer.
  const std::string bytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$@#abcdefghij";
  TokenText text;
  std::string expected;
  for (const std::size_t piece : {1, 7, 24, 1, 17}) {
    text.append(bytes.substr(expected.size(), piece));
    expected += bytes.substr(expected.size(), piece);
    EXPECT_EQ(std::string_view(text), expected);
  }
  ASSERT_GT(text.size(), TokenText::kHeldInPlace);
  EXPECT_EQ(text.back(), expected.back());
  text.clear();
  EXPECT_TRUE(text.empty());
  text.push_back('X');
  EXPECT_EQ(std::string_view(text), "X");
  char* written = text.Extend(TokenText::kHeldInPlace);
  for (std::size_t i = 0; i < TokenText::kHeldInPlace; ++i) written[i] = 'Y';
  EXPECT_EQ(std::string_view(text), "X" + std::string(TokenText::kHeldInPlace, 'Y'));
  EXPECT_EQ(text[0], 'X');
}

}  // namespace
}  // namespace karvo::scan
