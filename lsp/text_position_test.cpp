/*
 * Checks the conversions between protocol positions and byte offsets, the splitting of a text into
 * lines, and the replacement of ranges, on texts short enough to count by hand. One table of
 * columns serves both directions and both encodings, and is compared with scan's count too, so the
 * two ways of counting must agree on its rows. Positions that are rounded, and so do not come back
 * unchanged, have a test of their own.
 */
#include "lsp/text_position.h"

#include <gtest/gtest.h>

#include <string>

#include "scan/utf16_columns.h"

namespace karvo::lsp {
namespace {

struct ColumnCase {
  const char* line;
  std::size_t byteColumn;
  std::uint32_t utf16Column;
};

// Each byte column at a character's start, with its UTF-16 column.
const ColumnCase kColumnCases[] = {
    {"CALL A;", 5, 5},
    {"\xC3\xA9 X", 2, 1},          // é: two bytes, one unit
    {"\xE2\x82\xAC X", 4, 2},      // €: three bytes, one unit
    {"\xF0\x9F\x98\x80 X", 4, 2},  // an emoji: four bytes, a surrogate pair
    {"\xF0\x9F\x98\x80 X", 5, 3},  //
    {"\xFF\xFE X", 2, 2},          // bytes of no sequence: one unit each
    {"\xE2\x82 X", 2, 2},          // a sequence cut short: one unit a byte
    {"\xED\xA0\x80 X", 3, 3},      // an encoded surrogate is no sequence
    {"\xC0\xAF X", 2, 2},          // nor an overlong form
    {"AB", 2, 2},                  // the line's end
};

TEST(TextPositionTest, ConvertsUtf16ColumnsToBytesAndBack) {
  for (const ColumnCase& c : kColumnCases) {
    const std::string_view line = c.line;
    EXPECT_EQ(ByteColumn(line, c.utf16Column, PositionEncoding::kUtf16), c.byteColumn) << c.line;
    EXPECT_EQ(CharacterColumn(line, c.byteColumn, PositionEncoding::kUtf16), c.utf16Column)
        << c.line;
    EXPECT_EQ(scan::Utf16Units(line.substr(0, c.byteColumn)), c.utf16Column) << c.line;
    // In UTF-8 the character is the byte column itself, so the row's UTF-16 column plays no part
    // here.
    EXPECT_EQ(ByteColumn(line, c.byteColumn, PositionEncoding::kUtf8), c.byteColumn);
    EXPECT_EQ(CharacterColumn(line, c.byteColumn, PositionEncoding::kUtf8), c.byteColumn);
  }
}

TEST(TextPositionTest, TakesColumnsPastTheEndOrInsideAPairAsTheNearestStart) {
  const std::string_view line = "\xF0\x9F\x98\x80Z";
  // The emoji fills units 0 and 1, so unit 1 is inside it: 0 + 2 > 1 stops the walk before its
  // first byte.
  EXPECT_EQ(ByteColumn(line, 1, PositionEncoding::kUtf16), 0u);
  EXPECT_EQ(ByteColumn(line, 9, PositionEncoding::kUtf16), 5u);
  EXPECT_EQ(ByteColumn(line, 9, PositionEncoding::kUtf8), 5u);
  // The line's end is byte 5 (4 + 1) but unit 3 (2 + 1).
  EXPECT_EQ(CharacterColumn(line, 9, PositionEncoding::kUtf16), 3u);
}

TEST(TextPositionTest, FindsLinesWithoutTheirEnds) {
  const std::string_view text = "A;\r\nB;\nC;";
  EXPECT_EQ(LineOf(text, 0), "A;");
  EXPECT_EQ(LineOf(text, 1), "B;");
  EXPECT_EQ(LineOf(text, 2), "C;");
  EXPECT_EQ(LineOf(text, 3), "");
}

TEST(TextPositionTest, TextLinesGiveTheLinesLineOfGives) {
  const std::string_view texts[] = {"", "\n", "A;\r\nB;\nC;", "A;\n\n", "A;\rB;\r\n\r\n"};
  for (const std::string_view text : texts) {
    const TextLines lines(text);
    // No text here has more than three lines, so 3 and 4 ask past the end of each.
    for (std::uint32_t line = 0; line < 5; ++line) {
      EXPECT_EQ(lines.Line(line), LineOf(text, line))
          << line << " of " << ::testing::PrintToString(text);
    }
  }
}

struct ReplaceCase {
  TextPosition start;
  TextPosition end;
  const char* replacement;
  const char* expected;
};

TEST(TextPositionTest, ReplacesRanges) {
  const std::string original = "A: PROC;\n  X = '\xE2\x82\xAC';\nEND A;\n";
  const ReplaceCase cases[] = {
      {{1, 0}, {1, 0}, "  CALL B;\n", "A: PROC;\n  CALL B;\n  X = '\xE2\x82\xAC';\nEND A;\n"},
      {{1, 8}, {1, 9}, "$", "A: PROC;\n  X = '\xE2\x82\xAC$;\nEND A;\n"},
      {{0, 3}, {0, 7}, "PROCEDURE", "A: PROCEDURE;\n  X = '\xE2\x82\xAC';\nEND A;\n"},
      {{2, 0}, {9, 0}, "", "A: PROC;\n  X = '\xE2\x82\xAC';\n"},
      {{0, 99}, {1, 0}, " ", "A: PROC;   X = '\xE2\x82\xAC';\nEND A;\n"},
      {{1, 2}, {0, 0}, "Y", "A: PROC;\n  YX = '\xE2\x82\xAC';\nEND A;\n"},
  };
  for (const ReplaceCase& c : cases) {
    std::string text = original;
    ReplaceRange(text, c.start, c.end, c.replacement, PositionEncoding::kUtf16);
    EXPECT_EQ(text, c.expected) << c.replacement;
  }
}

}  // namespace
}  // namespace karvo::lsp
