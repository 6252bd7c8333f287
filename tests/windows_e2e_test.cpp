// The program at a Windows console: groups written as DOS writes them, the
// files that a directory search there leaves out, and names compared as
// Windows compares them.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace karvo::testing {
namespace {

// Runs KARVO on small PL/I sources in temporary directories and compares its whole console text
// and exit status. The expected text is put together in the order of the run: the banner, one
// Processed block for each source read, then the line naming the report. A source wrongly taken or
// left out therefore shows as a block too many or too few.
const std::string kPayrollSources[][2] = {
    {"PAYMAIN.PL1", " PAYMAIN: PROC OPTIONS(MAIN);\n CALL PAYCALC;\n CALL PRTLINE;\n END;\n"},
    {"PAYSUB.PL1", " PAYCALC: PROC;\n CALL PRTLINE;\n END;\n"},
};

// Pads the name to 33 characters: PAYMAIN.PL1 has 11 and gets 22 blanks. A longer name would make
// the unsigned subtraction wrap, so names here must fit. The analysis brings its own line ends and
// is empty for a source without statements.
std::string Processed(const std::string& name, const std::string& analysis) {
  return ">> " + name + std::string(33 - name.size(), ' ') + " is processing." + analysis +
         " ANALIZE STEP.2\n << complete.\n";
}

// Pads to 32 characters, so PAY.XRF gets 25 blanks; a longer report name does not fit.
std::string NamedReport(const std::string& report) {
  return ">>>>> Output File Name :" + report + std::string(32 - report.size(), ' ') + "\n";
}

// The FOUND lines follow the statements of kPayrollSources, one PROC and two CALLs for PAYMAIN, so
// the two must change together.
const std::string kPayrollConsole =
    Processed("PAYMAIN.PL1", "--FOUND PROC\n--FOUND CALL\n--FOUND CALL\n") +
    Processed("PAYSUB.PL1", "--FOUND PROC\n--FOUND CALL\n");

// The drive of the directory, as "C:".
std::string DriveOf(const ScopedTempDir& directory) {
  // Holds for a path that begins with a drive letter, not for one that begins with a network
  // share.
  return directory.Path().string().substr(0, 2);
}

TEST(WindowsGroups, DirectoryAndDrivePartsAsDosWritesThem) {
  struct Case {
    std::string folder;  // where the sources are, below the run's directory
    std::string group;
    std::string report;
  };
  ScopedTempDir probe;
  const std::string drive = DriveOf(probe);
  // The report keeps the directory part and the separator as typed. A drive without a backslash,
  // as in "C:PAY*.PL1", means the current directory of that drive, here the directory of the run.
  const Case cases[] = {
      {"SRC/", "SRC\\PAY*.PL1", "SRC\\PAY.XRF"},
      {"", ".\\PAY*.PL1", ".\\PAY.XRF"},
      {"SRC/", "SRC/PAY*.PL1", "SRC/PAY.XRF"},
      {"", drive + "PAY*.PL1", drive + "PAY.XRF"},
      {"SRC/", drive + "SRC\\PAY*.PL1", drive + "SRC\\PAY.XRF"},
      {"", "pay*.pl1", "pay.XRF"},
  };
  for (const Case& c : cases) {
    ScopedTempDir directory;
    for (const auto& [name, bytes] : kPayrollSources) directory.Write(c.folder + name, bytes);
    const ProgramResult result = RunKarvo(directory.Path(), {c.group, "/T"});
    EXPECT_EQ(result.output, OnConsole(kBanner + kPayrollConsole + NamedReport(c.report)))
        << c.group;
    EXPECT_EQ(result.exitStatus, 0) << c.group;
    // For the group in lower case this finds pay.XRF, as Windows ignores case in names.
    EXPECT_TRUE(directory.Exists(c.folder + "PAY.XRF")) << c.group;
  }
}

TEST(WindowsGroups, HiddenAndSystemFilesAreNoSources) {
  ScopedTempDir directory;
  for (const auto& [name, bytes] : kPayrollSources) directory.Write(name, bytes);
  directory.Write("PAYHIDE.PL1", " CALL HIDDEN;\n");
  directory.Write("PAYSYS.PL1", " CALL SYSTEM;\n");
  directory.Write("PAYRO.PL1", "");
  // Its short 8.3 name can end in .PL1, which a Windows wildcard search may match; the long name
  // does not fit the group, and no block is expected for it.
  directory.Write("PAYLONG.PL1X", " CALL LONG;\n");
  const auto mark = [&](const char* name, DWORD attributes) {
    ASSERT_NE(SetFileAttributesA((directory.Path() / name).string().c_str(), attributes), 0);
  };
  mark("PAYHIDE.PL1", FILE_ATTRIBUTE_HIDDEN);
  mark("PAYSYS.PL1", FILE_ATTRIBUTE_SYSTEM);
  // These attributes do not exclude a file: PAYRO.PL1 is still processed, with nothing found in
  // it.
  mark("PAYRO.PL1", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);

  const ProgramResult result = RunKarvo(directory.Path(), {"PAY*.PL1"});
  EXPECT_EQ(
      result.output,
      OnConsole(kBanner + Processed("PAYMAIN.PL1", "--FOUND PROC\n--FOUND CALL\n--FOUND CALL\n") +
                Processed("PAYRO.PL1", "") +
                Processed("PAYSUB.PL1", "--FOUND PROC\n--FOUND CALL\n") + NamedReport("PAY.XRF")));
  EXPECT_EQ(result.exitStatus, 0);
  // Windows refuses to delete a read-only file, so the attribute is taken off before the directory
  // is cleared away.
  mark("PAYRO.PL1", FILE_ATTRIBUTE_NORMAL);
}

// Windows names are the same whatever their case: a group written in lower
// case does not read the run's own report, written before in upper case.
TEST(WindowsGroups, TheRunsOwnReportIsNoSourceWhateverTheCase) {
  ScopedTempDir directory;
  directory.Write("AA1.PL1", " CALL X;\n");
  // Stands where the run's report will go. Were it read as a source, a second block with a found
  // CALL would appear.
  directory.Write("AA.XRF", " CALL Y;\n");
  const ProgramResult result = RunKarvo(directory.Path(), {"aa*.*"});
  EXPECT_EQ(result.output,
            OnConsole(kBanner + Processed("AA1.PL1", "--FOUND CALL\n") + NamedReport("aa.XRF")));
  EXPECT_EQ(result.exitStatus, 0);
  // The report has replaced AA.XRF rather than joined it, and its first line gives the name as
  // derived from the group, in lower case.
  EXPECT_EQ(directory.List().size(), 2U);
  EXPECT_EQ(directory.Read("AA.XRF").substr(0, 7), "aa.XRF,");
}

}  // namespace
}  // namespace karvo::testing
