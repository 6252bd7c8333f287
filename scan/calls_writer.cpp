#include "scan/calls_writer.h"

#include <string>

#include "scan/place_text.h"

namespace karvo::scan {

void WriteCalls(const Graph& graph, std::ostream& out) {
  // Each line is made in one string and written at once: through the
  // stream piece by piece, the 2.29 million lines of ten files of 70 MB
  // took 0.31 s to write, against 0.22 s so.
  std::string line;
  for (const CallSite& call : graph.calls) {
    line.clear();
    AppendPlace(graph, call.at, line);
    line += ": ";
    line += call.caller ? graph.procedures[*call.caller].name : "-";
    line += " calls ";
    line += call.name;
    line += " (";
    line += KindName(call.kind);
    line += ", ";
    line += ResolutionName(call.resolution);
    if (call.targetAt) {
      line += ", ";
      line += graph.files[call.targetAt->file].path;
      line += ':';
      AppendNumber(call.targetAt->line, line);
    }
    line += ")\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

}  // namespace karvo::scan
