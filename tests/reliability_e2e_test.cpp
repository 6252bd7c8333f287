// The program where the group matches the run's own report, or a found name
// does not fit the name field: the report is never lost, and a failure never
// ends as success.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace karvo::testing {
namespace {

// A name as the source loop shows it: cut to 32 characters and filled with
// blanks to 33.
std::string Field33(const std::string& name) {
  const std::string cut = name.substr(0, 32);
  return cut + std::string(33 - cut.size(), ' ');
}

// The help screen's own example run twice: the second run does not read the
// first run's report as a source.
TEST(SourceSet, TheRunsOwnReportIsNoSource) {
  ScopedTempDir directory;
  directory.Write("AA1.PL1", " CALL X;\n");
  const ProgramResult first = RunKarvo(directory.Path(), {"AA*.*"});
  const std::string firstReport = directory.Read("AA.XRF");
  const ProgramResult second = RunKarvo(directory.Path(), {"AA*.*"});
  EXPECT_EQ(second.output, OnConsole(std::string(kBanner) + ">> AA1.PL1" + std::string(26, ' ') +
                                     " is processing.--FOUND CALL\n ANALIZE STEP.2\n << complete.\n"
                                     ">>>>> Output File Name :AA.XRF" +
                                     std::string(26, ' ') + "\n"));
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(second.output, first.output);
  EXPECT_EQ(directory.Read("AA.XRF"), firstReport);
}

TEST(SourceSet, AGroupMatchingOnlyItsReportMatchesNoFile) {
  ScopedTempDir directory;
  directory.Write("PROG.XRF", " CALL X;\n");
  const ProgramResult result = RunKarvo(directory.Path(), {"PROG.XRF"});
  EXPECT_EQ(result.output, OnConsole(std::string(kBanner) + ">>>>> Tirget File not Found\n"));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(directory.Read("PROG.XRF"), " CALL X;\n");
}

// A name that the 32-character field cannot hold exactly would open another
// file: it is reported as not opened, and the file it would have hit is read
// once, under its own name.
TEST(SourceSet, NameThatDoesNotFitIsNeverOpened) {
  struct Case {
    std::string fitting;
    std::string notFitting;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345.PL1"},
      {"TRAIL.PL1", "TRAIL.PL1 "},
  };
  for (const Case& c : cases) {
    if (c.notFitting.back() == ' ' && !kFileNamesKeepTrailingBlanks) continue;
    ScopedTempDir directory;
    directory.Write(c.fitting, " CALL A;\n");
    directory.Write(c.notFitting, " CALL B;\n");
    std::string date;
    const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"*.*"}, &date);
    EXPECT_EQ(result.output,
              OnConsole(std::string(kBanner) + ">> " + Field33(c.fitting) +
                        " is processing.--FOUND CALL\n ANALIZE STEP.2\n << complete.\n"
                        " >>> Terget File(" +
                        Field33(c.notFitting) +
                        ") is not OPEN (30)-\n"
                        ">>>>> Output File Name :" +
                        date + ".XRF" + std::string(22, ' ') + "\n"))
        << c.notFitting;
    EXPECT_EQ(result.exitStatus, 2) << c.notFitting;
  }
}

}  // namespace
}  // namespace karvo::testing
