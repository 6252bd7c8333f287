// Runs of the program started together over the same group: each behaves as
// a run alone, and the report they all write stays one whole report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace karvo::testing {
namespace {

// 90000 plain lines of 39 bytes, 3.5 MB, so that the runs overlap.
std::string PlainLines() {
  std::string lines;
  // These lines hold neither PROC nor CALL, so they move the line numbers on but add nothing to
  // the console text or the counts.
  for (int line = 0; line < 90000; ++line) lines += " NET = GROSS - TAX(I) - DEDUCTIONS(I);\n";
  return lines;
}

TEST(ConcurrentRuns, FourRunsOverOneGroupEachGiveTheReportOfARunAlone) {
  ScopedTempDir directory;
  const std::string plain = PlainLines();
  directory.Write("PAYMAIN.PL1", " PAYMAIN: PROC OPTIONS(MAIN);\n CALL PAYCALC(A);\n" + plain +
                                     " CALL PRTLINE;\n CALL PRTLINE;\n END PAYMAIN;\n");
  directory.Write("PAYSUB.PL1", " PAYSUB: PROC;\n" + plain + " CALL PRTLINE;\n END PAYSUB;\n");

  std::string date;
  // This call fills in date, which the expected report below needs for its summary line.
  const std::vector<ProgramResult> results =
      RunKarvoTogetherOnOneDay(directory.Path(), {"PAY*.PL1", "/T"}, 4, &date);

  for (const ProgramResult& result : results) {
    EXPECT_EQ(result.output,
              OnConsole(std::string(kBanner) +
                        ">> PAYMAIN.PL1                       is processing.--FOUND PROC\n"
                        "--FOUND CALL\n"
                        "--FOUND CALL\n"
                        "--FOUND CALL\n"
                        " ANALIZE STEP.2\n"
                        " << complete.\n"
                        ">> PAYSUB.PL1                        is processing.--FOUND PROC\n"
                        "--FOUND CALL\n"
                        " ANALIZE STEP.2\n"
                        " << complete.\n"
                        ">>>>> Output File Name :PAY.XRF                         \n"));
    EXPECT_EQ(result.exitStatus, 0);
  }
  // PAYMAIN calls PAYCALC once and PRTLINE twice, hence 1,2; its later row gives the first line of
  // each, 2 and 90003. PAYSUB does not call PAYCALC, so that column is blank.
  EXPECT_EQ(directory.Read("PAY.XRF"), "PAY.XRF,20" + date +
                                           ",002,002\r\n"
                                           ",PAYCALC,PRTLINE\r\n"
                                           "PAYMAIN ,1,2\r\n"
                                           "PAYSUB  , ,1\r\n"
                                           "PAYMAIN.PL1    ,00002,90003\r\n"
                                           "PAYSUB.PL1     ,     ,90002\r\n");
  // Beside the sources only the report may remain, so a leftover working file of any run fails
  // here.
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"PAY.XRF", "PAYMAIN.PL1", "PAYSUB.PL1"}));
}

}  // namespace
}  // namespace karvo::testing
