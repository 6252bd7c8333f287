#pragma once

#include "analysis/run_tables.h"
#include "analysis/statement_scanner.h"
#include "platform/system.h"
#include "platform/text.h"
#include "report/report_lines.h"
#include "run/command_line.h"
#include "run/report_naming.h"
#include "sources/source_loop.h"
#include "xref/name_ranking.h"

namespace karvo {

/// Everything one run knows, for the whole run.
struct Run {
  CommandLine commandLine;
  ReportName reportName;
  SourceSet sources;
  RunTables tables;
  SourceAnalyses analyses;
  Resolution resolution;
  ReportRecord reportRecord;
};

/// Shows the banner, reads the command text and either shows the help screen
/// or analyses the files of the target group, writes the report and names it.
/// Returns the exit status.
int RunProgram(Run& run, const Text<128>& commandText, System& system);

/// The same with a run of its own.
int RunProgram(const Text<128>& commandText, System& system);

}  // namespace karvo
