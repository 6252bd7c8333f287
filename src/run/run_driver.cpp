#include "run/run_driver.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "report/report_writer.h"
#include "run/console_texts.h"
#include "run/exit_status.h"
#include "xref/source_ordering.h"

namespace karvo {
namespace {

// Shows the text behind its leading blanks, filled with blanks to the width.
void ShowPadded(System& system, const console::ScreenLine& line) {
  Text<85> field;
  std::copy(line.text.begin(), line.text.end(), field.Data() + line.leadingBlanks);
  system.Show(field.View().substr(0, line.width));
}

void ShowBanner(System& system) {
  ShowPadded(system, console::kBanner[0]);
  ShowPadded(system, console::kBanner[1]);
  system.ShowLine({});
  ShowPadded(system, console::kBanner[2]);
  system.ShowLine({});
  ShowPadded(system, console::kBanner[3]);
  system.ShowLine({});
}

void ShowHelpScreen(System& system) {
  for (const console::ScreenLine& line : console::kHelpScreen) {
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

  system.Show(report.written ? console::kOutputFileName : console::kOutputFileNotWritten);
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
