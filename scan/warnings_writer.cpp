#include "scan/warnings_writer.h"

#include <string>

#include "scan/place_text.h"

namespace karvo::scan {

void WriteWarnings(const Graph& graph, std::ostream& out) {
  std::string line;  // made whole, then written at once, as the calls format does
  for (const Finding& finding : graph.findings) {
    line.clear();
    AppendPlace(graph, finding.at, line);
    line += ": ";
    line += LevelName(finding.level);
    line += ": ";
    line += finding.message;
    line += " [";
    line += finding.rule;
    line += "]\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

}  // namespace karvo::scan
