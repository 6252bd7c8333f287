/*
 * Turns a report that has been read into the call model of the view, and puts what the report
 * could not hold into notes. Files and columns keep the report's order, because a cell refers to
 * its column by index and a call site to its file by index. The flags behind the notes also go
 * into the model as they are.
 */
#include "view/report_model.h"

#include <utility>

namespace karvo::view {
namespace {

constexpr const char* kNoTagRows =
    "the report has no TAG rows, so no lines to jump to (run karvo with /T)";

ModelFile FileOfSource(const Source& source, std::uint32_t file) {
  ModelFile shown{source.stem, source.fileName, source.fileNameShown, {}};
  for (std::size_t c = 0; c < source.cells.size(); ++c) {
    const Cell& cell = source.cells[c];
    // Blank cells are left out, so a cell's place in shown.cells is not its column: the marks 1,
    // blank, 2 give cells for columns 0 and 2.
    if (cell.count == 0) continue;
    ModelCell called{static_cast<std::uint32_t>(c), cell.count, cell.count >= kTenOrMore, {}};
    // A called cell whose line is not known keeps its count but gets no site.
    if (cell.firstLine) called.sites.push_back({file, *cell.firstLine, 0, {}, {}});
    shown.cells.push_back(std::move(called));
  }
  return shown;
}

std::vector<std::string> NotesOfReport(const Report& report) {
  std::vector<std::string> notes;
  if (report.columnsCut) {
    notes.push_back("The run called more names than the report's rows hold: they show the first " +
                    std::to_string(report.columns.size()) + ".");
  }
  if (report.headerCut) {
    notes.emplace_back(
        "The report's column header was cut: a name ending in ... may go on, and a column shown "
        "as (column N) has no name in the report.");
  }
  if (!report.tagRows) {
    notes.emplace_back("The report has no TAG rows (karvo /T): it gives no lines of the calls.");
  } else if (report.tagRowsCut) {
    notes.emplace_back(
        "The report's TAG rows were cut: the lines of the later columns' calls are not in it.");
  }
  return notes;
}

}  // namespace

CallModel ModelOfReport(const Report& report) {
  CallModel model;
  model.title = report.name;
  model.date = IsoDate(report.date);
  model.namesInAll = static_cast<std::size_t>(report.columnCount);
  for (std::size_t k = 0; k < report.sources.size(); ++k) {
    model.files.push_back(FileOfSource(report.sources[k], static_cast<std::uint32_t>(k)));
  }
  for (const Column& column : report.columns) {
    model.columns.push_back({column.name, column.shown, Resolution::kUnknown, {}});
  }
  if (!report.tagRows) model.noCallSites = kNoTagRows;
  model.cuts = {report.headerCut, report.columnsCut, report.tagRowsCut};
  model.notes = NotesOfReport(report);
  return model;
}

}  // namespace karvo::view
