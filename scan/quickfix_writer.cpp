/*
 * Makes one line of text per call site and leaves it to WriteInOrder to put the lines out in the
 * graph's order.
 */
#include "scan/quickfix_writer.h"

#include <string>

#include "scan/parallel.h"
#include "scan/place_text.h"

namespace karvo::scan {

void WriteQuickfix(const Graph& graph, std::ostream& out, unsigned threads) {
  // Made and written as the calls format's lines are.
  const auto make = [&graph](std::size_t i, std::string& line) {
    // Lines may be made on several threads: this only reads the graph and appends to the line it
    // is given.
    const CallSite& call = graph.calls[i];
    AppendPlace(graph, call.at, line);
    line += ": ";
    line += graph.NameOf(call);
    line += " (";
    line += KindName(call.kind);
    line += ", ";
    line += ResolutionName(call.resolution);
    line += ")\n";
  };
  WriteInOrder(graph.calls.size(), threads, make, out);
}

}  // namespace karvo::scan
