/*
 * Produces the report through System, which opens it, takes its bytes and at the end either
 * commits or discards it. The single ReportRecord is a shared buffer: a Build call fills it, and
 * WriteRecord must send it before the next Build call reuses it. A failed write ends the lines at
 * once and leads to the discard. Rows follow the source table as it stands, so a caller that wants
 * them sorted sorts it first.
 */
#include "report/report_writer.h"

#include <algorithm>
#include <string_view>

#include "report/console_texts.h"

namespace karvo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool WriteRecord(const ReportRecord& record, System& system) {
  // A report line takes two writes, and the second is not tried when the first fails.
  return system.WriteReport(record.Trimmed()) && system.WriteReport(kLineEnd);
}

bool WriteLines(const ReportRequest& request, ReportRecord& record, System& system,
                ReportOutcome& outcome) {
  const RunTables& tables = request.tables;
  const std::uint16_t distinctNames = request.resolution.distinctNameCount;
  BuildSummaryLine(request.reportFileName, system.Today(), tables.sourceCount, distinctNames,
                   record);
  if (!WriteRecord(record, system)) return false;
  BuildColumnHeader(request.resolution, record);
  if (!WriteRecord(record, system)) return false;

  // Too many names do not stop the report: with a capacity of 500, 501 names still give 501 in the
  // summary line but 500 columns in the rows.
  if (distinctNames > kMatrixColumnCapacity) {
    system.ShowLine(console::kMatrixColumnOverflow);
    outcome.errorSeen = true;
  }
  const std::uint16_t columns = std::min(distinctNames, kMatrixColumnCapacity);
  for (std::uint16_t k = 1; k <= tables.sourceCount; ++k) {
    BuildMatrixRow(tables.Source(k), tables, columns, record);
    if (!WriteRecord(record, system)) return false;
  }
  if (!request.tagJump) return true;
  for (std::uint16_t k = 1; k <= tables.sourceCount; ++k) {
    BuildTagRow(tables.Source(k), tables, columns, record);
    if (!WriteRecord(record, system)) return false;
  }
  return true;
}

}  // namespace

ReportOutcome WriteReport(const ReportRequest& request, ReportRecord& record, System& system) {
  ReportOutcome outcome;
  // A cut name can name any file, even a source of the run: it is never written.
  if (request.nameCut || !system.CreateReport(request.reportFileName.UpToBlank())) {
    return outcome;
  }
  if (WriteLines(request, record, system, outcome)) {
    outcome.written = system.CommitReport();
  } else {
    system.DiscardReport();
  }
  return outcome;
}

}  // namespace karvo
