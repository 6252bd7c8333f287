// karvo-view on the reports the built KARVO writes, in every format, and its
// output files and failures. On Windows, what it writes to standard output and
// standard error has the console's line ends, CR LF (OnConsole).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "view_of_payroll.h"

namespace karvo::testing {
namespace {

// Runs the built karvo-view in a directory of example sources and checks what it prints, its exit
// status and the files it leaves. Tests that need a report call WriteReport first, which has KARVO
// write PAY.XRF there and sets date. View clears errors and fills it again, so a check on errors
// speaks of the latest run and has to stand before the next one. Messages expected on the streams
// pass through OnConsole, while output files are compared as the bytes they hold.
const std::string kUsage =
    "usage: karvo-view [--format=html|dot|json|quickfix] [-o FILE] REPORT.XRF\n"
    "       karvo-view --diff [--format=json] [-o FILE] OLD.XRF NEW.XRF\n";

TEST_F(ViewOfPayroll, JsonGivesTheCountsAndFirstLines) {
  WriteReport(true);
  const ProgramResult result = View({"--format=json", "PAY.XRF"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(errors, "");
  // The parser takes CR LF as white space, so the output needs no OnConsole here.
  const nlohmann::json json = nlohmann::json::parse(result.output);
  EXPECT_EQ(json["report"], "PAY.XRF");
  // WriteReport has set date to six digits, year first: "261222" would be expected as
  // "2026-12-22".
  EXPECT_EQ(json["date"],
            "20" + date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4));
  EXPECT_EQ(json["columns"], nlohmann::json::parse(R"([{"name": "PAYCALC", "complete": true},
                                                       {"name": "PRTLINE", "complete": true}])"));
  // Columns count from 1, and a name that a file does not call has no entry: PAYSUB has column 2
  // alone. A count of 10 with tenOrMore is a lower bound, not an exact number.
  EXPECT_EQ(json["sources"], nlohmann::json::parse(R"([
    {"stem": "PAYMAIN", "file": "PAYMAIN.PL1", "fileComplete": true, "calls": [
      {"column": 1, "name": "PAYCALC", "count": 1, "tenOrMore": false, "firstLine": 12},
      {"column": 2, "name": "PRTLINE", "count": 2, "tenOrMore": false, "firstLine": 30}]},
    {"stem": "PAYSUB", "file": "PAYSUB.PL1", "fileComplete": true, "calls": [
      {"column": 2, "name": "PRTLINE", "count": 10, "tenOrMore": true, "firstLine": 8}]}])"));
}

TEST_F(ViewOfPayroll, QuickfixListsTheFirstCallsAndNeedsTagRows) {
  WriteReport(true);
  const ProgramResult jumps = View({"--format", "quickfix", "PAY.XRF"});
  EXPECT_EQ(jumps.output, OnConsole("PAYMAIN.PL1:12: calls PAYCALC (1 time)\n"
                                    "PAYMAIN.PL1:30: calls PRTLINE (2 times)\n"
                                    "PAYSUB.PL1:8: calls PRTLINE (10 or more times)\n"));
  EXPECT_EQ(jumps.exitStatus, 0);

  // The same PAY.XRF written again without /T: it still has the counts but not the first lines,
  // which quickfix cannot do without.
  WriteReport(false);
  const ProgramResult refused = View({"--format=quickfix", "PAY.XRF"});
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(errors, OnConsole("karvo-view: PAY.XRF: the report has no TAG rows, so no lines to "
                              "jump to (run karvo with /T)\n"));
  EXPECT_EQ(refused.exitStatus, 2);
}

TEST_F(ViewOfPayroll, OutputFileIsReplacedOnlyByACompleteRendering) {
  WriteReport(true);
  const std::string page = View({"PAY.XRF"}).output;
  ASSERT_EQ(View({"--output=page.html", "PAY.XRF"}).exitStatus, 0);
  // The file has the rendering's own line ends, LF, on every system.
  EXPECT_EQ(OnConsole(directory.Read("page.html")), page);
  EXPECT_EQ(directory.Read("page.html").find('\r'), std::string::npos);

  directory.Write("BROKEN.XRF", "PAY.XRF,20261222,001,002\r\n,PAYCALC\r\n");
  directory.Write("old.json", "old");
  const ProgramResult failed = View({"--format=json", "-o", "old.json", "BROKEN.XRF"});
  EXPECT_EQ(failed.exitStatus, 2);
  EXPECT_EQ(errors, OnConsole("karvo-view: BROKEN.XRF:2: the column header names 1 column, the "
                              "summary line gives 2\n"));
  EXPECT_EQ(directory.Read("old.json"), "old");
  // The failed run must not create new.json either; the directory listing at the end of the test
  // shows that.
  EXPECT_EQ(View({"-o", "new.json", "--format=json", "BROKEN.XRF"}).exitStatus, 2);
  EXPECT_EQ(View({"-o", "missing/page.html", "PAY.XRF"}).exitStatus, 2);
  EXPECT_EQ(errors, OnConsole("karvo-view: missing/page.html: No such file or directory\n"));
  // Writing here would replace the input with its own rendering, so the run is refused and PAY.XRF
  // stays.
  EXPECT_EQ(View({"-o", "PAY.XRF", "PAY.XRF"}).exitStatus, 2);
  EXPECT_EQ(errors, OnConsole("karvo-view: PAY.XRF: -o names the report itself\n"));
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"BROKEN.XRF", "PAY.XRF", "PAYMAIN.PL1",
                                                        "PAYSUB.PL1", "old.json", "page.html"}));
}

TEST_F(ViewOfPayroll, UsageErrorsAndMissingFilesEndWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  // No report is written in this test, so the cases naming PAY.XRF also show that arguments are
  // checked before a file is opened: otherwise the message would be that of NOPE.XRF. The usage
  // text follows mistakes in the arguments, not files that cannot be read.
  const Case cases[] = {
      {{}, "karvo-view: no report named\n" + kUsage},
      {{"A.XRF", "B.XRF"}, "karvo-view: one report at a time\n" + kUsage},
      {{"--format=pdf", "PAY.XRF"}, "karvo-view: unknown format 'pdf'\n" + kUsage},
      {{"--colour", "PAY.XRF"}, "karvo-view: unknown option --colour\n" + kUsage},
      {{"-x", "PAY.XRF"}, "karvo-view: unknown option -x\n" + kUsage},
      {{"PAY.XRF", "-o"}, "karvo-view: -o needs an argument\n" + kUsage},
      {{"NOPE.XRF"}, "karvo-view: NOPE.XRF: No such file or directory\n"},
      {{"."}, "karvo-view: .: Is a directory\n"},
  };
  for (const Case& usage : cases) {
    const ProgramResult result = View(usage.arguments);
    EXPECT_EQ(errors, OnConsole(usage.errors));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
  EXPECT_EQ(View({"--version"}).output, OnConsole("karvo-view 1.00\n"));
  const ProgramResult help = View({"--help"});
  // Only the start is compared, as more help may follow the usage text. The length is taken after
  // OnConsole because its line ends can be longer.
  EXPECT_EQ(help.output.substr(0, OnConsole(kUsage).size()), OnConsole(kUsage));
  EXPECT_EQ(help.exitStatus, 0);
}

}  // namespace
}  // namespace karvo::testing
