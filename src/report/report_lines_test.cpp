/*
 * Checks the four report line builders against literal lines, including the cuts at the record's
 * width. Each builder gets a record already full of "x", so a place it fails to overwrite shows up
 * in the comparison. For the two row builders, a small fixture fills the run tables with calls and
 * a source that owns a range of them, then returns the rows without trailing blanks.
 */
#include "report/report_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace karvo {
namespace {

// A record still holding an earlier line, to show that a line replaces it whole.
std::unique_ptr<ReportRecord> UsedRecord() {
  auto record = std::make_unique<ReportRecord>(std::string(kReportRecordWidth, 'x'));
  return record;
}

// Trailing blanks are dropped as in the written report, so expected lines end at their last
// character that is not blank.
std::string Written(const ReportRecord& record) { return std::string(record.Trimmed()); }

// An 8-character name of column c.
std::string ColumnName(std::uint32_t c) {
  std::string digits = std::to_string(c);
  // Zeros fill up to seven digits: 256 gives "C0000256". A number of more than seven digits would
  // make the unsigned subtraction wrap.
  return "C" + std::string(7 - digits.size(), '0') + digits;
}

TEST(BuildSummaryLine, NameDateAndCountsOfThreeDigits) {
  struct Case {
    const char* name;
    std::uint16_t sources;
    std::uint16_t columns;
    const char* expected;
  };
  // Counts keep their three low-order digits: 1000 and 4000 both show 000, and 1234 shows 234. The
  // 32-character name fills its field without a blank, so it is taken whole.
  const Case cases[] = {
      {"PAY.XRF", 2, 2, "PAY.XRF,20261222,002,002"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 1, 7,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345,20261222,001,007"},
      {"A.XRF", 0, 0, "A.XRF,20261222,000,000"},
      {"A.XRF", 999, 1000, "A.XRF,20261222,999,000"},
      {"A.XRF", 1234, 4000, "A.XRF,20261222,234,000"},
  };
  for (const Case& c : cases) {
    const auto record = UsedRecord();
    BuildSummaryLine(Text<32>(c.name), Text<6>("261222"), c.sources, c.columns, *record);
    EXPECT_EQ(Written(*record), c.expected) << "case: " << c.name << " " << c.columns;
  }
}

TEST(BuildColumnHeader, CommaAndNameOfEachColumn) {
  const auto resolution = std::make_unique<Resolution>();
  const auto record = UsedRecord();
  // Without any column the line must still be cleared, or the earlier "x" characters would remain.
  BuildColumnHeader(*resolution, *record);
  EXPECT_TRUE(record->IsBlank());

  resolution->distinctNameCount = 2;
  resolution->columnNames[0].Assign("PAYCALC");
  resolution->columnNames[1].Assign("PRTLINE");
  BuildColumnHeader(*resolution, *record);
  EXPECT_EQ(Written(*record), ",PAYCALC,PRTLINE");
}

TEST(BuildColumnHeader, IsCutAtTheWidthOfTheRecord) {
  const auto resolution = std::make_unique<Resolution>();
  resolution->distinctNameCount = 300;
  std::string first255;
  for (std::uint16_t c = 1; c <= 300; ++c) {
    resolution->columnNames[c - 1].Assign(ColumnName(c));
    // Each column takes 9 characters, the comma and 8 of the name, so 255 columns fill 2295 of the
    // 2300.
    if (c <= 255) first255 += "," + ColumnName(c);
  }
  const auto record = UsedRecord();
  BuildColumnHeader(*resolution, *record);
  const std::string line = Written(*record);
  ASSERT_EQ(line.size(), kReportRecordWidth);
  EXPECT_EQ(line.substr(0, 2295), first255);
  // Five characters are left for column 256: its comma and "C000".
  EXPECT_EQ(line.substr(2295), "," + ColumnName(256).substr(0, 4));
}

// The rank is the column of the call's cell, counted from 1.
struct Call {
  std::uint32_t rank;
  std::uint32_t count;
  std::uint32_t line;
};

// The source of the rows owns the entries firstCall..lastCall of the table.
struct Owner {
  const char* stem;
  const char* full;
  std::uint16_t first;
  std::uint16_t last;
};

struct Rows {
  std::unique_ptr<RunTables> tables = std::make_unique<RunTables>();
  SourceEntry source;

  Rows(const Owner& owner, const std::vector<Call>& calls) {
    ClearRunTables(*tables);
    for (const Call& call : calls) {
      // The count is raised before it is used as the index, so entries are numbered from 1. That
      // leaves firstCall 0 free to mean a source without calls.
      ExternalCall& entry = tables->Call(++tables->externalEntryCount);
      entry.extName.Assign(ColumnName(call.rank));
      // The rows place their cells by this rank alone; the name assigned above does not affect
      // them.
      entry.nameRank = call.rank;
      entry.callCount = call.count;
      entry.firstLine = call.line;
    }
    source.stemName.Assign(owner.stem);
    source.fullName.Assign(owner.full);
    source.firstCall = owner.first;
    source.lastCall = owner.last;
  }
  std::string Matrix(std::uint16_t columns) const {
    const auto record = UsedRecord();
    BuildMatrixRow(source, *tables, columns, *record);
    return Written(*record);
  }
  std::string Tag(std::uint16_t columns) const {
    const auto record = UsedRecord();
    BuildTagRow(source, *tables, columns, *record);
    return Written(*record);
  }
};

TEST(BuildRows, MatrixAndTagRowOfOneSource) {
  struct Case {
    const char* label;
    Owner owner;
    std::vector<Call> calls;  // rank, count, line
    std::uint16_t columns;
    // Blank cells at the end of a row are trimmed away with the padding, so a source without calls
    // still shows a comma per column but ends at the last one.
    const char* matrix;
    const char* tag;
  };
  // clang-format off
  const Case cases[] = {
      {"payroll sub", {"PAYSUB", "PAYSUB.PL1", 1, 1}, {{2, 12, 8}}, 2, "PAYSUB  , ,*",
       "PAYSUB.PL1     ,     ,00008"},
      {"payroll main", {"PAYMAIN", "PAYMAIN.PL1", 1, 2}, {{1, 1, 12}, {2, 2, 30}}, 2,
       "PAYMAIN ,1,2", "PAYMAIN.PL1    ,00012,00030"},
      {"marks and lines", {"STEM", "STEM.PL1", 1, 4},
       {{1, 1, 1}, {2, 9, 12345}, {3, 10, 99999}, {4, 200, 0}}, 4, "STEM    ,1,9,*,*",
       "STEM.PL1       ,00001,12345,99999,00000"},
      {"no calls", {"STEM", "STEM.PL1", 0, 0}, {}, 3, "STEM    , , ,",
       "STEM.PL1       ,     ,     ,"},
      {"no columns", {"STEM", "STEM.PL1", 1, 1}, {{1, 3, 5}}, 0, "STEM", "STEM.PL1"},
      {"names that fill their fields", {"ABCDEFGH", "ABCDEFGHIJKLMNO", 1, 1}, {{1, 4, 7}}, 1,
       "ABCDEFGH,4", "ABCDEFGHIJKLMNO,00007"},
      {"only the source's own entries", {"MID", "MID.PL1", 2, 3},
       {{1, 1, 1}, {3, 4, 30}, {2, 3, 20}, {1, 5, 50}}, 3, "MID     , ,3,4",
       "MID.PL1        ,     ,00020,00030"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // In the case with the source's own entries, only entries 2 and 3 count. Their ranks are 3 and
    // 2, so the cells follow rank, not table order, and column 1 stays blank although entries 1
    // and 4 have rank 1.
    const Rows rows(c.owner, c.calls);
    EXPECT_EQ(rows.Matrix(c.columns), c.matrix) << "case: " << c.label;
    EXPECT_EQ(rows.Tag(c.columns), c.tag) << "case: " << c.label;
  }
}

TEST(BuildMatrixRow, HasCellsOnlyForTheColumnsItIsGiven) {
  // 501 names, shown as the 500 columns the report has.
  const Rows rows({"WIDE", "WIDE.PL1", 1, 3}, {{1, 1, 1}, {500, 2, 2}, {501, 3, 3}});
  std::string expected = "WIDE    ,1";
  // Columns 2 to 499 are a comma and a blank mark. The call of rank 501 lies past the given column
  // count and must leave no trace.
  for (int c = 2; c < 500; ++c) expected += ", ";
  expected += ",2";
  EXPECT_EQ(rows.Matrix(kMatrixColumnCapacity), expected);
}

TEST(BuildTagRow, IsCutAtTheWidthOfTheRecord) {
  // Label (15) and 380 whole cells (2280) leave 5 characters for cell 381.
  const Rows rows({"WIDE", "WIDE.PL1", 1, 4},
                  {{380, 1, 380}, {381, 1, 12345}, {382, 1, 22222}, {500, 1, 55555}});
  // Cell 381 starts at 15 + 6 * 380 = 2295, so all three column counts give the same line; the
  // calls in columns 382 and 500 fall wholly behind the cut.
  for (const std::uint16_t columns : {381, 382, 500}) {
    const std::string line = rows.Tag(columns);
    ASSERT_EQ(line.size(), kReportRecordWidth) << "columns " << columns;
    EXPECT_EQ(line.substr(0, 15), "WIDE.PL1       ") << "columns " << columns;
    EXPECT_EQ(line.substr(2289), ",00380,1234") << "columns " << columns;
    EXPECT_EQ(line.substr(15, 6), ",     ") << "columns " << columns;
  }
}

}  // namespace
}  // namespace karvo
