#pragma once

#include "analysis/run_tables.h"
#include "platform/system.h"
#include "report/report_lines.h"
#include "xref/name_ranking.h"

namespace karvo {

/// What the report is written from.
struct ReportRequest {
  const Text<32>& reportFileName;
  /// The name had to be cut to fit: it is not the report's name.
  bool nameCut;
  bool tagJump;
  const RunTables& tables;
  const Resolution& resolution;
};

struct ReportOutcome {
  /// The report stands under its name, complete.
  bool written = false;
  /// An error line was shown while it was written.
  bool errorSeen = false;
};

/// Writes the report: the summary line, the column header line, one matrix
/// row per source and, with TAG jump, one TAG jump row per source. Each line
/// is the record without its trailing blanks and CR LF. The report replaces
/// an earlier one of its name only when every line and the close succeeded.
ReportOutcome WriteReport(const ReportRequest& request, ReportRecord& record, System& system);

}  // namespace karvo
