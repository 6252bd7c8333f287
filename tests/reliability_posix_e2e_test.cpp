// The program where the console goes away or a file-size limit stops the
// report: the report is never lost, and a failure never ends as success.
// The runs are set up by bash scripts (a full device, a closed pipe, ulimit).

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
  EXPECT_EQ(result.output, OnConsole(std::string(kBanner) + ">> PAY.PL1" + std::string(26, ' ') +
                                     " is processing." + Repeat("--FOUND CALL\n", 200) +
                                     " ANALIZE STEP.2\n << complete.\n"
                                     ">>>>> Output File not Written :PAY.XRF" +
                                     std::string(25, ' ') + "\n"));
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"PAY.PL1", "PAY.XRF"}));
  EXPECT_EQ(directory.Read("PAY.XRF"), "earlier report");
}

}  // namespace
}  // namespace karvo::testing
