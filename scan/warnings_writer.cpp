#include "scan/warnings_writer.h"

#include "scan/place_text.h"

namespace karvo::scan {

void WriteWarnings(const Graph& graph, std::ostream& out) {
  for (const Finding& finding : graph.findings) {
    WritePlace(graph, finding.at, out);
    out << ": " << LevelName(finding.level) << ": " << finding.message << " [" << finding.rule
        << "]\n";
  }
}

}  // namespace karvo::scan
