#include "scan/warnings_writer.h"

#include <string>

#include "scan/parallel.h"
#include "scan/place_text.h"
#include "scan/rules.h"

namespace karvo::scan {

void WriteWarnings(const Graph& graph, std::ostream& out) {
  // Made and written as the calls format's lines are, on one thread: side by
  // side, the warnings of ten files of 70 MB took no less time and 10 to 20
  // MiB more at the peak, which their findings reach as they are written.
  const auto make = [&graph](std::size_t i, std::string& line) {
    const Finding& finding = graph.findings[i];
    AppendPlace(graph, finding.at, line);
    line += ": ";
    line += LevelName(finding.level);
    line += ": ";
    line += finding.message;
    line += " [";
    line += RuleOf(finding.rule).id;
    line += "]\n";
  };
  WriteInOrder(graph.findings.size(), 1, make, out);
}

}  // namespace karvo::scan
