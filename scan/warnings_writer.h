#pragma once

#include <ostream>

#include "scan/graph.h"

namespace karvo::scan {

/// The warnings output: the findings in the graph's order as compilers
/// write them, FILE:LINE:COL: warning: MESSAGE [RULE] (or note:).
void WriteWarnings(const Graph& graph, std::ostream& out);

}  // namespace karvo::scan
