#include "scan/quickfix_writer.h"

#include <string>

#include "scan/place_text.h"

namespace karvo::scan {

void WriteQuickfix(const Graph& graph, std::ostream& out) {
  std::string line;  // made whole, then written at once, as the calls format does
  for (const CallSite& call : graph.calls) {
    line.clear();
    AppendPlace(graph, call.at, line);
    line += ": ";
    line += call.name;
    line += " (";
    line += KindName(call.kind);
    line += ", ";
    line += ResolutionName(call.resolution);
    line += ")\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

}  // namespace karvo::scan
