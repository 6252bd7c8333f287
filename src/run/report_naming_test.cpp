/*
 * Checks how report names are derived from target groups, with a fixed date in place of today's,
 * and checks separately when the date is used at all. The cases cover drives, both kinds of slash,
 * dots inside the directory part and names at the edge of the 32 characters.
 */
#include "run/report_naming.h"

#include <gtest/gtest.h>

#include <string>

namespace karvo {
namespace {

TEST(DeriveReportName, KeepsTheDirectoryAndNamesByStemOrDate) {
  // With 24 characters of directory, PROG.XRF fills the 32 exactly and PROGR.XRF is one too long.
  const std::string dir24 = "ABCDEFGHIJKLMNOPQRSTUVW/";
  // With 28 characters only 4 are left, so the stem or the first digits of the date remain and the
  // extension is lost.
  const std::string dir28 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0/";
  struct Case {
    std::string group;
    std::string name;
    bool cut;
  };
  const Case cases[] = {
      {"C:\\SRC\\AA*.*", "C:\\SRC\\AA.XRF", false},
      {"C:\\SRC\\*.*", "C:\\SRC\\261222.XRF", false},
      {"*.PL1", "261222.XRF", false},
      {"PROG.PL1", "PROG.XRF", false},
      {"A:PROG?.PL1", "A:PROG?.XRF", false},
      {"A:*.PL1", "A:261222.XRF", false},
      {"X.Y:AB*.PL1", "X.Y:AB.XRF", false},
      {"X.Y:*.PL1", "X.Y:261222.XRF", false},
      {"C:\\SRC\\", "C:\\SRC\\.XRF", false},
      {"*X.PL1", "261222.XRF", false},
      {"PROG?.PL1", "PROG?.XRF", false},
      {"SRC/AA*.*", "SRC/AA.XRF", false},
      {"src/*.PL1", "src/261222.XRF", false},
      {"src/A.B/X*.PL1", "src/A.B/X.XRF", false},
      {dir24 + "PROG.PL1", dir24 + "PROG.XRF", false},
      {dir24 + "PROGR.PL1", dir24 + "PROGR.XR", true},
      {dir28 + "PROG.PL1", dir28 + "PROG", true},
      {dir28 + "*.PL1", dir28 + "2612", true},
  };
  for (const Case& c : cases) {
    const ReportName report = DeriveReportName(Text<50>(c.group), Text<6>("261222"));
    EXPECT_EQ(report.reportFileName.View(), Text<32>(c.name).View()) << "case: " << c.group;
    EXPECT_EQ(report.cut, c.cut) << "case: " << c.group;
  }
}

TEST(NamesReportByDate, OnlyWhenTheNamePartStartsWithAStar) {
  struct Case {
    const char* group;
    bool byDate;
  };
  // A group that ends in a separator has an empty name part and is not named by the date.
  const Case cases[] = {
      {"*.PL1", true}, {"C:\\SRC\\*.*", true}, {"A*.PL1", false},
      {"src/*", true}, {"C:\\SRC\\", false},   {"A:*.PL1", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesReportByDate(Text<50>(c.group)), c.byDate) << "case: " << c.group;
  }
}

}  // namespace
}  // namespace karvo
