#pragma once

#include <ostream>

#include "scan/graph_query.h"

namespace karvo::scan {

/// The calls output of questions: one line per call reached, in the graph's
/// order, FILE:LINE:COL: CALLER calls NAME (distance N), with - as CALLER
/// outside every procedure.
void WriteReachedCalls(const CutGraph& cut, std::ostream& out);

}  // namespace karvo::scan
