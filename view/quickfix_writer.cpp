#include "view/quickfix_writer.h"

#include <string>

namespace karvo::view {
namespace {

std::string TimesText(int count) {
  if (count >= kTenOrMore) return "10 or more times";
  return std::to_string(count) + (count == 1 ? " time" : " times");
}

}  // namespace

// A report without sources has no TAG rows to miss: its list is empty.
std::optional<Problem> QuickfixWriter::Write(const Report& report, std::ostream& out) const {
  if (!report.sources.empty() && !report.tagRows) {
    return Problem{"the report has no TAG rows, so no lines to jump to (run karvo with /T)"};
  }
  for (const Source& source : report.sources) {
    for (std::size_t c = 0; c < source.cells.size(); ++c) {
      const Cell& cell = source.cells[c];
      if (!cell.firstLine) continue;
      out << source.fileName << ':' << *cell.firstLine << ": calls " << ColumnLabel(report, c)
          << " (" << TimesText(cell.count) << ")\n";
    }
  }
  return std::nullopt;
}

}  // namespace karvo::view
