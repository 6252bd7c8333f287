#pragma once

#include <ostream>

#include "scan/graph.h"

namespace karvo::scan {

/// The calls output: one line per call site, in the graph's order,
/// FILE:LINE:COL: CALLER calls NAME (KIND, RESOLUTION[, TARGET-FILE:LINE]),
/// with - as CALLER outside every procedure and the target's place where
/// the call has one. The lines are made on up to threads threads.
void WriteCalls(const Graph& graph, std::ostream& out, unsigned threads = 1);

}  // namespace karvo::scan
