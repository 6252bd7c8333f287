#include "scan/quickfix_writer.h"

#include "scan/place_text.h"

namespace karvo::scan {

void WriteQuickfix(const Graph& graph, std::ostream& out) {
  for (const CallSite& call : graph.calls) {
    WritePlace(graph, call.at, out);
    out << ": " << call.name << " (" << KindName(call.kind) << ", "
        << ResolutionName(call.resolution) << ")\n";
  }
}

}  // namespace karvo::scan
