#pragma once

#include <string>

#include "scan/call_lines.h"
#include "scan/graph.h"
#include "view/call_model.h"

namespace karvo::scan {

/// The model that karvo-view's writers render of the graph: every file as a
/// row; a column per called name and resolution, in the order set, external,
/// dynamic, internal, each by name (a name of the set leads to its
/// procedure); a cell per file and column with every call site and the
/// procedure it stands in; the procedures; an edge per caller and callee
/// (procedure, or name that reaches none); the procedures on cycles. lines,
/// when given, are the texts of the calls' lines (ReadCallLines); it is
/// moved from.
view::CallModel ModelOfGraph(const Graph& graph, std::string title, CallLines* lines);

/// The title of the model of a scan of the paths: the path, or the first
/// path and how many more.
std::string ScanTitle(const std::vector<std::string>& paths);

}  // namespace karvo::scan
