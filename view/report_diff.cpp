/*
 * Compares two reports and writes the differences as lines or JSON. Sources and columns are first
 * paired across the reports by key, then labelled and sorted. DiffReports lists the entries
 * without a partner and compares the cell of every source with every column through these pairs.
 * The two writers work from the resulting lists alone, so both give the same differences in the
 * same order.
 */
#include "view/report_diff.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace karvo::view {
namespace {

using Json = nlohmann::ordered_json;

// A source or a column of either report or of both: its index in each.
struct Paired {
  // Empty until the caller fills it in after pairing. At least one of the two indexes below is
  // set, and the callers rely on that when they read one without a check.
  std::string label;
  std::optional<std::size_t> older;
  std::optional<std::size_t> newer;
};

// Pairs the entries that share a key, the n-th of a key in the older report
// with the n-th in the newer; the rest stand alone.
std::vector<Paired> PairByKey(const std::vector<std::string>& olderKeys,
                              const std::vector<std::string>& newerKeys) {
  // Each key holds two index lists, the older report's at 0 and the newer's at 1. The map also
  // puts the result in key order.
  std::map<std::string, std::array<std::vector<std::size_t>, 2>> byKey;
  for (std::size_t i = 0; i < olderKeys.size(); ++i) byKey[olderKeys[i]][0].push_back(i);
  for (std::size_t i = 0; i < newerKeys.size(); ++i) byKey[newerKeys[i]][1].push_back(i);
  std::vector<Paired> paired;
  for (const auto& [key, indices] : byKey) {
    const auto& [older, newer] = indices;
    // Runs to the longer list: with a key twice in the older report and once in the newer, the
    // first two are paired and the second older one stands alone.
    for (std::size_t n = 0; n < std::max(older.size(), newer.size()); ++n) {
      Paired entry;
      if (n < older.size()) entry.older = older[n];
      if (n < newer.size()) entry.newer = newer[n];
      paired.push_back(entry);
    }
  }
  return paired;
}

// A source's name for a reader: its file name when the TAG rows give it,
// else its stem.
const std::string& SourceLabel(const Source& source) {
  return source.fileName.empty() ? source.stem : source.fileName;
}

// Labels sort in byte order; entries of one label stay in key order.
void SortByLabel(std::vector<Paired>& paired) {
  std::stable_sort(paired.begin(), paired.end(),
                   [](const Paired& a, const Paired& b) { return a.label < b.label; });
}

std::vector<Paired> PairSources(const Report& older, const Report& newer) {
  // One report without TAG rows is enough to fall back to stems, because its file names are empty
  // and would match nothing in the other.
  const bool byFileName = older.tagRows && newer.tagRows;
  const auto keys = [byFileName](const Report& report) {
    std::vector<std::string> keys;
    for (const Source& source : report.sources) {
      keys.push_back(byFileName ? source.fileName : source.stem);
    }
    return keys;
  };
  std::vector<Paired> paired = PairByKey(keys(older), keys(newer));
  for (Paired& source : paired) {
    // The newer label wins where both exist. They can differ when stems were matched, as PAYMAIN
    // and PAYMAIN.PL1.
    source.label = source.newer ? SourceLabel(newer.sources[*source.newer])
                                : SourceLabel(older.sources[*source.older]);
  }
  SortByLabel(paired);
  return paired;
}

std::vector<std::string> ColumnLabels(const Report& report) {
  std::vector<std::string> labels;
  for (std::size_t c = 0; c < report.columns.size(); ++c) labels.push_back(ColumnLabel(report, c));
  return labels;
}

std::vector<Paired> PairColumns(const Report& older, const Report& newer) {
  // The label is the key, so PRT... and PRTLINE are not paired even if they stand in the same
  // place.
  std::vector<Paired> paired = PairByKey(ColumnLabels(older), ColumnLabels(newer));
  for (Paired& column : paired) {
    column.label =
        column.newer ? ColumnLabel(newer, *column.newer) : ColumnLabel(older, *column.older);
  }
  SortByLabel(paired);
  return paired;
}

std::vector<EntryChange> Unpaired(const std::vector<Paired>& paired) {
  std::vector<EntryChange> changes;
  for (const Paired& entry : paired) {
    // An entry that both reports have passes both tests and adds nothing.
    if (!entry.older) changes.push_back({Change::kAdded, entry.label});
    if (!entry.newer) changes.push_back({Change::kRemoved, entry.label});
  }
  return changes;
}

// The cell of the source and column in one report; blank when it has either
// not.
Cell CellOf(const Report& report, std::optional<std::size_t> source,
            std::optional<std::size_t> column) {
  if (!source || !column) return Cell{};
  // Relies on each source having one cell per column of its report.
  return report.sources[*source].cells[*column];
}

// How the cell differs, or nothing.
std::optional<Change> CellDifference(const CellChange& cell) {
  // The order matters: once the zero counts are dealt with, both cells hold calls and only a new
  // count or line is left to compare.
  if (cell.older.count == 0 && cell.newer.count == 0) return std::nullopt;
  if (cell.older.count == 0) return Change::kAdded;
  if (cell.newer.count == 0) return Change::kRemoved;
  if (CountChanged(cell) || FirstLineMoved(cell)) return Change::kChanged;
  return std::nullopt;
}

// The count as the report writes it: 1 to 9, or * for ten or more.
std::string ReportCount(int count) { return count >= kTenOrMore ? "*" : std::to_string(count); }

void WriteEntryLines(const std::vector<EntryChange>& changes, const char* kind, std::ostream& out) {
  for (const EntryChange& entry : changes) {
    out << ChangeMark(entry.change) << ' ' << kind << ' ' << entry.label << '\n';
  }
}

void WriteCellLine(const CellChange& cell, std::ostream& out) {
  out << ChangeMark(cell.change) << ' ' << cell.source << ": calls " << cell.name;
  switch (cell.change) {
    case Change::kAdded:
      out << " (" << ReportCount(cell.newer.count) << ')';
      break;
    case Change::kRemoved:
      out << " (" << ReportCount(cell.older.count) << ')';
      break;
    case Change::kChanged:
      if (CountChanged(cell)) {
        out << " (" << ReportCount(cell.older.count) << " -> " << ReportCount(cell.newer.count)
            << ')';
      }
      if (FirstLineMoved(cell)) {
        out << " first at line " << *cell.older.firstLine << " -> " << *cell.newer.firstLine;
      }
      break;
  }
  out << '\n';
}

Json EntriesJson(const std::vector<EntryChange>& changes, const char* key) {
  Json entries = Json::array();
  for (const EntryChange& entry : changes) {
    entries.push_back({{key, entry.label}, {"change", ChangeName(entry.change)}});
  }
  return entries;
}

// A blank cell is none: null.
Json CellJson(const Cell& cell) {
  if (cell.count == 0) return nullptr;
  return {{"count", cell.count},
          {"tenOrMore", cell.count >= kTenOrMore},
          {"firstLine", cell.firstLine ? Json(*cell.firstLine) : Json(nullptr)}};
}

Json CallsJson(const std::vector<CellChange>& cells) {
  Json calls = Json::array();
  for (const CellChange& cell : cells) {
    calls.push_back({{"source", cell.source},
                     {"name", cell.name},
                     {"change", ChangeName(cell.change)},
                     {"old", CellJson(cell.older)},
                     {"new", CellJson(cell.newer)},
                     {"countChanged", CountChanged(cell)},
                     {"firstLineMoved", FirstLineMoved(cell)}});
  }
  return calls;
}

}  // namespace

bool CountChanged(const CellChange& cell) { return cell.older.count != cell.newer.count; }

bool FirstLineMoved(const CellChange& cell) {
  // A line that one report does not know is no move, so a report without TAG rows brings no such
  // differences.
  return cell.older.firstLine && cell.newer.firstLine &&
         *cell.older.firstLine != *cell.newer.firstLine;
}

// A source or name without calls still counts: adding it makes the diff non-empty with no cell
// changed.
bool ReportDiff::Empty() const { return sources.empty() && names.empty() && cells.empty(); }

ReportDiff DiffReports(const Report& older, const Report& newer) {
  const std::vector<Paired> sources = PairSources(older, newer);
  const std::vector<Paired> columns = PairColumns(older, newer);
  ReportDiff diff{Unpaired(sources), Unpaired(columns), {}};
  // Sources outside and columns inside give the cells sorted by source, then by name, without
  // another sort. An added or removed source gets an entry of its own and also one cell change for
  // each of its calls.
  for (const Paired& source : sources) {
    for (const Paired& column : columns) {
      // kChanged is a placeholder until CellDifference has looked at both cells.
      CellChange cell{Change::kChanged, source.label, column.label,
                      CellOf(older, source.older, column.older),
                      CellOf(newer, source.newer, column.newer)};
      if (const std::optional<Change> change = CellDifference(cell)) {
        cell.change = *change;
        diff.cells.push_back(std::move(cell));
      }
    }
  }
  return diff;
}

void WriteDiffLines(const ReportDiff& diff, std::ostream& out) {
  WriteEntryLines(diff.sources, "source", out);
  WriteEntryLines(diff.names, "name", out);
  for (const CellChange& cell : diff.cells) WriteCellLine(cell, out);
}

void WriteDiffJson(const ReportDiff& diff, std::ostream& out) {
  const Json json = {
      {"sources", EntriesJson(diff.sources, "source")},
      {"names", EntriesJson(diff.names, "name")},
      {"calls", CallsJson(diff.cells)},
  };
  // Names and file names are bytes; what is not UTF-8 becomes U+FFFD.
  out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace karvo::view
