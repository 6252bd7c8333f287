/*
 * Checks that OptionalIndex and OptionalLocation can stand in for std::optional: values go in and
 * out through both kinds, the comparisons must agree, and the sizes are checked as the test is
 * compiled.
 */
#include "scan/packed_optional.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace karvo::scan {
namespace {

// Every pair of these compares as the same pair of std::optional does.
TEST(PackedOptional, ComparesAsAStandardOptional) {
  // 0xFFFFFFFE is the largest index that can be held: 0xFFFFFFFF is none itself, so it would equal
  // nullopt here but not in a std::optional.
  const std::vector<std::optional<std::uint32_t>> values = {std::nullopt, 0U, 1U, 0xFFFFFFFEU};
  for (const std::optional<std::uint32_t>& a : values) {
    for (const std::optional<std::uint32_t>& b : values) {
      const OptionalIndex packedA = a;
      const OptionalIndex packedB = b;
      EXPECT_EQ(packedA == packedB, a == b);
      EXPECT_EQ(packedA != packedB, a != b);
      // None is stored as the largest number yet must sort before 0, so operator< asks has_value
      // before it compares the stored values.
      EXPECT_EQ(packedA < packedB, a < b);
      EXPECT_EQ(packedA == b, a == b);
      EXPECT_EQ(packedA != b, a != b);
      EXPECT_EQ(a == packedB, a == b);
      EXPECT_EQ(a != packedB, a != b);
      // A bare value can be read from b only when it has one; a may still be none, which must
      // differ even from 0.
      if (b) {
        EXPECT_EQ(packedA == *b, a == *b);
        EXPECT_EQ(packedA != *b, a != *b);
        EXPECT_EQ(*b == packedA, *b == a);
        EXPECT_EQ(*b != packedA, *b != a);
      }
    }
    EXPECT_EQ(OptionalIndex(a) == std::nullopt, !a);
    EXPECT_EQ(OptionalIndex(a) != std::nullopt, a.has_value());
    EXPECT_EQ(std::nullopt == OptionalIndex(a), !a);
    EXPECT_EQ(std::nullopt != OptionalIndex(a), a.has_value());
  }
}

TEST(PackedOptional, ReadsAndConvertsAsAStandardOptional) {
  const OptionalLocation none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(std::optional<Location>(none), std::nullopt);

  const Location at{2, 3, 4};
  const OptionalLocation some = at;
  ASSERT_TRUE(some);
  EXPECT_EQ(*some, at);
  EXPECT_EQ(some->line, 3U);
  EXPECT_EQ(std::optional<Location>(some), at);
  EXPECT_TRUE(none < some);
  EXPECT_FALSE(some < none);

  OptionalIndex index = std::optional<std::uint32_t>(5);
  EXPECT_EQ(*index, 5U);
  index = std::nullopt;
  EXPECT_FALSE(index);
  static_assert(sizeof(OptionalIndex) == sizeof(std::uint32_t));
  static_assert(sizeof(OptionalLocation) == sizeof(Location));
}

}  // namespace
}  // namespace karvo::scan
