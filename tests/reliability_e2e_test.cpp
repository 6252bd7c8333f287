// The program where the console goes away, a file-size limit stops the
// report, the group matches the run's own report, or a found name does not
// fit the name field: the report is never lost, and a failure never ends as
// success.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"

namespace karvo::testing {
namespace {

// Runs a bash script in the directory, the program's path in $KARVO, and
// returns the script's standard output and exit status.
ProgramResult RunScript(const std::filesystem::path& directory, const std::string& script) {
  setenv("KARVO", KARVO_BINARY, 1);
  setenv("KARVO_TEST_DIRECTORY", directory.c_str(), 1);
  setenv("KARVO_TEST_SCRIPT", script.c_str(), 1);
  FILE* pipe = popen("cd \"$KARVO_TEST_DIRECTORY\" && exec bash -c \"$KARVO_TEST_SCRIPT\"", "r");
  if (pipe == nullptr) std::abort();
  ProgramResult result;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  const int status = pclose(pipe);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A name as the source loop shows it: cut to 32 characters and filled with
// blanks to 33.
std::string Field33(const std::string& name) {
  const std::string cut = name.substr(0, 32);
  return cut + std::string(33 - cut.size(), ' ');
}

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The report that an undisturbed run over the same group writes, from a
// copy of the sources in a directory of its own.
std::string UndisturbedReport(const std::vector<std::pair<std::string, std::string>>& sources,
                              const std::vector<std::string>& arguments,
                              const std::string& report) {
  ScopedTempDir directory;
  for (const auto& [name, bytes] : sources) directory.Write(name, bytes);
  EXPECT_NE(RunKarvo(directory.Path(), arguments).exitStatus, -1);
  return directory.Read(report);
}

// The console cannot be written: on a full device, or a pipe whose reader
// has gone. The run goes on, writes the same report, and ends with 2.
TEST(Console, ThatCannotBeWrittenEndsWithTwoAndTheReportWritten) {
  struct Case {
    const char* name;
    std::string script;
  };
  // Four million FOUND lines: far more than the reader of the pipe waits for.
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"PAY.PL1", " PAY: PROC;\n" + Repeat(" CALL PRT;\n", 4000000)}};
  const Case cases[] = {
      {"a full device", "\"$KARVO\" 'PAY*.PL1' /T > /dev/full"},
      {"a pipe closed early",
       "\"$KARVO\" 'PAY*.PL1' /T | head -c 100 > /dev/null; exit \"${PIPESTATUS[0]}\""},
  };
  for (const Case& c : cases) {
    ScopedTempDir directory;
    for (const auto& [name, bytes] : sources) directory.Write(name, bytes);
    const ProgramResult result = RunScript(directory.Path(), c.script);
    EXPECT_EQ(result.exitStatus, 2) << c.name;
    EXPECT_EQ(directory.List(), (std::vector<std::string>{"PAY.PL1", "PAY.XRF"})) << c.name;
    EXPECT_EQ(directory.Read("PAY.XRF"), UndisturbedReport(sources, {"PAY*.PL1", "/T"}, "PAY.XRF"))
        << c.name;
  }
}

// Under a file-size limit of 1 KiB a report of 200 columns cannot be written:
// the run says so, ends with 2, and leaves the earlier report and no
// temporary file.
TEST(Report, BeyondTheFileSizeLimitIsNotWritten) {
  ScopedTempDir directory;
  std::string source;
  for (int i = 0; i < 200; ++i) source += " CALL NAME" + std::to_string(1000 + i) + ";\n";
  directory.Write("PAY.PL1", source);
  directory.Write("PAY.XRF", "earlier report");

  const ProgramResult result = RunScript(directory.Path(), "ulimit -f 1; exec \"$KARVO\" PAY.PL1");
  EXPECT_EQ(result.output, std::string(kBanner) + ">> PAY.PL1" + std::string(26, ' ') +
                               " is processing." + Repeat("--FOUND CALL\n", 200) +
                               " ANALIZE STEP.2\n << complete.\n"
                               ">>>>> Output File not Written :PAY.XRF" +
                               std::string(25, ' ') + "\n");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"PAY.PL1", "PAY.XRF"}));
  EXPECT_EQ(directory.Read("PAY.XRF"), "earlier report");
}

// The help screen's own example run twice: the second run does not read the
// first run's report as a source.
TEST(SourceSet, TheRunsOwnReportIsNoSource) {
  ScopedTempDir directory;
  directory.Write("AA1.PL1", " CALL X;\n");
  const ProgramResult first = RunKarvo(directory.Path(), {"AA*.*"});
  const std::string firstReport = directory.Read("AA.XRF");
  const ProgramResult second = RunKarvo(directory.Path(), {"AA*.*"});
  EXPECT_EQ(second.output, std::string(kBanner) + ">> AA1.PL1" + std::string(26, ' ') +
                               " is processing.--FOUND CALL\n ANALIZE STEP.2\n << complete.\n"
                               ">>>>> Output File Name :AA.XRF" +
                               std::string(26, ' ') + "\n");
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(second.output, first.output);
  EXPECT_EQ(directory.Read("AA.XRF"), firstReport);
}

TEST(SourceSet, AGroupMatchingOnlyItsReportMatchesNoFile) {
  ScopedTempDir directory;
  directory.Write("PROG.XRF", " CALL X;\n");
  const ProgramResult result = RunKarvo(directory.Path(), {"PROG.XRF"});
  EXPECT_EQ(result.output, std::string(kBanner) + ">>>>> Tirget File not Found\n");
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
    ScopedTempDir directory;
    directory.Write(c.fitting, " CALL A;\n");
    directory.Write(c.notFitting, " CALL B;\n");
    std::string date;
    const ProgramResult result = RunKarvoOnOneDay(directory.Path(), {"*.*"}, &date);
    EXPECT_EQ(result.output, std::string(kBanner) + ">> " + Field33(c.fitting) +
                                 " is processing.--FOUND CALL\n ANALIZE STEP.2\n << complete.\n"
                                 " >>> Terget File(" +
                                 Field33(c.notFitting) +
                                 ") is not OPEN (30)-\n"
                                 ">>>>> Output File Name :" +
                                 date + ".XRF" + std::string(22, ' ') + "\n")
        << c.notFitting;
    EXPECT_EQ(result.exitStatus, 2) << c.notFitting;
  }
}

}  // namespace
}  // namespace karvo::testing
