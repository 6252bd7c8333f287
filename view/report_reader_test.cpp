/*
 * Checks the report reader by building report text, reading it and comparing what comes back. A
 * small payroll report is varied line by line, while generated headers and rows reach the limits
 * of 500 columns and 2300 characters. Reports meant to be accepted go through Read, which fails
 * the test on a problem; faulty ones go to ReadReport directly, so that the line and the exact
 * message can be compared. The builders repeat the reader's fixed widths, so a change of the
 * format has to be made in both.
 */
#include "view/report_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo::view {
namespace {

// The last line gets its end too, since the reader refuses one without it as cut short.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The stem fills eight characters and a cell is a comma and a mark. PAYSUB's blank and star give
// the fixture a count of zero and one of kTenOrMore.
const std::vector<std::string> kPayroll = {"PAY.XRF,20261222,002,002", ",PAYCALC,PRTLINE",
                                           "PAYMAIN ,1,2", "PAYSUB  , ,*"};
// In the order of the matrix rows, because the reader pairs rows by position. A cell is blank
// exactly where its matrix cell is.
const std::vector<std::string> kPayrollTags = {"PAYMAIN.PL1    ,00012,00030",
                                               "PAYSUB.PL1     ,     ,00008"};

std::vector<std::string> PayrollWithTags() {
  std::vector<std::string> lines = kPayroll;
  lines.insert(lines.end(), kPayrollTags.begin(), kPayrollTags.end());
  return lines;
}

Report Read(const std::string& bytes) {
  const ReadResult result = ReadReport(bytes);
  // The message is built only when the check fails, so the problem is dereferenced only when there
  // is one. EXPECT, not ASSERT, as the function has to return a report.
  EXPECT_FALSE(result.problem) << result.problem->line << ": " << result.problem->message;
  return result.report;
}

std::vector<int> Counts(const Source& source) {
  std::vector<int> counts;
  for (const Cell& cell : source.cells) counts.push_back(cell.count);
  return counts;
}

// Names of eight characters, NAME0000 on, as a report's header line (before
// its cut) and their number.
std::string HeaderOfNames(std::size_t count, std::size_t width = 8) {
  std::string header;
  for (std::size_t c = 0; c < count; ++c) {
    std::string name = std::to_string(c);
    // Column 7 at width 8 is NNNNNNN7. The width must hold the number's digits, as the subtraction
    // is unsigned and would wrap.
    header += "," + std::string(width - name.size(), 'N') + name;
  }
  return header.substr(0, 2300);
}

// A matrix row whose given columns (counted from 0) hold the mark, as KARVO
// writes it: the last blank left off.
std::string MatrixRow(const std::string& stem, std::size_t columns,
                      const std::vector<std::size_t>& called, char mark = '1') {
  std::string row = stem + std::string(8 - stem.size(), ' ');
  for (std::size_t c = 0; c < columns; ++c) row += ", ";
  // Column c has its comma at 8 + 2c and its mark one further: column 299 is marked at 607, the
  // last character of a row of 300 columns.
  for (const std::size_t c : called) row[8 + 2 * c + 1] = mark;
  while (!row.empty() && row.back() == ' ') row.pop_back();
  // The reader still counts a last cell that lost its blank: 300 columns then leave 607
  // characters, and (607 - 8 + 1) / 2 is 300.
  return row;
}

// The TAG row to the matrix row above, each call first on line 12, cut at
// 2300 characters.
std::string TagRow(const std::string& file, std::size_t columns,
                   const std::vector<std::size_t>& called) {
  std::string row = file + std::string(15 - file.size(), ' ');
  for (std::size_t c = 0; c < columns; ++c) row += ",     ";
  // Five characters replace five, so later cells do not move. This must come before the cut, as a
  // late column's place may lie behind it.
  for (const std::size_t c : called) row.replace(15 + 6 * c + 1, 5, "00012");
  // Cut first, then strip: the record ends at a fixed place, blanks included. The min keeps resize
  // from filling a short row up with NUL characters.
  row.resize(std::min<std::size_t>(row.size(), 2300));
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// Either line end must give the same report; a carriage return left on a line would be refused as
// a control character.
TEST(ReportReader, ReadsTheWorkedExampleWithTagRowsAndEitherLineEnd) {
  for (const std::string end : {"\r\n", "\n"}) {
    const Report report = Read(Lines(PayrollWithTags(), end));
    EXPECT_EQ(report.name, "PAY.XRF");
    EXPECT_EQ(IsoDate(report.date), "2026-12-22");
    EXPECT_EQ(report.columnCount, 2);
    ASSERT_EQ(report.columns.size(), 2U);
    EXPECT_EQ(report.columns[0].name, "PAYCALC");
    EXPECT_EQ(report.columns[1].name, "PRTLINE");
    EXPECT_EQ(report.columns[1].shown, Shown::kWhole);
    EXPECT_TRUE(report.tagRows);
    EXPECT_FALSE(report.headerCut || report.columnsCut || report.tagRowsCut);
    ASSERT_EQ(report.sources.size(), 2U);
    const Source& main = report.sources[0];
    const Source& sub = report.sources[1];
    EXPECT_EQ(main.stem, "PAYMAIN");
    EXPECT_EQ(main.fileName, "PAYMAIN.PL1");
    EXPECT_EQ(main.fileNameShown, Shown::kWhole);
    EXPECT_EQ(Counts(main), (std::vector<int>{1, 2}));
    EXPECT_EQ(main.cells[0].firstLine, 12U);
    EXPECT_EQ(main.cells[1].firstLine, 30U);
    EXPECT_EQ(sub.stem, "PAYSUB");
    EXPECT_EQ(Counts(sub), (std::vector<int>{0, kTenOrMore}));
    EXPECT_FALSE(sub.cells[0].firstLine);
    EXPECT_EQ(sub.cells[1].firstLine, 8U);
  }
}

TEST(ReportReader, ReadsTheWorkedExampleWithoutTagRows) {
  const Report report = Read(Lines(kPayroll));
  // Four lines are the summary, the header and two matrix rows. With nothing behind them the TAG
  // rows count as absent, not as cut short.
  EXPECT_FALSE(report.tagRows);
  ASSERT_EQ(report.sources.size(), 2U);
  EXPECT_EQ(report.sources[1].fileName, "");
  EXPECT_EQ(Counts(report.sources[1]), (std::vector<int>{0, kTenOrMore}));
  EXPECT_FALSE(report.sources[0].cells[0].firstLine);
}

TEST(ReportReader, ReadsReportsWithoutColumnsOrSources) {
  // Without columns the header is an empty line and a row is a bare stem or file name, which
  // counts as zero cells. The TAG rows are recognized by the number of lines alone.
  const Report noColumns =
      Read(Lines({"A.XRF,20261222,002,000", "", "LOWER", "EMPTYSUB", "LOWER.PL1", "EMPTYSUB.PL1"}));
  EXPECT_TRUE(noColumns.columns.empty());
  ASSERT_EQ(noColumns.sources.size(), 2U);
  EXPECT_EQ(noColumns.sources[1].stem, "EMPTYSUB");
  EXPECT_EQ(noColumns.sources[1].fileName, "EMPTYSUB.PL1");

  // The comma in the name is no separator: the last 17 characters are the date and the counts, and
  // what stands before them is the name.
  const Report nothing = Read(Lines({"C,D/261222.XRF,20261222,000,000", ""}));
  EXPECT_EQ(nothing.name, "C,D/261222.XRF");
  EXPECT_TRUE(nothing.sources.empty());
  EXPECT_FALSE(nothing.tagRows);
}

TEST(ReportReader, ShowsWhatACutHeaderLeavesOfTheNames) {
  // 255 names of 8 characters fill 2295 characters; the 256th keeps four.
  const Report report = Read(
      Lines({"BIG.XRF,20261222,001,300", HeaderOfNames(300), MatrixRow("BIG", 300, {0, 299})}));
  ASSERT_EQ(report.columns.size(), 300U);
  EXPECT_TRUE(report.headerCut);
  EXPECT_FALSE(report.columnsCut);
  EXPECT_EQ(report.columns[254].name, "NNNNN254");
  EXPECT_EQ(report.columns[254].shown, Shown::kWhole);
  EXPECT_EQ(report.columns[255].name, "NNNN");
  EXPECT_EQ(report.columns[255].shown, Shown::kStart);
  EXPECT_EQ(ColumnLabel(report, 255), "NNNN...");
  EXPECT_EQ(report.columns[256].shown, Shown::kMissing);
  EXPECT_EQ(ColumnLabel(report, 299), "(column 300)");
  EXPECT_EQ(report.sources[0].cells[299].count, 1);

  // Cut just behind a comma: column 257 has no name at all.
  const std::string header = HeaderOfNames(255) + ",ABC,";
  ASSERT_EQ(header.size(), 2300U);
  const Report commaLast = Read(Lines({"BIG.XRF,20261222,000,300", header}));
  EXPECT_EQ(commaLast.columns[255].name, "ABC");
  // The comma behind ABC shows that the name is complete, short as it is. The empty name after it
  // is accepted only because the line fills the record.
  EXPECT_EQ(commaLast.columns[255].shown, Shown::kWhole);
  EXPECT_EQ(commaLast.columns[256].shown, Shown::kMissing);
}

TEST(ReportReader, AHeaderThatFillsTheRecordExactlyIsWhole) {
  // One name of four characters, then 255 of eight: 5 + 255 * 9 = 2300.
  const std::string header = ",ABCD" + HeaderOfNames(255);
  ASSERT_EQ(header.size(), 2300U);
  const Report report = Read(Lines({"FIT.XRF,20261222,000,256", header}));
  // A full record alone does not make a header cut: all 256 names are there, and the last has
  // eight characters, so it cannot go on.
  EXPECT_FALSE(report.headerCut);
  EXPECT_EQ(report.columns[255].shown, Shown::kWhole);
}

TEST(ReportReader, ShowsTheFirst500ColumnsOfALargerRun) {
  const Report report = Read(
      Lines({"BIG.XRF,20261222,001,600", HeaderOfNames(600), MatrixRow("BIG", 500, {499}, '*')}));
  EXPECT_EQ(report.columnCount, 600);
  EXPECT_EQ(report.columns.size(), 500U);
  EXPECT_TRUE(report.columnsCut);
  EXPECT_EQ(report.sources[0].cells[499].count, kTenOrMore);

  // 1100 names: the three digits say 100, the rows still hold 500 cells.
  const Report wrapped =
      Read(Lines({"BIG.XRF,20261222,001,100", HeaderOfNames(1100), MatrixRow("BIG", 500, {499})}));
  // The cut header still names 256 columns, more than the 100 given, so the reader takes the count
  // as wrapped and shows 500.
  EXPECT_EQ(wrapped.columns.size(), 500U);
  EXPECT_TRUE(wrapped.columnsCut);
  EXPECT_TRUE(wrapped.headerCut);
}

TEST(ReportReader, TagRowsCutAt2300CharactersLeaveLaterLinesUnknown) {
  const std::vector<std::size_t> called = {0, 379, 380, 399};
  const std::string header = HeaderOfNames(400, 4);  // 2000 characters: not cut
  const Report report =
      Read(Lines({"CUT.XRF,20261222,001,400", header, MatrixRow("CUT", 400, called),
                  TagRow("CUT.PL1", 400, called)}));
  EXPECT_FALSE(report.headerCut);
  EXPECT_TRUE(report.tagRowsCut);
  const std::vector<Cell>& cells = report.sources[0].cells;
  EXPECT_EQ(cells[0].firstLine, 12U);
  // The last cell that is whole: its comma is at 15 + 6 * 379 = 2289 and its digits end at 2294.
  EXPECT_EQ(cells[379].firstLine, 12U);
  EXPECT_FALSE(cells[380].firstLine);  // four of its five digits made the cut
  EXPECT_FALSE(cells[399].firstLine);
  // The count comes from the matrix row, which is not cut, so a call without a known line is still
  // counted.
  EXPECT_EQ(cells[399].count, 1);

  // Cell 381 blank: the line ends with its comma.
  const std::string blankCut = TagRow("CUT.PL1", 400, {0, 399});
  EXPECT_EQ(blankCut.size(), 2296U);
  // Column 399 may be called, as its cell lies behind the cut. Column 380 must not be, since a
  // blank cell under a counted call is refused.
  Read(Lines({"CUT.XRF,20261222,001,400", header, MatrixRow("CUT", 400, {0, 399}), blankCut}));
}

TEST(ReportReader, AFileNameOfFifteenCharactersMayGoOn) {
  const Report report =
      Read(Lines({"LONG.XRF,20261222,001,001", ",X", "LONGNAME,1", "LONGNAMEDSOURCE,00003"}));
  // The name fills its field, so the report cannot tell whether it ended there. It has no dot, so
  // its first eight characters are what must match the stem.
  EXPECT_EQ(report.sources[0].fileName, "LONGNAMEDSOURCE");
  EXPECT_EQ(report.sources[0].fileNameShown, Shown::kStart);
}

struct Malformed {
  const char* what;
  // A std::string, not a C string, because one case holds a NUL byte.
  std::string bytes;
  std::size_t line;
  const char* message;
};

std::string WithLine(std::size_t number, const std::string& line) {
  std::vector<std::string> lines = PayrollWithTags();
  // The number counts from 1, as a problem's line does, and must be 1 to 6. The line is replaced,
  // so those after it keep their numbers.
  lines[number - 1] = line;
  return Lines(lines);
}

TEST(ReportReader, ReadsTheLongestNameAndTheLastDayOfAMonth) {
  const std::string longest = std::string(28, 'N') + ".XRF";  // 32 characters
  struct Summary {
    std::string line;
    std::string name;
    const char* date;
  };
  // The other five lines stay the payroll's, so each summary must keep 002,002 or the rows would
  // no longer fit it.
  const Summary cases[] = {
      {longest + ",20261222,002,002", longest, "2026-12-22"},
      {"PAY.XRF,20260430,002,002", "PAY.XRF", "2026-04-30"},
      {"PAY.XRF,20261231,002,002", "PAY.XRF", "2026-12-31"},
      {"PAY.XRF,20280229,002,002", "PAY.XRF", "2028-02-29"},
      {"PAY.XRF,20000229,002,002", "PAY.XRF", "2000-02-29"},  // a year of 400: leap
  };
  for (const Summary& summary : cases) {
    const Report report = Read(WithLine(1, summary.line));
    EXPECT_EQ(report.name, summary.name) << summary.line;
    EXPECT_EQ(IsoDate(report.date), summary.date) << summary.line;
  }
}

TEST(ReportReader, NamesTheLineAndTheFaultOfWhatIsNoReport) {
  const std::string payroll = Lines(PayrollWithTags());
  const Malformed cases[] = {
      {"empty", "", 1, "the file is empty"},
      {"binary", std::string("PAY.XRF\0\x01\x02", 10), 1,
       "a control character (byte 0x00): not a text file"},
      {"a lone CR", WithLine(3, "PAYMAIN ,1\r,2"), 3,
       "a control character (byte 0x0D): not a text file"},
      {"cut short", payroll.substr(0, payroll.size() - 2), 6,
       "the line has no line end: the file is cut short"},
      {"another CSV", "name,calls,line\r\nPAYMAIN,3,12\r\n", 1,
       "not a KARVO summary line (NAME.XRF,20yymmdd,SSS,CCC)"},
      {"no .XRF", WithLine(1, "PAY.CSV,20261222,002,002"), 1,
       "not a KARVO summary line (NAME.XRF,20yymmdd,SSS,CCC)"},
      {"a name of 33", WithLine(1, std::string(29, 'N') + ".XRF,20261222,002,002"), 1,
       "not a KARVO summary line (NAME.XRF,20yymmdd,SSS,CCC)"},
      {"no day", WithLine(1, "PAY.XRF,20270229,002,002"), 1,
       "the date 20270229 is not a day of the calendar"},
      {"no 31 April", WithLine(1, "PAY.XRF,20260431,002,002"), 1,
       "the date 20260431 is not a day of the calendar"},
      {"eleven sources", WithLine(1, "PAY.XRF,20261222,011,002"), 1,
       "the summary line gives 11 sources; a report holds at most 10"},
      {"no header", Lines({"PAY.XRF,20261222,000,000"}), 2,
       "the report ends before its column header"},
      {"header without comma", WithLine(2, "PAYCALC,PRTLINE"), 2,
       "the column header does not begin with ','"},
      {"name too long", WithLine(2, ",PAYCALC,PRINTLINE"), 2,
       "the name of column 2, 'PRINTLINE', is longer than 8 characters"},
      {"empty name", WithLine(2, ",,PRTLINE"), 2, "column 1 has no name"},
      {"header count", WithLine(2, ",PAYCALC"), 2,
       "the column header names 1 column, the summary line gives 2"},
      {"row with a cell too many", WithLine(3, "PAYMAIN ,1,2,3"), 3,
       "matrix row 1 of 2 has 3 cells; the summary line gives 2 columns"},
      {"row with a cell too few", WithLine(4, "PAYSUB  ,"), 4,
       "matrix row 2 of 2 has 1 cell; the summary line gives 2 columns"},
      {"fewer rows than sources",
       Lines({"PAY.XRF,20261222,003,002", ",PAYCALC,PRTLINE", "PAYMAIN ,1,2", "PAYSUB  , ,*"}), 5,
       "the report ends before matrix row 3 of 3"},
      {"more rows than sources",
       Lines({"PAY.XRF,20261222,001,002", ",PAYCALC,PRTLINE", "PAYMAIN ,1,2", "PAYSUB  , ,*"}), 4,
       "TAG row 1 of 1 has 0 cells; the summary line gives 2 columns"},
      {"a zero", WithLine(3, "PAYMAIN ,0,2"), 3,
       "matrix row 1 of 2: cell 1 holds '0'; a cell is blank, 1 to 9 or *"},
      {"no comma", WithLine(3, "PAYMAIN ;1,2"), 3,
       "matrix row 1 of 2: cell 1 does not begin with ','"},
      {"TAG cell", WithLine(5, "PAYMAIN.PL1    ,00012,0003x"), 5,
       "TAG row 1 of 2: cell 2 holds '0003x'; a cell is five digits or blanks"},
      {"TAG cell blank", WithLine(5, "PAYMAIN.PL1    ,     ,00030"), 5,
       "TAG row 1 of 2: cell 1 is blank, but its matrix row counts calls"},
      {"TAG cell line", WithLine(6, "PAYSUB.PL1     ,00001,00008"), 6,
       "TAG row 2 of 2: cell 1 gives a line, but its matrix row counts no call"},
      {"TAG cell short", WithLine(6, "PAYSUB.PL1     ,     ,0008"), 6,
       "TAG row 2 of 2: cell 2 holds '0008'; a cell is five digits or blanks"},
      {"TAG row with a cell too few", WithLine(6, "PAYSUB.PL1     ,"), 6,
       "TAG row 2 of 2 has 1 cell; the summary line gives 2 columns"},
      {"TAG rows swapped", WithLine(5, "PAYSUB.PL1     ,     ,00008"), 5,
       "TAG row 1 of 2 is for 'PAYSUB.PL1', its matrix row for 'PAYMAIN'"},
      {"one TAG row", Lines({kPayroll[0], kPayroll[1], kPayroll[2], kPayroll[3], kPayrollTags[0]}),
       6, "the report ends before TAG row 2 of 2"},
      {"after the TAG rows", payroll + "\r\n", 7,
       "a line after the report's last row (the summary line gives 2 sources)"},
      {"too long", WithLine(2, ",PAYCALC,PRTLINE" + std::string(2300, ' ')), 2,
       "the line is longer than 2300 characters"},
      // The earliest line's fault, whatever a later line holds.
      {"a PL/I source", "PAYMAIN: PROC OPTIONS(MAIN);\n  CALL PAYCALC;\nEND PAYMAIN;", 1,
       "not a KARVO summary line (NAME.XRF,20yymmdd,SSS,CCC)"},
      {"a long name, then cut short",  // two characters more, its last CR LF less
       WithLine(2, ",PAYCALC,PRINTLINE").substr(0, payroll.size()), 2,
       "the name of column 2, 'PRINTLINE', is longer than 8 characters"},
      {"a zero, then a tab",
       Lines({kPayroll[0], kPayroll[1], "PAYMAIN ,0,2", kPayroll[3], "PAYMAIN.PL1\t,00012,00030",
              kPayrollTags[1]}),
       3, "matrix row 1 of 2: cell 1 holds '0'; a cell is blank, 1 to 9 or *"},
  };
  for (const Malformed& malformed : cases) {
    const ReadResult result = ReadReport(malformed.bytes);
    // ASSERT ends the whole test at a case that is wrongly accepted, because the checks below
    // dereference the problem.
    ASSERT_TRUE(result.problem) << malformed.what;
    EXPECT_EQ(result.problem->line, malformed.line) << malformed.what;
    EXPECT_EQ(result.problem->message, malformed.message) << malformed.what;
  }
}

}  // namespace
}  // namespace karvo::view
