/*
 * Matches calls to distances by index alone, so the cut graph must hold a distance for each of its
 * calls, in the same order.
 */
#include "scan/reached_calls_writer.h"

#include <cstddef>

#include "scan/place_text.h"

namespace karvo::scan {

void WriteReachedCalls(const CutGraph& cut, std::ostream& out) {
  const Graph& graph = cut.graph;
  for (std::size_t c = 0; c < graph.calls.size(); ++c) {
    const CallSite& call = graph.calls[c];
    WritePlace(graph, call.at, out);
    out << ": " << (call.caller ? graph.procedures[*call.caller].name : "-") << " calls "
        << graph.NameOf(call) << " (distance " << cut.distances[c] << ")\n";
  }
}

}  // namespace karvo::scan
