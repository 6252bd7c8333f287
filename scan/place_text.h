#pragma once

#include <ostream>

#include "scan/graph.h"

namespace karvo::scan {

/// Writes a place as editors jump to it, FILE:LINE:COL, the file by its path.
void WritePlace(const Graph& graph, const Location& at, std::ostream& out);

}  // namespace karvo::scan
