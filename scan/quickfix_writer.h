#pragma once

#include <ostream>

#include "scan/graph.h"

namespace karvo::scan {

/// The quickfix output, an editor's jump list of the call sites in the
/// graph's order: FILE:LINE:COL: NAME (KIND, RESOLUTION).
void WriteQuickfix(const Graph& graph, std::ostream& out);

}  // namespace karvo::scan
