// karvo-view --diff on two reports: what KARVO writes before and after a
// change to a source, reports written by hand, and the failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view_of_payroll.h"

namespace karvo::testing {
namespace {

// Expected after the message when the command line itself is wrong, and at the start of --help;
// failures on a file come without it.
const std::string kUsage =
    "usage: karvo-view [--format=html|dot|json|quickfix] [-o FILE] REPORT.XRF\n"
    "       karvo-view --diff [--format=json] [-o FILE] OLD.XRF NEW.XRF\n";

// The worked example's report, as KARVO writes it with /T.
const std::string kPayroll =
    "PAY.XRF,20261222,002,002\r\n"
    ",PAYCALC,PRTLINE\r\n"
    "PAYMAIN ,1,2\r\n"
    "PAYSUB  , ,*\r\n"
    "PAYMAIN.PL1    ,00012,00030\r\n"
    "PAYSUB.PL1     ,     ,00008\r\n";

// PAYMAIN one line further down, with a call of AUDIT added before its end.
std::string AuditedPaymain() {
  // The added first line moves every call down by one, which the comparison tells as 12 -> 13 and
  // 30 -> 31.
  std::string source = "* AUDITED\n" + ReadExample("PAYMAIN.PL1");
  // If the example no longer had this END line, find would give npos and insert would throw, so
  // the test cannot go on with an unchanged source.
  source.insert(source.find(" END PAYMAIN;"), "   CALL AUDIT(TOTAL);\n");
  return source;
}

TEST_F(ViewOfPayroll, DiffOfTwoRunsOfKarvoGivesWhatTheChangeDid) {
  WriteReport(true);
  // The second run writes PAY.XRF anew, so the first report has to be copied before it.
  directory.Write("OLD.XRF", directory.Read("PAY.XRF"));
  directory.Write("PAYMAIN.PL1", AuditedPaymain());
  WriteReport(true);

  const ProgramResult lines = View({"--diff", "OLD.XRF", "PAY.XRF"});
  // Only differences are told: PAYSUB.PL1 is the same in both reports and does not appear. PRTLINE
  // is still called twice from PAYMAIN.PL1, so only its first line is given.
  EXPECT_EQ(lines.output, OnConsole("+ name AUDIT\n"
                                    "+ PAYMAIN.PL1: calls AUDIT (1)\n"
                                    "~ PAYMAIN.PL1: calls PAYCALC first at line 12 -> 13\n"
                                    "~ PAYMAIN.PL1: calls PRTLINE first at line 30 -> 31\n"));
  EXPECT_EQ(errors, "");
  EXPECT_EQ(lines.exitStatus, 1);

  EXPECT_EQ(View({"--diff", "-o", "diff.json", "--format=json", "OLD.XRF", "PAY.XRF"}).exitStatus,
            1);
  EXPECT_EQ(directory.Read("diff.json"),
            "{\n"
            "  \"sources\": [],\n"
            "  \"names\": [\n"
            "    {\n"
            "      \"name\": \"AUDIT\",\n"
            "      \"change\": \"added\"\n"
            "    }\n"
            "  ],\n"
            "  \"calls\": [\n"
            "    {\n"
            "      \"source\": \"PAYMAIN.PL1\",\n"
            "      \"name\": \"AUDIT\",\n"
            "      \"change\": \"added\",\n"
            "      \"old\": null,\n"
            "      \"new\": {\n"
            "        \"count\": 1,\n"
            "        \"tenOrMore\": false,\n"
            "        \"firstLine\": 33\n"
            "      },\n"
            "      \"countChanged\": true,\n"
            "      \"firstLineMoved\": false\n"
            "    },\n"
            "    {\n"
            "      \"source\": \"PAYMAIN.PL1\",\n"
            "      \"name\": \"PAYCALC\",\n"
            "      \"change\": \"changed\",\n"
            "      \"old\": {\n"
            "        \"count\": 1,\n"
            "        \"tenOrMore\": false,\n"
            "        \"firstLine\": 12\n"
            "      },\n"
            "      \"new\": {\n"
            "        \"count\": 1,\n"
            "        \"tenOrMore\": false,\n"
            "        \"firstLine\": 13\n"
            "      },\n"
            "      \"countChanged\": false,\n"
            "      \"firstLineMoved\": true\n"
            "    },\n"
            "    {\n"
            "      \"source\": \"PAYMAIN.PL1\",\n"
            "      \"name\": \"PRTLINE\",\n"
            "      \"change\": \"changed\",\n"
            "      \"old\": {\n"
            "        \"count\": 2,\n"
            "        \"tenOrMore\": false,\n"
            "        \"firstLine\": 30\n"
            "      },\n"
            "      \"new\": {\n"
            "        \"count\": 2,\n"
            "        \"tenOrMore\": false,\n"
            "        \"firstLine\": 31\n"
            "      },\n"
            "      \"countChanged\": false,\n"
            "      \"firstLineMoved\": true\n"
            "    }\n"
            "  ]\n"
            "}\n");

  // A report is the same as itself, and as a copy of another day.
  const ProgramResult same = View({"--diff", "PAY.XRF", "PAY.XRF"});
  EXPECT_EQ(same.output, "");
  EXPECT_EQ(same.exitStatus, 0);
  const ProgramResult sameJson = View({"--diff", "--format=json", "OLD.XRF", "OLD.XRF"});
  // With no differences the three lists are still written, empty.
  EXPECT_EQ(sameJson.output,
            OnConsole("{\n  \"sources\": [],\n  \"names\": [],\n  \"calls\": []\n}\n"));
  EXPECT_EQ(sameJson.exitStatus, 0);
}

// Without TAG rows in the newer report the sources are matched by their
// stems and no first line is compared; its LF line ends read the same.
TEST_F(ViewOfPayroll, DiffOfHandWrittenReportsShowsCountsAsTheReportDoes) {
  // The summary lines differ in report name, date and number of sources, and none of that is told
  // as a difference; only the added source itself is.
  directory.Write("OLD.XRF", kPayroll);
  directory.Write("NEW.XRF",
                  "NEW.XRF,20270105,003,002\n"
                  ",PAYCALC,PRTLINE\n"
                  "PAYMAIN ,*,2\n"
                  "PAYSUB  , ,9\n"
                  "PAYZERO , ,\n");
  const ProgramResult result = View({"--diff", "OLD.XRF", "NEW.XRF"});
  // The * is shown as the report has it, not as a number. PAYMAIN's count of 2 for PRTLINE is the
  // same in both and is left out. PAYZERO calls nothing, so it appears as a source alone.
  EXPECT_EQ(result.output, OnConsole("+ source PAYZERO\n"
                                     "~ PAYMAIN: calls PAYCALC (1 -> *)\n"
                                     "~ PAYSUB: calls PRTLINE (* -> 9)\n"));
  EXPECT_EQ(result.exitStatus, 1);
  const ProgramResult backwards = View({"--diff", "NEW.XRF", "OLD.XRF"});
  // A source found in both reports is named as the newer one names it. Here that is the report
  // with TAG rows, hence PAYMAIN.PL1 where the comparison above says PAYMAIN; PAYZERO is only in
  // the older one, which knows just the stem.
  EXPECT_EQ(backwards.output, OnConsole("- source PAYZERO\n"
                                        "~ PAYMAIN.PL1: calls PAYCALC (* -> 1)\n"
                                        "~ PAYSUB.PL1: calls PRTLINE (9 -> *)\n"));
  EXPECT_EQ(backwards.exitStatus, 1);
}

TEST_F(ViewOfPayroll, DiffFailuresWriteNothingAndEndWithStatus2) {
  directory.Write("PAY.XRF", kPayroll);
  directory.Write("OLD.XRF", kPayroll);
  directory.Write("BROKEN.XRF", "PAY.XRF,20261222,001,002\r\n,PAYCALC\r\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  // In the first case both reports are bad, but only the older one is reported: reading stops at
  // the first failure. The third case has -o name the newer report, which must come out unchanged.
  const Case cases[] = {
      {{"--diff", "NOPE.XRF", "BROKEN.XRF"}, "karvo-view: NOPE.XRF: No such file or directory\n"},
      {{"--diff", "PAY.XRF", "BROKEN.XRF"},
       "karvo-view: BROKEN.XRF:2: the column header names 1 column, the summary line gives 2\n"},
      {{"--diff", "-o", "PAY.XRF", "OLD.XRF", "PAY.XRF"},
       "karvo-view: PAY.XRF: -o names the report itself\n"},
      {{"--diff", "-o", "missing/diff.txt", "OLD.XRF", "PAY.XRF"},
       "karvo-view: missing/diff.txt: No such file or directory\n"},
      {{"--diff", "PAY.XRF"},
       "karvo-view: --diff compares two reports, the older first\n" + kUsage},
      {{"--diff", "--format=quickfix", "OLD.XRF", "PAY.XRF"},
       "karvo-view: --diff writes lines, or JSON with --format=json\n" + kUsage},
      {{"--diff=yes", "OLD.XRF", "PAY.XRF"}, "karvo-view: --diff takes no argument\n" + kUsage},
  };
  for (const Case& failure : cases) {
    const ProgramResult result = View(failure.arguments);
    // The second argument labels a failed case, so every case needs at least two.
    EXPECT_EQ(errors, OnConsole(failure.errors)) << failure.arguments[1];
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
  EXPECT_EQ(directory.Read("PAY.XRF"), kPayroll);
  // Neither diff.txt nor the directory missing was made. The two .PL1 files are not written by
  // this test; they come with the fixture.
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"BROKEN.XRF", "OLD.XRF", "PAY.XRF",
                                                        "PAYMAIN.PL1", "PAYSUB.PL1"}));
  const ProgramResult help = View({"--help"});
  // Only the start is compared, so the help may go on after the usage lines.
  EXPECT_EQ(help.output.substr(0, OnConsole(kUsage).size()), OnConsole(kUsage));
}

}  // namespace
}  // namespace karvo::testing
