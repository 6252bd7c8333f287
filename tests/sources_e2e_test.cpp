// The program run as a user runs it: banner, help screen, the walk over the
// files of a target group and the final message, compared byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace karvo::testing {
namespace {

// The blanks before the line ends belong to the screen, so an editor that trims them would break
// the comparison.
const std::string kHelpScreen =
    "Command format : KARVO Target-file-name-group [/T]  \n"
    "------------------------------------------------------------------------------ \n"
    "          Target-file-name-group : PL1 Program Source File(s)  \n"
    "          /T                     : add TAG Jump information\n"
    "          Output file name is  Target-file-name-group + '.XRF' \n"
    "            Example.1  C:\\SRC\\AA*.*   ==>   C:\\SRC\\AA.XRF \n"
    "                   .2  C:\\SRC\\*.*     ==>   C:\\SRC\\yymmdd.XRF \n";

TEST(HelpScreen, ShownForNoGroupOrQuestionMark) {
  // No argument, the question mark alone or before another argument, and an empty argument all
  // give the same screen with status 0, and no file is made.
  const std::vector<std::vector<std::string>> commandLines = {{}, {"/?"}, {"/?", "X"}, {""}};
  for (const auto& arguments : commandLines) {
    ScopedTempDir directory;
    const ProgramResult result = RunKarvo(directory.Path(), arguments);
    EXPECT_EQ(result.output, OnConsole(kBanner + kHelpScreen));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(directory.List().empty());
  }
}

TEST(SourceSet, GroupMatchingNothingEndsWithoutReport) {
  ScopedTempDir directory;
  directory.Write("PROG.INC", "");
  directory.Write("sub/X.PL1", "");
  // Three ways to match nothing: a pattern whose only match lies in a subdirectory, which is not
  // searched; a directory that does not exist; and the bare name of a directory.
  for (const char* group : {"*.PL1", "NOWHERE/*.PL1", "sub"}) {
    const ProgramResult result = RunKarvo(directory.Path(), {group});
    EXPECT_EQ(result.output, OnConsole(std::string(kBanner) + ">>>>> Tirget File not Found\n"))
        << group;
    EXPECT_EQ(result.exitStatus, 1);
  }
  // The same three entries as before the runs, so no report was started.
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"PROG.INC", "sub", "sub/X.PL1"}));
}

TEST(SourceSet, OneFileIsProcessedAndTheReportNamed) {
  ScopedTempDir directory;
  directory.Write("PROG.PL1", " X: PROC;\n END;\n");
  const ProgramResult result = RunKarvo(directory.Path(), {"PROG.PL1"});
  // "--FOUND PROC" is there because the source has a PROC; the empty sources of the other tests go
  // straight to step 2. File names are padded with blanks to a fixed width.
  EXPECT_EQ(result.output,
            OnConsole(std::string(kBanner) +
                      ">> PROG.PL1                          is processing.--FOUND PROC\n"
                      " ANALIZE STEP.2\n"
                      " << complete.\n"
                      ">>>>> Output File Name :PROG.XRF                        \n"));
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(SourceSet, GroupInAnotherDirectoryIsOpenedThere) {
  ScopedTempDir directory;
  directory.Write("src/pay/PAYMAIN.PL1", "");
  directory.Write("src/pay/paysub.pl1", "");
  directory.Write("src/pay/PAYROLL.INC", "");
  std::string date;
  const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"src/pay/*.PL1", "/T"}, &date);
  // The pattern takes paysub.pl1 in spite of its small letters and leaves the .INC file out.
  // Nothing stands before the * in the file name, so the report is named after the date. Its name
  // keeps the directory, while the progress lines give the bare file names.
  EXPECT_EQ(result.output,
            OnConsole(std::string(kBanner) +
                      ">> PAYMAIN.PL1                       is processing. ANALIZE STEP.2\n"
                      " << complete.\n"
                      ">> paysub.pl1                        is processing. ANALIZE STEP.2\n"
                      " << complete.\n"
                      ">>>>> Output File Name :src/pay/" +
                      date + ".XRF              \n"));
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(SourceSet, OnlyTheFirstTenFilesInNameOrderAreProcessed) {
  ScopedTempDir directory;
  // Twelve files, made in descending order so that the order of creation cannot pass for the order
  // of names. PB to PK are taken; PL and PM are left out without a message, and the status stays
  // 0.
  for (const char* name : {"PM.PL1", "PL.PL1", "PK.PL1", "PJ.PL1", "PI.PL1", "PH.PL1", "PG.PL1",
                           "PF.PL1", "PE.PL1", "PD.PL1", "PC.PL1", "PB.PL1"}) {
    directory.Write(name, "");
  }
  const ProgramResult result = RunKarvo(directory.Path(), {"P*.PL1"});
  std::string expected = kBanner;
  for (const char letter : std::string("BCDEFGHIJK")) {
    expected += std::string(">> P") + letter +
                ".PL1                            is processing. ANALIZE STEP.2\n << complete.\n";
  }
  // The P before the * names the report.
  expected += ">>>>> Output File Name :P.XRF                           \n";
  EXPECT_EQ(result.output, OnConsole(expected));
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(SourceSet, NameLongerThan32IsReportedAndTheNextFileTaken) {
  ScopedTempDir directory;
  directory.Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.PL1", "");
  directory.Write("B.PL1", "");
  std::string date;
  const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"*.PL1"}, &date);
  // The long name has 40 characters and the message shows the first 32 of them: the 26 letters and
  // 012345. The run goes on with B.PL1 and still writes the report, but ends with status 2.
  EXPECT_EQ(
      result.output,
      OnConsole(
          std::string(kBanner) +
          " >>> Terget File(ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 ) is not OPEN (30)-\n"
          ">> B.PL1                             is processing. ANALIZE STEP.2\n << complete.\n"
          ">>>>> Output File Name :" +
          date + ".XRF                      \n"));
  EXPECT_EQ(result.exitStatus, 2);
}

}  // namespace
}  // namespace karvo::testing
