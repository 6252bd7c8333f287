#include "scan/calls_writer.h"

#include "scan/place_text.h"

namespace karvo::scan {

void WriteCalls(const Graph& graph, std::ostream& out) {
  for (const CallSite& call : graph.calls) {
    WritePlace(graph, call.at, out);
    out << ": " << (call.caller ? graph.procedures[*call.caller].name : "-") << " calls "
        << call.name << " (" << KindName(call.kind) << ", " << ResolutionName(call.resolution);
    if (call.targetAt) {
      out << ", " << graph.files[call.targetAt->file].path << ':' << call.targetAt->line;
    }
    out << ")\n";
  }
}

}  // namespace karvo::scan
