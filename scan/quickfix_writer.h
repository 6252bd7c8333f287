#pragma once

#include <ostream>

#include "scan/graph.h"

namespace karvo::scan {

/// The quickfix output, an editor's jump list of the call sites in the
/// graph's order: FILE:LINE:COL: NAME (KIND, RESOLUTION). The lines are
/// made on up to threads threads.
void WriteQuickfix(const Graph& graph, std::ostream& out, unsigned threads = 1);

}  // namespace karvo::scan
