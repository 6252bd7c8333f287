#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "scan/saved_graph.h"
#include "view/change.h"

namespace karvo::scan {

using view::Change;

/// One difference between two graphs: a procedure added or removed, or the
/// calls of one name from one procedure in one file (an edge) added, removed
/// or counted otherwise.
struct GraphChange {
  Change change = Change::kAdded;
  /// Where the procedure's first label, or the edge's calls, stand.
  std::string file;
  /// The procedure added or removed, or the one the calls stand in, as its
  /// path: its name after those of the procedures around it, OUTER/INNER;
  /// none for calls outside every procedure.
  std::optional<std::string> procedure;
  /// The called name; none for a procedure added or removed.
  std::optional<std::string> name;
  /// The edge's call sites in the old graph and in the new one.
  std::size_t oldCount = 0;
  std::size_t newCount = 0;

  bool IsProcedure() const { return !name; }
};

/// Compares the graphs: procedures keyed by their file and path (two of the
/// same path in one file are one), edges keyed by their file, calling
/// procedure's path and called name, counting their call sites. The changes
/// come sorted by file, then procedure (calls outside every procedure first),
/// a procedure's own change before its calls', then called name, each in
/// byte order.
std::vector<GraphChange> DiffGraphs(const SavedGraph& oldGraph, const SavedGraph& newGraph);

}  // namespace karvo::scan
