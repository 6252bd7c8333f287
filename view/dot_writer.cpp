#include "view/dot_writer.h"

#include <string>

#include "view/utf8.h"

namespace karvo::view {
namespace {

// A DOT string: quoted, with quotes and backslashes escaped, so that no name
// can end the string or be read as an escape such as \N.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : ValidUtf8(text)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string SourceId(std::size_t k) { return "\"s" + std::to_string(k + 1) + "\""; }
std::string NameId(std::size_t c) { return "\"n" + std::to_string(c + 1) + "\""; }

void WriteSources(const Report& report, std::ostream& out) {
  out << "  {\n    rank=same;\n    node [shape=box];\n";
  for (std::size_t k = 0; k < report.sources.size(); ++k) {
    out << "    " << SourceId(k) << " [label=" << Quoted(SourceLabel(report.sources[k])) << "];\n";
  }
  out << "  }\n";
}

// Names that several sources call are filled and have a thick border; names the
// report does not hold in full are dashed.
void WriteNames(const Report& report, std::ostream& out) {
  out << "  {\n    rank=same;\n    node [shape=ellipse];\n";
  for (std::size_t c = 0; c < report.columns.size(); ++c) {
    const bool severalCallers = CallerCount(report, c) > 1;
    std::string style = severalCallers ? "filled" : "";
    if (report.columns[c].shown != Shown::kWhole) style += style.empty() ? "dashed" : ",dashed";
    out << "    " << NameId(c) << " [label=" << Quoted(ColumnLabel(report, c));
    if (!style.empty()) out << ", style=\"" << style << "\"";
    if (severalCallers) out << ", fillcolor=\"#ffd966\", penwidth=2";
    out << "];\n";
  }
  out << "  }\n";
}

void WriteCalls(const Report& report, std::ostream& out) {
  for (std::size_t k = 0; k < report.sources.size(); ++k) {
    const Source& source = report.sources[k];
    for (std::size_t c = 0; c < source.cells.size(); ++c) {
      const Cell& cell = source.cells[c];
      if (cell.count == 0) continue;
      out << "  " << SourceId(k) << " -> " << NameId(c) << " [label=\"" << CountText(cell.count)
          << "\", weight=" << cell.count << ", penwidth=" << 1 + 0.3 * cell.count;
      if (cell.firstLine) {
        out << ", tooltip=" << Quoted(source.fileName + " line " + std::to_string(*cell.firstLine));
      }
      out << "];\n";
    }
  }
}

}  // namespace

std::optional<Problem> DotWriter::Write(const Report& report, std::ostream& out) const {
  out << "digraph calls {\n"
      << "  graph [rankdir=LR, ranksep=2, labelloc=t, fontname=\"Helvetica\", label="
      << Quoted(report.name + " of " + IsoDate(report.date) +
                ": filled names are called by more than one source")
      << "];\n"
      << "  node [fontname=\"Helvetica\"];\n"
      << "  edge [fontname=\"Helvetica\", fontsize=10];\n";
  WriteSources(report, out);
  WriteNames(report, out);
  WriteCalls(report, out);
  out << "}\n";
  return std::nullopt;
}

}  // namespace karvo::view
