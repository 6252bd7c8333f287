/*
 * Writes a jump line for each cell whose first call is known, in the model's order of files and
 * cells.
 */
#include "view/quickfix_writer.h"

#include <string>

namespace karvo::view {
namespace {

std::string TimesText(const ModelCell& cell) {
  if (cell.atLeast) return std::to_string(cell.count) + " or more times";
  return std::to_string(cell.count) + (cell.count == 1 ? " time" : " times");
}

}  // namespace

// A model without files has no call sites to miss: its list is empty.
std::optional<Problem> QuickfixWriter::Render(const CallModel& model, std::ostream& out) const {
  // Checked before anything is written, so a refusal leaves the stream untouched.
  if (!model.files.empty() && model.noCallSites) return Problem{*model.noCallSites};
  for (const ModelFile& file : model.files) {
    for (const ModelCell& cell : file.cells) {
      if (cell.sites.empty()) continue;
      const CallSite& first = cell.sites.front();
      // The path comes from the site's own file index, since the site names the file its line
      // belongs to.
      out << model.files[first.file].path << ':' << first.line << ": calls "
          << ColumnLabel(model, cell.column) << " (" << TimesText(cell) << ")\n";
    }
  }
  return std::nullopt;
}

}  // namespace karvo::view
