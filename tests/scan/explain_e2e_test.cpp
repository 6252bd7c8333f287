// karvo-scan --explain as built: karvo writes its report of the sources of
// tests/scan/explain/ in a temporary directory, and karvo-scan tells, note by
// note, where that report misreads them; whole outputs, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "scan_program.h"

namespace karvo::testing {
namespace {

// The fixture in explain/, with karvo's report of a group of its sources.
class Explain : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path fixture(KARVO_SCAN_FIXTURES "/explain");
    for (const auto& entry : std::filesystem::directory_iterator(fixture)) {
      directory.Write("explain/" + entry.path().filename().string(), ReadWholeFile(entry.path()));
    }
  }

  void WriteReport(const std::string& group) {
    ASSERT_EQ(RunKarvo(directory.Path(), {group, "/T"}).exitStatus, 0);
  }

  ProgramResult Scan(const std::vector<std::string>& arguments) {
    return RunScan(directory.Path(), arguments, &errors);
  }

  ScopedTempDir directory;
  std::string errors;
};

// Each kind of difference, with the reason the scanner saw at its place.
TEST_F(Explain, TellsEveryDifferenceOfTheReportWithItsReason) {
  WriteReport("explain/EX*.PL1");
  const char* const notes[] = {
      // A call in a member that karvo does not read.
      "explain/EXINC.INC:1:10: note: the report does not count this call of INCSUB: it stands in "
      "a member that explain/EXMAIN.PL1 includes, and karvo reads no included member",
      // TAG lines are 80-column records: line 2 is two of them.
      "explain/EXLONG.PL1:3:10: note: the TAG row gives line 00004 for column EXSUB, which is the "
      "editor's line 3: karvo counts 80-column records, not lines",
      "explain/EXLONG.PL1:4:6: note: the report does not count this call of COLSUB: CALL stands "
      "in column 1, which karvo does not read",
      "explain/EXLONG.PL1:5:80: note: the report does not count this call of FARSUB: it stands "
      "past column 72, where karvo stops reading a line",
      "explain/EXLONG.PL1:6:10: note: the TAG row gives line 00008 for column COL1, which is the "
      "editor's line 6: karvo counts 80-column records, not lines",
      "explain/EXLONG.PL1:7:1: note: column COL1 is the internal procedure COL1 (label in column "
      "1), not an external call",
      // Calls that do not lead their line.
      "explain/EXMAIN.PL1:4:24: note: the report does not count this call of EXSUB: it follows "
      "THEN",
      "explain/EXMAIN.PL1:5:15: note: the report does not count this call of EXSUB: it follows "
      "ELSE",
      "explain/EXMAIN.PL1:6:10: note: the report does not count this call of EXSUB: CALL is not "
      "written in upper case",
      "explain/EXMAIN.PL1:7:14: note: the report does not count this call of EXSUB: a label "
      "stands before it",
      "explain/EXMAIN.PL1:9:7: note: the report does not count this call of EXSUB: its name "
      "stands on a later line than CALL",
      "explain/EXMAIN.PL1:10:28: note: the report does not count this call of EXSUB: it follows "
      "an ON condition",
      "explain/EXMAIN.PL1:11:11: note: the report does not count this call of EXFETCH: karvo "
      "counts CALL statements only, not FETCH",
      "explain/EXMAIN.PL1:14:10: note: column PROCESS_ merges PROCESS_ALL and "
      "PROCESS_TRANSACTIONS: the report keeps 8 characters of a name",
      // CALLs that karvo counts and that are no code.
      "explain/EXMAIN.PL1:18:5: note: the report counts this CALL of OLDSUB, which lies inside a "
      "comment",
      "explain/EXMAIN.PL1:21:5: note: the report counts this CALL of STRSUB, which lies inside a "
      "string",
      // Columns that are the source's own procedures.
      "explain/EXMAIN.PL1:23:2: note: column PRINT_HE is the internal procedure PRINT_HEADER "
      "(written 'PROCEDURE'), not an external call",
      "explain/EXMAIN.PL1:26:2: note: column CHECK is the internal procedure CHECK (no blank "
      "after the colon), not an external call",
      "explain/EXMAIN.PL1:28:2: note: column LOWER is the internal procedure LOWER (in lower "
      "case), not an external call",
  };
  std::string expected;
  for (const char* note : notes) expected += std::string(note) + "\n";
  const ProgramResult result = Scan({"--explain=explain/EX.XRF", "explain"});
  EXPECT_EQ(result.output, OnConsole(expected));
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// A report that agrees with the graph has nothing to say; a file of the
// scan that the report has no row for is told, and so is a row that its
// source, changed since, no longer gives.
TEST_F(Explain, TellsFilesWithoutARowAndRowsOfChangedSources) {
  WriteReport("explain/EXSUB.PL1");
  EXPECT_EQ(Scan({"--explain", "explain/EXSUB.XRF", "explain/EXSUB.PL1"}).output, "");
  const ProgramResult others = Scan({"--explain=explain/EXSUB.XRF", "explain"});
  EXPECT_EQ(others.output,
            OnConsole("explain/EXLONG.PL1:1:1: note: the report has no row for this file, and "
                      "counts none of its calls\n"
                      "explain/EXMAIN.PL1:1:1: note: the report has no row for this file, and "
                      "counts none of its calls\n"));
  EXPECT_EQ(others.exitStatus, 0);
  directory.Write("explain/EXSUB.PL1",
                  " EXSUB: PROC;\n    CALL PRTLINE;\n    CALL PRTLINE;\n END;\n");
  const ProgramResult changed = Scan({"--explain=explain/EXSUB.XRF", "explain/EXSUB.PL1"});
  EXPECT_EQ(changed.output,
            OnConsole("explain/EXSUB.XRF:3:1: note: row EXSUB is not what explain/EXSUB.PL1 "
                      "gives karvo now: the source changed after the report was written, and "
                      "the notes on it may not hold\n"));
  EXPECT_EQ(changed.exitStatus, 0);
}

// A report or a source that cannot be had ends the run with 2, each with
// its line on standard error; what can be explained still is.
TEST_F(Explain, FailsWithTwoForAReportOrSourceThatCannotBeRead) {
  WriteReport("explain/EX*.PL1");
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  const std::vector<Case> cases = {
      {{"--explain=none.XRF", "explain"}, "karvo-scan: none.XRF: No such file or directory\n"},
      {{"--explain=explain/EXSUB.PL1", "explain"},
       "karvo-scan: explain/EXSUB.PL1:1: not a KARVO summary line (NAME.XRF,20yymmdd,SSS,CCC)\n"},
      {{"--explain=explain/EX.XRF", "explain/EXSUB.PL1"},
       "karvo-scan: explain/EX.XRF: the report's source EXLONG is none of the files scanned\n"
       "karvo-scan: explain/EX.XRF: the report's source EXMAIN is none of the files scanned\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = Scan(c.arguments);
    EXPECT_EQ(errors, OnConsole(c.errors)) << c.arguments[0];
    EXPECT_EQ(result.exitStatus, 2) << c.arguments[0];
  }
  for (const char* wrong : {"--format=json", "--fail-on=note", "--diff", "--callers=X"}) {
    EXPECT_EQ(Scan({"--explain=explain/EX.XRF", wrong, "explain"}).exitStatus, 2) << wrong;
    EXPECT_EQ(Scan({"--explain=explain/EX.XRF", wrong, "explain"}).output, "") << wrong;
  }
}

}  // namespace
}  // namespace karvo::testing
