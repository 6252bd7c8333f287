#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/shown.h"

namespace karvo::view {

/// What a called name resolves to, as far as the model's reader knows it.
/// The order is that in which the page groups the names.
enum class Resolution : std::uint8_t {
  /// A procedure of the code the model was made of: the name leads to its row.
  kSet,
  /// Nothing of that code: the call leaves it.
  kExternal,
  /// Chosen at run time: an entry variable or a name held in a variable.
  kDynamic,
  /// A procedure of the calling procedure or one around it.
  kInternal,
  /// The reader does not know.
  kUnknown,
};

/// One place of a call.
struct CallSite {
  /// The file it stands in, an index in CallModel::files; with included
  /// members not always the file of its row.
  std::uint32_t file = 0;
  std::uint32_t line = 0;
  /// Counted in bytes from 1; 0 when not known.
  std::uint32_t column = 0;
  /// The procedure it stands in, an index in CallModel::procedures; none
  /// outside every procedure or when not known.
  std::optional<std::uint32_t> procedure;
  /// The text of its line, an index in CallModel::lineTexts; none when not known.
  std::optional<std::uint32_t> text;
};

/// How often a file calls a name, and where.
struct ModelCell {
  /// The name called, an index in CallModel::columns.
  std::uint32_t column = 0;
  /// The calls: at least 1.
  int count = 0;
  /// The count is a lower bound: there may be more calls.
  bool atLeast = false;
  /// Every call site known, in line and column order; maybe none, maybe
  /// fewer than count (only the first).
  std::vector<CallSite> sites;
};

/// A file: one row of the table.
struct ModelFile {
  /// Its short name, the file name up to its first `.` where the reader
  /// gives no more.
  std::string name;
  /// The path its call sites name; empty when not known.
  std::string path;
  Shown pathShown = Shown::kMissing;
  /// The names it calls, in column order, none twice.
  std::vector<ModelCell> cells;
};

/// A called name: one column of the table.
struct ModelColumn {
  std::string name;
  Shown shown = Shown::kWhole;
  Resolution resolution = Resolution::kUnknown;
  /// The procedure it names, an index in CallModel::procedures, for kSet.
  std::optional<std::uint32_t> target;
};

struct ModelProcedure {
  std::string name;
  /// Where its name is declared: a file of CallModel::files, line and column.
  std::uint32_t file = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  /// The procedure it is nested in.
  std::optional<std::uint32_t> parent;
  /// The cycle of calls it lies on (through other procedures), numbered
  /// from 0; none when it lies on none. Set by MarkCycles.
  std::optional<std::uint32_t> cycle;
};

/// The calls from one caller to one callee, counted.
struct Edge {
  /// The calling procedure; none for code outside every procedure.
  std::optional<std::uint32_t> caller;
  /// The caller's file: that of the procedure, or of the code outside every one.
  std::uint32_t callerFile = 0;
  /// The procedure called; none for a name that reaches none of the model.
  std::optional<std::uint32_t> callee;
  /// The name called: for a procedure called by several names, the first.
  std::uint32_t column = 0;
  int count = 0;
};

/// What the model's reader says its source does not hold.
struct Cuts {
  /// Some names are missing or only their start is known.
  bool names = false;
  /// There were more called names than the columns hold.
  bool columns = false;
  /// The call sites of some cells are not known.
  bool sites = false;
};

/// The call matrix and graph that every view format renders: files as rows,
/// called names as columns, a cell per file and name called, the procedures
/// and the edges between them. Its readers fill it; no writer knows which.
struct CallModel {
  /// What the model shows, for a heading.
  std::string title;
  /// The day its source was written, yyyy-mm-dd; empty when not known.
  std::string date;
  /// The called names in all, which may be more than the columns hold.
  std::size_t namesInAll = 0;
  std::vector<ModelFile> files;
  std::vector<ModelColumn> columns;
  /// Whether the reader knows procedures (then rows may also be procedures,
  /// and edges join them); false leaves procedures and edges empty.
  bool proceduresKnown = false;
  std::vector<ModelProcedure> procedures;
  /// In the order of callers (file, then procedure) and callees.
  std::vector<Edge> edges;
  /// The texts of the call sites' lines, each line once.
  std::vector<std::string> lineTexts;
  /// Why no call site is known, in a reader's words; none when they are.
  std::optional<std::string> noCallSites;
  Cuts cuts;
  /// Sentences on what the source does not hold, for a page to show.
  std::vector<std::string> notes;
};

/// The file's name for a reader: its path when known, else its short name.
const std::string& FileLabel(const ModelFile& file);

/// The column's name for a reader (ShownLabel).
std::string ColumnLabel(const CallModel& model, std::size_t column);

/// A count as a reader sees it: "3", or "10+" for at least ten.
std::string CountText(int count, bool atLeast);

/// How many files call each column's name, by column.
std::vector<std::size_t> CallerCounts(const CallModel& model);

/// "internal", "set", "external", "dynamic" or "unknown".
const char* ResolutionName(Resolution resolution);

/// Numbers the cycles of calls between procedures that the edges make: each
/// set of two procedures or more of which each reaches every other one (a
/// procedure calling only itself lies on no cycle). Cycles are numbered in
/// the order of their first procedure.
void MarkCycles(CallModel& model);

}  // namespace karvo::view
