#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scan/graph.h"
#include "scan/lexer.h"
#include "view/report.h"

namespace karvo::scan {

/// One difference between karvo's report and the call graph, where it shows.
struct ExplainNote {
  std::string path;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string message;
};

/// Something that keeps the report from being explained: a line of
/// standard error, karvo-scan: PATH: reason.
struct ExplainFailure {
  std::string path;
  std::string reason;
};

struct Explanation {
  /// In path, line and column order.
  std::vector<ExplainNote> notes;
  std::vector<ExplainFailure> failures;
};

/// The bytes of a file of the scan, read again from its first byte.
using OpenBytes = std::function<std::unique_ptr<ByteSource>(const std::string& path)>;

/// What the report, read from reportPath, says otherwise than the graph of
/// the files it was written from: each of its sources is found among the
/// graph's files by its name, read again as karvo reads it (through open)
/// and compared, call by call, with the graph. The notes tell the columns
/// that are procedures of the source itself, the calls the report does not
/// count and those it counts that are no calls, the names its 8-character
/// columns merge, and the TAG lines that are not the editor's lines; a row
/// that the source as read now does not give is told too. A source of the
/// report that no file of the graph is, or a file that cannot be read
/// again, is a failure; a file of the graph that is no source of the report
/// gets a note.
Explanation ExplainReport(const view::Report& report, const std::string& reportPath,
                          const Graph& graph, const OpenBytes& open);

/// The notes as GNU lines, FILE:LINE:COL: note: MESSAGE.
void WriteExplainNotes(const std::vector<ExplainNote>& notes, std::ostream& out);

}  // namespace karvo::scan
