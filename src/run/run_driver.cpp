#include "run/run_driver.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "report/report_writer.h"
#include "run/exit_status.h"
#include "xref/source_ordering.h"

namespace karvo {
namespace {

struct ScreenLine {
  std::size_t leadingBlanks;
  std::string_view text;
  std::size_t width;
};

constexpr ScreenLine kBanner[] = {
    {0, "KARVO (Trelmon) version 1.00", 51},
    {0, "Call matrix of PL1 source files", 34},
    {33, "Free software, provided without any warranty.", 79},
    {33, "Reports every CALL by source file and by name.", 79},
};

constexpr ScreenLine kHelpScreen[] = {
    {0, "Command format : KARVO Target-file-name-group [/T]", 52},
    {0, "------------------------------------------------------------------------------", 79},
    {10, "Target-file-name-group : PL1 Program Source File(s)", 63},
    {10, "/T                     : add TAG Jump information", 59},
    {10, "Output file name is  Target-file-name-group + '.XRF'", 63},
    {12, "Example.1  C:\\SRC\\AA*.*   ==>   C:\\SRC\\AA.XRF", 58},
    {19, ".2  C:\\SRC\\*.*     ==>   C:\\SRC\\yymmdd.XRF", 62},
};

constexpr std::string_view kOutputFileName = ">>>>> Output File Name :";
constexpr std::string_view kOutputFileNotWritten = ">>>>> Output File not Written :";

// Shows the text behind its leading blanks, filled with blanks to the width.
void ShowPadded(System& system, const ScreenLine& line) {
  Text<85> field;
  std::copy(line.text.begin(), line.text.end(), field.Data() + line.leadingBlanks);
  system.Show(field.View().substr(0, line.width));
}

void ShowBanner(System& system) {
  ShowPadded(system, kBanner[0]);
  ShowPadded(system, kBanner[1]);
  system.ShowLine({});
  ShowPadded(system, kBanner[2]);
  system.ShowLine({});
  ShowPadded(system, kBanner[3]);
  system.ShowLine({});
}

void ShowHelpScreen(System& system) {
  for (const ScreenLine& line : kHelpScreen) {
    ShowPadded(system, line);
    system.ShowLine({});
  }
}

// The steps of a run up to its exit status.
int RunSteps(Run& run, const Text<128>& commandText, System& system) {
  ShowBanner(system);
  run.commandLine = ReadCommandLine(commandText);
  if (run.commandLine.helpWanted) {
    ShowHelpScreen(system);
    return kExitSuccess;
  }
  const Text<50>& group = run.commandLine.targetGroup;
  const Text<6> date = NamesReportByDate(group) ? system.Today() : Text<6>();
  run.reportName = DeriveReportName(group, date);
  ClearRunTables(run.tables);

  // A cut name is never written, so no found file can be the report.
  const std::string_view reportPath =
      run.reportName.cut ? std::string_view{} : run.reportName.reportFileName.UpToBlank();
  switch (RunSources(run.sources, group, reportPath, run.tables, run.analyses, system)) {
    case SourcesOutcome::kLoopFinished:
      break;
    case SourcesOutcome::kNoFileMatches:
      return kExitNoSourceFound;
    case SourcesOutcome::kEnumerationError:
      return kExitFailure;
  }
  RankExternalNames(run.tables, run.resolution);
  SortSourceTable(run.tables);
  const ReportRequest request{run.reportName.reportFileName, run.reportName.cut,
                              run.commandLine.tagJump, run.tables, run.resolution};
  const ReportOutcome report = WriteReport(request, run.reportRecord, system);

  system.Show(report.written ? kOutputFileName : kOutputFileNotWritten);
  system.ShowLine(run.reportName.reportFileName.View());
  const bool failed = run.sources.errorSeen || report.errorSeen || !report.written;
  return failed ? kExitFailure : kExitSuccess;
}

// Every way out of a run writes out the console; a console that could not
// be written in full makes the run a failure, whatever else it did.
int EndRun(int exitStatus, System& system) {
  return system.FlushConsole() ? exitStatus : kExitFailure;
}

}  // namespace

int RunProgram(Run& run, const Text<128>& commandText, System& system) {
  return EndRun(RunSteps(run, commandText, system), system);
}

int RunProgram(const Text<128>& commandText, System& system) {
  // The tables are too large for the stack; the run is allocated once.
  const auto run = std::make_unique<Run>();
  return RunProgram(*run, commandText, system);
}

}  // namespace karvo
