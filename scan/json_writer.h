#pragma once

#include <ostream>

#include "scan/graph.h"

namespace karvo::scan {

/// The json output: the whole graph as one JSON object, every list in the
/// graph's order and every key always there (null where a value is absent),
/// names and paths with what is not UTF-8 replaced by U+FFFD, byte by byte.
void WriteJson(const Graph& graph, std::ostream& out);

}  // namespace karvo::scan
