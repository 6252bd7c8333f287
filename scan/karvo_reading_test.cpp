#include "scan/karvo_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/byte_sources.h"

namespace karvo::scan {
namespace {

KarvoReading Read(const std::string& text, const std::vector<std::uint32_t>& lines) {
  TextBytes first(text, 5);
  TextBytes second(text, 3);
  return ReadAsKarvo(first, second, lines);
}

// karvo numbers records, not lines: a line of more than 80 columns (TABs
// expanded) is two records, a comment line (* in column 1) counts but is not
// read, and each CALL karvo records is found on its editor's line.
TEST(KarvoReading, GivesTheEditorsLineOfEachRecordedCall) {
  const std::string text = " P: PROC;\n" + std::string(100, 'X') + "\n*  CALL NOT;\n" +
                           "\t\t\t\t\t\t\t\t\t\tY\n    CALL A;\n  CALL B; CALL C;\r\n";
  const KarvoReading reading = Read(text, {5, 6});
  ASSERT_EQ(reading.lists.procedureCount, 1);
  EXPECT_EQ(reading.lists.procedureList[0].Trimmed(), "P");
  ASSERT_EQ(reading.calls.size(), 2U);
  EXPECT_EQ(reading.calls[0].line, 5U);
  EXPECT_EQ(reading.calls[0].record, 7U);
  EXPECT_EQ(reading.calls[0].w1Column, 5U);
  EXPECT_EQ(reading.calls[1].line, 6U);
  EXPECT_EQ(reading.calls[1].w2, "B");
  ASSERT_EQ(reading.lines.size(), 2U);
  EXPECT_EQ(reading.lines[1].text, "  CALL B; CALL C;");
  EXPECT_FALSE(reading.failed);
}

TEST(KarvoReading, StopsAtCtrlZAsKarvoDoes) {
  const KarvoReading reading = Read("    CALL A;\n \x1A\n    CALL B;\n", {});
  ASSERT_EQ(reading.calls.size(), 1U);
  EXPECT_EQ(reading.lists.callListCount, 1);
}

// The byte of each column of each record, told against the records that
// karvo's own reader puts together from the line.
TEST(KarvoReading, ByteColumnsAgreeWithKarvosRecords) {
  const std::vector<std::string> lines = {
      "ab\tc\rd" + std::string(90, 'e') + "\tf",
      std::string(78, 'g') + "\th\ti",
      std::string(79, 'j') + "\tk",
      std::string(80, 'l') + "\tm",
  };
  for (const std::string& line : lines) {
    const std::string text = line + "\n";
    TextBytes first(text);
    TextBytes second(text);
    const KarvoReading reading = ReadAsKarvo(first, second, {1});
    ASSERT_EQ(reading.lines.size(), 1U);
    std::uint32_t record = 0;
    for (const KarvoRecord& r : reading.lines[0].records) {
      EXPECT_EQ(r.record, record + 1) << line;
      if (!r.w1.empty()) {
        const std::uint32_t byte = r.w1Column;
        ASSERT_GT(byte, 0U) << line;
        EXPECT_EQ(line[byte - 1], r.w1[0]) << line;
        EXPECT_EQ(RecordColumnOf(line, byte) / 80, record) << line;
      }
      ++record;
    }
  }
  EXPECT_EQ(ByteColumnOf("\tX", 0, 3), 1U);
  EXPECT_EQ(ByteColumnOf("\tX", 0, 8), 2U);
  EXPECT_EQ(ByteColumnOf("X", 1, 0), 0U);
  EXPECT_EQ(RecordColumnOf("\tX", 2), 8U);
}

}  // namespace
}  // namespace karvo::scan
