#include "view/report_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "view/test_support.h"

namespace karvo::view {
namespace {

std::string Lines(const Report& older, const Report& newer) {
  std::ostringstream out;
  WriteDiffLines(DiffReports(older, newer), out);
  return out.str();
}

nlohmann::json Json(const Report& older, const Report& newer) {
  std::ostringstream out;
  WriteDiffJson(DiffReports(older, newer), out);
  return nlohmann::json::parse(out.str());
}

// A column added to the report at its place, its cells blank.
void AddColumn(Report& report, std::size_t at, const std::string& name) {
  report.columns.insert(report.columns.begin() + static_cast<std::ptrdiff_t>(at), {name});
  // Cells are found by the column's index, so each source needs a blank at the same place or its
  // later counts would shift to the wrong names.
  for (Source& source : report.sources) {
    source.cells.insert(source.cells.begin() + static_cast<std::ptrdiff_t>(at), Cell{});
  }
}

TEST(ReportDiff, TheSameReportHasNoDifferences) {
  const ReportDiff diff = DiffReports(PayrollReport(), PayrollReport());
  EXPECT_TRUE(diff.Empty());
  EXPECT_EQ(Lines(PayrollReport(), PayrollReport()), "");
  EXPECT_EQ(Json(PayrollReport(), PayrollReport()),
            nlohmann::json::parse(R"({"sources": [], "names": [], "calls": []})"));
  // Names and dates are not what a diff compares.
  Report renamed = PayrollReport();
  // Only the report's own name and date differ here.
  renamed.name = "PAY2.XRF";
  renamed.date = {2027, 1, 5};
  EXPECT_TRUE(DiffReports(PayrollReport(), renamed).Empty());
}

// Each case changes the worked example's newer report in one way.
TEST(ReportDiff, WritesOneLinePerCellThatDiffers) {
  struct Case {
    const char* what;
    std::function<void(Report&)> change;
    const char* lines;
  };
  const Case cases[] = {
      {"count", [](Report& r) { r.sources[0].cells[1].count = 3; },
       "~ PAYMAIN.PL1: calls PRTLINE (2 -> 3)\n"},
      {"count to ten or more", [](Report& r) { r.sources[0].cells[1].count = kTenOrMore; },
       "~ PAYMAIN.PL1: calls PRTLINE (2 -> *)\n"},
      {"first line", [](Report& r) { r.sources[0].cells[0].firstLine = 14; },
       "~ PAYMAIN.PL1: calls PAYCALC first at line 12 -> 14\n"},
      {"count and first line",
       [](Report& r) {
         r.sources[1].cells[1] = {4, 9};
       },
       "~ PAYSUB.PL1: calls PRTLINE (* -> 4) first at line 8 -> 9\n"},
      {"call added",
       [](Report& r) {
         r.sources[1].cells[0] = {kTenOrMore, 3};
       },
       "+ PAYSUB.PL1: calls PAYCALC (*)\n"},
      {"call removed", [](Report& r) { r.sources[0].cells[1] = {}; },
       "- PAYMAIN.PL1: calls PRTLINE (2)\n"},
      {"several, by source and name",
       [](Report& r) {
         // The edits run from the last cell to the first, yet the lines come out sorted by source
         // and name.
         r.sources[1].cells[1] = {};
         r.sources[0].cells[1].count = 1;
         r.sources[0].cells[0].count = 2;
       },
       "~ PAYMAIN.PL1: calls PAYCALC (1 -> 2)\n"
       "~ PAYMAIN.PL1: calls PRTLINE (2 -> 1)\n"
       "- PAYSUB.PL1: calls PRTLINE (*)\n"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the changes from adding up.
    Report newer = PayrollReport();
    c.change(newer);
    EXPECT_EQ(Lines(PayrollReport(), newer), c.lines) << c.what;
    EXPECT_FALSE(DiffReports(PayrollReport(), newer).Empty()) << c.what;
  }
}

TEST(ReportDiff, SourcesAndNamesAddedAndRemovedComeFirst) {
  Report newer = PayrollReport();
  newer.sources.erase(newer.sources.begin() + 1);  // PAYSUB
  // The new sources get two blank cells because the report still has two columns at this point;
  // AddColumn then widens every source alike.
  newer.sources.insert(newer.sources.begin(),
                       {"PAYAUDIT", "PAYAUDIT.PL1", Shown::kWhole, {{0, {}}, {0, {}}}});
  // PAYZERO calls nothing, so it shows up as a source line without any cell line.
  newer.sources.push_back({"PAYZERO", "PAYZERO.PL1", Shown::kWhole, {{0, {}}, {0, {}}}});
  AddColumn(newer, 0, "AUDIT");
  // The sources are now PAYAUDIT, PAYMAIN and PAYZERO, and column 0 is AUDIT.
  newer.sources[0].cells[0] = {1, 5};
  newer.sources[1].cells[0] = {2, 40};
  newer.columns.erase(newer.columns.begin() + 1);  // PAYCALC, called by PAYMAIN only
  // Drops the cells of the erased column so that they stay in step with the names. PAYMAIN's calls
  // of PRTLINE are left as they were and appear in no line, although its row has moved.
  for (Source& source : newer.sources) source.cells.erase(source.cells.begin() + 1);
  EXPECT_EQ(Lines(PayrollReport(), newer),
            "+ source PAYAUDIT.PL1\n"
            "- source PAYSUB.PL1\n"
            "+ source PAYZERO.PL1\n"
            "+ name AUDIT\n"
            "- name PAYCALC\n"
            "+ PAYAUDIT.PL1: calls AUDIT (1)\n"
            "+ PAYMAIN.PL1: calls AUDIT (2)\n"
            "- PAYMAIN.PL1: calls PAYCALC (1)\n"
            "- PAYSUB.PL1: calls PRTLINE (*)\n");
  // Backwards, each + is a - and the labels are the older report's.
  EXPECT_EQ(Lines(newer, PayrollReport()),
            "- source PAYAUDIT.PL1\n"
            "+ source PAYSUB.PL1\n"
            "- source PAYZERO.PL1\n"
            "- name AUDIT\n"
            "+ name PAYCALC\n"
            "- PAYAUDIT.PL1: calls AUDIT (1)\n"
            "- PAYMAIN.PL1: calls AUDIT (2)\n"
            "+ PAYMAIN.PL1: calls PAYCALC (1)\n"
            "+ PAYSUB.PL1: calls PRTLINE (*)\n");
}

// Without TAG rows on one side, sources are matched by stem and first lines
// are not known to both, so not compared; the newer report names them.
TEST(ReportDiff, WithTagRowsOnOneSideMatchesStemsAndComparesCountsOnly) {
  Report moved = PayrollReport();
  moved.sources[0].cells[0].firstLine = 99;
  EXPECT_EQ(Lines(PayrollReport(false), moved), "");
  EXPECT_EQ(Lines(moved, PayrollReport(false)), "");
  moved.sources[0].cells[1].count = 3;
  EXPECT_EQ(Lines(PayrollReport(false), moved), "~ PAYMAIN.PL1: calls PRTLINE (2 -> 3)\n");
  // Swapping the reports turns the counts round and also the label, now the stem, because the
  // newer report has no file name to give.
  EXPECT_EQ(Lines(moved, PayrollReport(false)), "~ PAYMAIN: calls PRTLINE (3 -> 2)\n");
}

// Two files can share a stem (PAYROLL1.PL1 and PAYROLL1.BAK): with TAG rows
// on both sides their file names tell them apart, else their order does.
TEST(ReportDiff, SourcesOfOneStemAreMatchedByFileNameOrInTurn) {
  // Builds the same two sources with chosen counts for the first column. Without TAG rows the file
  // names and lines are cleared too, so that nothing but order tells the two apart.
  const auto twoOfAStem = [](bool tagRows, int bakCount, int pl1Count) {
    Report report = PayrollReport(tagRows);
    report.sources = {{"PAYROLL1", "PAYROLL1.BAK", Shown::kWhole, {{bakCount, 3}, {0, {}}}},
                      {"PAYROLL1", "PAYROLL1.PL1", Shown::kWhole, {{pl1Count, 4}, {0, {}}}}};
    if (!tagRows) {
      for (Source& source : report.sources) {
        source.fileName.clear();
        source.cells[0].firstLine.reset();
      }
    }
    return report;
  };
  Report older = twoOfAStem(true, 1, 2);
  Report newer = twoOfAStem(true, 1, 5);
  // Matched in turn, the swapped rows would pair 1 with 5 and 2 with 1; by file name only the PL1
  // file differs.
  std::swap(newer.sources[0], newer.sources[1]);
  EXPECT_EQ(Lines(older, newer), "~ PAYROLL1.PL1: calls PAYCALC (2 -> 5)\n");
  // The first pair, 1 and 1, is equal; the second, 2 and 5, gives the line.
  EXPECT_EQ(Lines(twoOfAStem(false, 1, 2), twoOfAStem(false, 1, 5)),
            "~ PAYROLL1: calls PAYCALC (2 -> 5)\n");
  Report one = twoOfAStem(false, 1, 2);
  // The remaining source takes the first place, so the older report's second one has no partner
  // and is removed with its call.
  one.sources.pop_back();
  EXPECT_EQ(Lines(twoOfAStem(false, 1, 2), one),
            "- source PAYROLL1\n"
            "- PAYROLL1: calls PAYCALC (2)\n");
}

// A column the cut header does not name whole is known by what it shows.
TEST(ReportDiff, ColumnsPastTheHeadersCutAreMatchedByTheirLabels) {
  Report older = CutReport();
  Report newer = CutReport();
  newer.sources[0].cells[2].count = 2;
  // Both reports lack the third name, so its place serves as the label and matches.
  EXPECT_EQ(Lines(older, newer), "~ X'<Y.PL1: calls (column 3) (1 -> 2)\n");
  newer = CutReport();
  // The start PRT is not compared with the full name: the labels differ, so one column is reported
  // as removed and another as added, each with its call.
  newer.columns[1] = {"PRTLINE", Shown::kWhole};
  EXPECT_EQ(Lines(older, newer),
            "- name PRT...\n"
            "+ name PRTLINE\n"
            "- X'<Y.PL1: calls PRT... (1)\n"
            "+ X'<Y.PL1: calls PRTLINE (1)\n");
}

TEST(ReportDiff, JsonGivesEachDifferenceWithBothCells) {
  Report newer = PayrollReport();
  newer.sources[0].cells[1] = {kTenOrMore, 28};
  newer.sources[1].cells[1] = {};
  // The byte C3 sorts after the S of PAYSUB, so this source comes last. The bytes are sorted as
  // they are and replaced by U+FFFD only on output.
  newer.sources.push_back({"PAY\xC3", "PAY\xC3.PL1", Shown::kWhole, {{1, {}}, {0, {}}}});
  EXPECT_EQ(Json(PayrollReport(), newer), nlohmann::json::parse(R"({
    "sources": [{"source": "PAY\uFFFD.PL1", "change": "added"}],
    "names": [],
    "calls": [
      {"source": "PAYMAIN.PL1", "name": "PRTLINE", "change": "changed",
       "old": {"count": 2, "tenOrMore": false, "firstLine": 30},
       "new": {"count": 10, "tenOrMore": true, "firstLine": 28},
       "countChanged": true, "firstLineMoved": true},
      {"source": "PAYSUB.PL1", "name": "PRTLINE", "change": "removed",
       "old": {"count": 10, "tenOrMore": true, "firstLine": 8}, "new": null,
       "countChanged": true, "firstLineMoved": false},
      {"source": "PAY\uFFFD.PL1", "name": "PAYCALC", "change": "added",
       "old": null, "new": {"count": 1, "tenOrMore": false, "firstLine": null},
       "countChanged": true, "firstLineMoved": false}]})"));
}

}  // namespace
}  // namespace karvo::view
