// The report file as the program writes it, compared byte for byte with the
// console output of the same run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "sample_sources.h"

namespace karvo::testing {
namespace {

// Binary mode keeps the example's CR LF bytes as they are. A file that cannot be opened gives an
// empty string and no error here, so it shows only when a test compares its results.
std::string ReadExample(const std::string& name) {
  std::ifstream file(std::string(KARVO_EXAMPLES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Source names are filled with blanks to 33 characters and the report name to 32, so the runs of
// blanks count in the comparison. PAYMAIN.PL1 shows 3 calls and PAYSUB.PL1 shows 12.
const std::string kPayrollConsole =
    ">> PAYMAIN.PL1                       is processing.--FOUND PROC\n"
    "--FOUND CALL\n"
    "--FOUND CALL\n"
    "--FOUND CALL\n"
    " ANALIZE STEP.2\n"
    " << complete.\n"
    ">> PAYSUB.PL1                        is processing.--FOUND PROC\n"
    "--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n"
    "--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n--FOUND CALL\n"
    " ANALIZE STEP.2\n"
    " << complete.\n"
    ">>>>> Output File Name :PAY.XRF                         \n";

// GoogleTest makes a new fixture object for each test, so each starts with its own directory
// holding just the two sources, and no report carries over.
class PayrollReport : public ::testing::Test {
 protected:
  void SetUp() override {
    directory.Write("PAYMAIN.PL1", ReadExample("PAYMAIN.PL1"));
    directory.Write("PAYSUB.PL1", ReadExample("PAYSUB.PL1"));
  }
  ScopedTempDir directory;
};

TEST_F(PayrollReport, WithTagJumpRows) {
  std::string date;
  const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"PAY*.PL1", "/T"}, &date);
  EXPECT_EQ(result.output, OnConsole(kBanner + kPayrollConsole));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(directory.Read("PAY.XRF"), "PAY.XRF,20" + date +
                                           ",002,002\r\n"
                                           ",PAYCALC,PRTLINE\r\n"
                                           "PAYMAIN ,1,2\r\n"
                                           "PAYSUB  , ,*\r\n"
                                           "PAYMAIN.PL1    ,00012,00030\r\n"
                                           "PAYSUB.PL1     ,     ,00008\r\n");
}

TEST_F(PayrollReport, WithoutTagJumpRowsAndReplacingAnEarlierReport) {
  // Far longer than the new report, so any bytes left from the earlier file would show in the
  // comparison.
  directory.Write("PAY.XRF", std::string(5000, 'x'));
  std::string date;
  const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"PAY*.PL1"}, &date);
  EXPECT_EQ(result.output, OnConsole(kBanner + kPayrollConsole));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(directory.Read("PAY.XRF"), "PAY.XRF,20" + date +
                                           ",002,002\r\n"
                                           ",PAYCALC,PRTLINE\r\n"
                                           "PAYMAIN ,1,2\r\n"
                                           "PAYSUB  , ,*\r\n");
  // The exact list also shows that the run leaves no temporary file beside the report.
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"PAY.XRF", "PAYMAIN.PL1", "PAYSUB.PL1"}));
}

TEST(Report, TablesOfTheAnalysisReachTheReport) {
  ScopedTempDir directory;
  directory.Write("LEDGER.PL1", kLedgerSource);
  std::string date;
  const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"LEDGER.PL1", "/t"}, &date);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(directory.Read("LEDGER.XRF"), "LEDGER.XRF,20" + date +
                                              ",001,003\r\n"
                                              ",LOGERROR,POST,PRINTER\r\n"
                                              "LEDGER  ,1,2,2\r\n"
                                              "LEDGER.PL1     ,00013,00003,00005\r\n");
}

TEST(Report, NoSourceOpenedGivesTheSummaryAndAnEmptyLine) {
  ScopedTempDir directory;
  // The name has 40 characters and is cut to 32, ending in 012345, which names no file here.
  directory.Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.PL1", " CALL X;\n");
  std::string date;
  const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"A*.PL1", "/T"}, &date);
  EXPECT_EQ(result.output,
            OnConsole(std::string(kBanner) +
                      " >>> Terget File(ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 ) is not OPEN (30)-\n"
                      ">>>>> Output File Name :A.XRF                           \n"));
  EXPECT_EQ(result.exitStatus, 2);
  // The report is written although the run ends with 2. With no source counted, /T adds no rows.
  EXPECT_EQ(directory.Read("A.XRF"), "A.XRF,20" + date + ",000,000\r\n\r\n");
}

TEST(Report, SourcesCallingNothingOutsideThemselvesGiveNoColumns) {
  ScopedTempDir directory;
  // INNER is a procedure of the same source, so calling it makes no column.
  directory.Write("SELF.PL1", " SELF: PROC;\n CALL INNER;\n INNER: PROC;\n END;\n END;\n");
  directory.Write("EMPTY.PL1", "");
  std::string date;
  const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"*.PL1", "/T"}, &date);
  EXPECT_EQ(result.exitStatus, 0);
  // Nothing stands before the * in the group, so the report takes the date as its name. The empty
  // source still counts and has its rows; without columns, names are neither filled with blanks
  // nor followed by a comma.
  EXPECT_EQ(directory.Read(date + ".XRF"), date + ".XRF,20" + date +
                                               ",002,000\r\n"
                                               "\r\n"
                                               "EMPTY\r\n"
                                               "SELF\r\n"
                                               "EMPTY.PL1\r\n"
                                               "SELF.PL1\r\n");
}

TEST(Report, ReportNameThatIsADirectoryIsNotWritten) {
  ScopedTempDir directory;
  directory.Write("PROG.PL1", " CALL X;\n");
  // The file inside keeps the directory from being empty and shows that the failed write leaves
  // its contents alone.
  directory.Write("PROG.XRF/KEEP", "kept");
  const ProgramResult result = RunKarvo(directory.Path(), {"PROG.PL1"});
  EXPECT_EQ(result.output,
            OnConsole(std::string(kBanner) +
                      ">> PROG.PL1                          is processing.--FOUND CALL\n"
                      " ANALIZE STEP.2\n"
                      " << complete.\n"
                      ">>>>> Output File not Written :PROG.XRF                        \n"));
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"PROG.PL1", "PROG.XRF", "PROG.XRF/KEEP"}));
  EXPECT_EQ(directory.Read("PROG.XRF/KEEP"), "kept");
}

// The folder's 27 characters and the 5 of PROG1 fill the 32-character report name, so .XRF is cut
// off and the name left is the source's own. The run must refuse to write it and end with 2.
TEST(Report, CutReportNameIsNeverWrittenOverItsOwnSource) {
  ScopedTempDir directory;
  const std::string folder = "abcdefghijklmnopqrstuvwxyz/";  // 27 characters
  const std::string source = " CALL X;\n";
  directory.Write(folder + "PROG1", source);
  const ProgramResult result = RunKarvo(directory.Path(), {folder + "PROG1"});
  EXPECT_EQ(result.output,
            OnConsole(std::string(kBanner) +
                      ">> PROG1                             is processing.--FOUND CALL\n"
                      " ANALIZE STEP.2\n"
                      " << complete.\n"
                      ">>>>> Output File not Written :" +
                      folder + "PROG1\n"));
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(directory.Read(folder + "PROG1"), source);
  EXPECT_EQ(directory.List(),
            (std::vector<std::string>{"abcdefghijklmnopqrstuvwxyz", folder + "PROG1"}));
}

}  // namespace
}  // namespace karvo::testing
