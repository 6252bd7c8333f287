#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "view/change.h"
#include "view/report.h"

namespace karvo::view {

/// A source or a called name that only one of the two reports has.
struct EntryChange {
  /// kAdded or kRemoved.
  Change change = Change::kAdded;
  /// The source's label (its file name when the TAG rows give it, else its
  /// stem) or the column's (ColumnLabel).
  std::string label;
};

/// A cell that differs: a call added or removed, its count changed or its
/// first line moved.
struct CellChange {
  Change change = Change::kChanged;
  /// The source's label: the newer report's when it has the source.
  std::string source;
  /// The column's label.
  std::string name;
  /// The cell in each report; blank where a report lacks the source or the
  /// column.
  Cell older;
  Cell newer;
};

/// Whether the two reports give the cell different counts.
bool CountChanged(const CellChange& cell);

/// Whether both reports give the cell a first line and they differ.
bool FirstLineMoved(const CellChange& cell);

/// Everything in which two reports differ, each list sorted by label in
/// byte order (sources, then names, for the cells).
struct ReportDiff {
  std::vector<EntryChange> sources;
  std::vector<EntryChange> names;
  std::vector<CellChange> cells;

  /// Whether the reports show the same calls.
  bool Empty() const;
};

/// Compares two reports cell by cell. Sources are matched by file name when
/// both reports have TAG rows, else by stem; columns by their label, so that
/// a column the header does not name whole is matched by what it shows (its
/// start, or its place). Of several sources or columns with the same key,
/// the n-th of one report is matched with the n-th of the other. First lines
/// are compared only where both reports give them; the reports' names and
/// dates are not compared.
ReportDiff DiffReports(const Report& older, const Report& newer);

/// Writes the differences one line each: the sources added and removed
/// (`+ source FILE`, `- source FILE`), the names (`+ name NAME`, ...), then
/// the cells (`+ FILE: calls NAME (N)`, `- FILE: calls NAME (N)`,
/// `~ FILE: calls NAME (3 -> 5)`, `~ FILE: calls NAME first at line 12 -> 14`,
/// or both changes on one line), counts as the report writes them.
void WriteDiffLines(const ReportDiff& diff, std::ostream& out);

/// Writes the differences as one JSON object: `sources`, `names` and
/// `calls`, in the order of the lines.
void WriteDiffJson(const ReportDiff& diff, std::ostream& out);

}  // namespace karvo::view
