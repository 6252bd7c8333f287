// The analysis of sources as the console shows it, byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "sample_sources.h"

namespace karvo::testing {
namespace {

TEST(Analysis, ShowsEveryDeclarationAndCallOfTheSource) {
  ScopedTempDir directory;
  directory.Write("LEDGER.PL1", kLedgerSource);
  // An exact name in place of a wildcard pattern names the report after the source: LEDGER.PL1
  // leads to LEDGER.XRF.
  const ProgramResult result = RunKarvo(directory.Path(), {"LEDGER.PL1"});
  EXPECT_EQ(result.output,
            OnConsole(std::string(kBanner) + ">> LEDGER.PL1                        is processing." +
                      kLedgerAnalysis +
                      " << complete.\n"
                      ">>>>> Output File Name :LEDGER.XRF                      \n"));
  EXPECT_EQ(result.exitStatus, 0);
}

// A1 has 201 calls, too many for one source. All 201 are still shown as found and the overflow is
// reported once, after them; A2 is then analysed as usual and the report name is still shown.
TEST(Analysis, TooManyCallsInOneSourceAreReportedAndTheRunGoesOn) {
  ScopedTempDir directory;
  std::string calls;
  // Each call has a name of its own, SUB0 to SUB200, so the overflow does not hinge on repeated
  // names.
  for (int i = 0; i < 201; ++i) calls += " CALL SUB" + std::to_string(i) + ";\n";
  directory.Write("A1.PL1", calls);
  directory.Write("A2.PL1", " CALL X;\n");
  const ProgramResult result = RunKarvo(directory.Path(), {"A*.PL1"});
  std::string foundCalls;
  for (int i = 0; i < 201; ++i) foundCalls += "--FOUND CALL\n";
  EXPECT_EQ(result.output,
            OnConsole(std::string(kBanner) + ">> A1.PL1                            is processing." +
                      foundCalls +
                      ">>>>> Internal Table Overflow\n"
                      " ANALIZE STEP.2\n"
                      " << complete.\n"
                      ">> A2.PL1                            is processing.--FOUND CALL\n"
                      " ANALIZE STEP.2\n"
                      " << complete.\n"
                      ">>>>> Output File Name :A.XRF                           \n"));
  // The run reaches its end, but the status still tells of the overflow.
  EXPECT_EQ(result.exitStatus, 2);
}

}  // namespace
}  // namespace karvo::testing
