/*
 * Writes a call model as Graphviz DOT text in one of two shapes, chosen by proceduresKnown:
 * procedures clustered by file, or files beside the names they call. Nodes are written before
 * edges, and an edge finds its nodes only through ids made of a kind letter and an index into the
 * model, so both sides must use the same id helpers. NodesBesideProcedures decides which further
 * nodes the procedure graph needs, and DotNodeCount asks it too, which keeps the count in step
 * with the drawing.
 */
#include "view/dot_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "view/utf8.h"

namespace karvo::view {
namespace {

constexpr const char* kCycleColour = "#c00000";

// A DOT string: quoted, with quotes and backslashes escaped, so that no name
// can end the string or be read as an escape such as \N.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  // Going byte by byte is enough: in UTF-8 no byte of a longer character equals a quote or a
  // backslash.
  for (const char c : ValidUtf8(text)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Ids count from 1 and include their quotes: kind p with index 0 gives "p1". The letter keeps a
// source, a name and a procedure of the same index apart.
std::string Id(char kind, std::size_t index) {
  return std::string("\"") + kind + std::to_string(index + 1) + "\"";
}
std::string SourceId(std::size_t k) { return Id('s', k); }
std::string NameId(std::size_t c) { return Id('n', c); }
std::string ProcedureId(std::size_t p) { return Id('p', p); }
std::string OutsideId(std::size_t file) { return Id('f', file); }

// Without a caller the edge starts at the box for its file's outside code, so callerFile must then
// be a valid file index.
std::string CallerId(const Edge& edge) {
  return edge.caller ? ProcedureId(*edge.caller) : OutsideId(edge.callerFile);
}
// Without a callee the edge ends at the called name, found by its column.
std::string CalleeId(const Edge& edge) {
  return edge.callee ? ProcedureId(*edge.callee) : NameId(edge.column);
}

// The ranks text goes into the attribute list as it is, so it must be empty or end with a comma
// and a space, as "ranksep=2, " does.
void WriteHead(const std::string& label, std::string_view ranks, std::ostream& out) {
  out << "digraph calls {\n"
      << "  graph [rankdir=LR, " << ranks
      << "labelloc=t, fontname=\"Helvetica\", label=" << Quoted(label) << "];\n"
      << "  node [fontname=\"Helvetica\"];\n"
      << "  edge [fontname=\"Helvetica\", fontsize=10];\n";
}

// --- A model without procedures: files and the names they call.

void WriteSources(const CallModel& model, std::ostream& out) {
  // The braces confine the common rank and the box shape to the sources; with rankdir=LR a common
  // rank is a vertical line of nodes.
  out << "  {\n    rank=same;\n    node [shape=box];\n";
  for (std::size_t k = 0; k < model.files.size(); ++k) {
    out << "    " << SourceId(k) << " [label=" << Quoted(FileLabel(model.files[k])) << "];\n";
  }
  out << "  }\n";
}

// Names that several files call are filled and have a thick border; names the
// model does not hold in full are dashed.
void WriteNames(const CallModel& model, std::ostream& out) {
  const std::vector<std::size_t> callers = CallerCounts(model);
  out << "  {\n    rank=same;\n    node [shape=ellipse];\n";
  for (std::size_t c = 0; c < model.columns.size(); ++c) {
    const bool severalCallers = callers[c] > 1;
    std::string style = severalCallers ? "filled" : "";
    // The styles share one attribute, joined by a comma: a name with two callers that is not held
    // whole gets "filled,dashed".
    if (model.columns[c].shown != Shown::kWhole) style += style.empty() ? "dashed" : ",dashed";
    out << "    " << NameId(c) << " [label=" << Quoted(ColumnLabel(model, c));
    if (!style.empty()) out << ", style=\"" << style << "\"";
    if (severalCallers) out << ", fillcolor=\"#ffd966\", penwidth=2";
    out << "];\n";
  }
  out << "  }\n";
}

void WriteCells(const CallModel& model, std::ostream& out) {
  for (std::size_t k = 0; k < model.files.size(); ++k) {
    for (const ModelCell& cell : model.files[k].cells) {
      out << "  " << SourceId(k) << " -> " << NameId(cell.column) << " [label=\""
          << CountText(cell.count, cell.atLeast) << "\", weight=" << cell.count
          << ", penwidth=" << 1 + 0.3 * cell.count;
      // A cell may come without sites, and then has no tooltip. The site names its file by index
      // into the model's files.
      if (!cell.sites.empty()) {
        const CallSite& first = cell.sites.front();
        out << ", tooltip="
            << Quoted(model.files[first.file].path + " line " + std::to_string(first.line));
      }
      out << "];\n";
    }
  }
}

void WriteFileGraph(const CallModel& model, std::ostream& out) {
  const std::string written = model.date.empty() ? "" : " of " + model.date;
  WriteHead(model.title + written + ": filled names are called by more than one source",
            "ranksep=2, ", out);
  WriteSources(model, out);
  WriteNames(model, out);
  WriteCells(model, out);
  out << "}\n";
}

// --- A model with procedures: the procedures and what they call.

/// What the procedure graph draws besides the procedures.
struct ProcedureGraphNodes {
  /// By file: whether its code outside every procedure calls.
  std::vector<bool> outside;
  /// By column: whether it is drawn as a name that reaches no procedure.
  std::vector<bool> names;
};

ProcedureGraphNodes NodesBesideProcedures(const CallModel& model) {
  // Sized by all files and columns, so that the indices of the model serve directly. Several edges
  // may set the same flag, yet the node is drawn once.
  ProcedureGraphNodes nodes{std::vector<bool>(model.files.size(), false),
                            std::vector<bool>(model.columns.size(), false)};
  for (const Edge& edge : model.edges) {
    if (!edge.caller) nodes.outside[edge.callerFile] = true;
    if (!edge.callee) nodes.names[edge.column] = true;
  }
  return nodes;
}

void WriteProcedure(const CallModel& model, std::size_t p, std::ostream& out) {
  out << "    " << ProcedureId(p) << " [label=" << Quoted(model.procedures[p].name);
  // Tests whether a cycle is set, not its number: the first cycle has number 0 and is red as well.
  if (model.procedures[p].cycle) out << ", color=\"" << kCycleColour << "\", penwidth=2";
  out << "];\n";
}

void WriteFileClusters(const CallModel& model, const ProcedureGraphNodes& nodes,
                       std::ostream& out) {
  // Procedures are gathered first because those of one file need not be adjacent in the model;
  // within a file they keep the model's order.
  std::vector<std::vector<std::size_t>> byFile(model.files.size());
  for (std::size_t p = 0; p < model.procedures.size(); ++p) {
    byFile[model.procedures[p].file].push_back(p);
  }
  for (std::size_t file = 0; file < model.files.size(); ++file) {
    // A file with no procedures and no outside calls would give a cluster without nodes.
    if (byFile[file].empty() && !nodes.outside[file]) continue;
    // Graphviz draws a subgraph as a box of its own only when its name begins with "cluster".
    out << "  subgraph \"cluster_f" << file + 1
        << "\" {\n    label=" << Quoted(FileLabel(model.files[file])) << ";\n";
    for (const std::size_t p : byFile[file]) WriteProcedure(model, p, out);
    if (nodes.outside[file]) {
      out << "    " << OutsideId(file) << " [label=\"(outside every procedure)\", style=dashed];\n";
    }
    out << "  }\n";
  }
}

// Dynamic names are dashed: what they reach is chosen at run time.
void WriteNamesCluster(const CallModel& model, const ProcedureGraphNodes& nodes,
                       std::ostream& out) {
  if (std::none_of(nodes.names.begin(), nodes.names.end(), [](bool drawn) { return drawn; })) {
    return;
  }
  out << "  subgraph \"cluster_names\" {\n    label=\"external and dynamic\";\n"
      << "    node [shape=ellipse];\n";
  for (std::size_t c = 0; c < model.columns.size(); ++c) {
    if (!nodes.names[c]) continue;
    out << "    " << NameId(c) << " [label=" << Quoted(ColumnLabel(model, c));
    if (model.columns[c].resolution == Resolution::kDynamic) out << ", style=dashed";
    out << "];\n";
  }
  out << "  }\n";
}

bool OnOneCycle(const CallModel& model, const Edge& edge) {
  if (!edge.caller || !edge.callee) return false;
  const auto& from = model.procedures[*edge.caller].cycle;
  // The first test is needed because two unset cycles compare equal. Ends on different cycles, say
  // 0 and 1, do not count: that call only leads from one cycle to another.
  return from && from == model.procedures[*edge.callee].cycle;
}

void WriteEdges(const CallModel& model, std::ostream& out) {
  for (const Edge& edge : model.edges) {
    // Label and weight carry the full count, but the width stops growing at ten calls: a count of
    // 25 is drawn 4 wide, not 8.5.
    out << "  " << CallerId(edge) << " -> " << CalleeId(edge) << " [label=\"" << edge.count
        << "\", weight=" << edge.count << ", penwidth=" << 1 + 0.3 * std::min(edge.count, 10);
    if (OnOneCycle(model, edge)) {
      out << ", color=\"" << kCycleColour << "\", fontcolor=\"" << kCycleColour << "\"";
    }
    out << "];\n";
  }
}

void WriteProcedureGraph(const CallModel& model, std::ostream& out) {
  // The title explains the red only when some procedure is on a cycle.
  const bool cycles = std::any_of(model.procedures.begin(), model.procedures.end(),
                                  [](const ModelProcedure& procedure) { return procedure.cycle; });
  WriteHead(model.title + ": procedures by file, each call counted" +
                (cycles ? "; red ones call each other round a cycle" : ""),
            "", out);
  // A node default holds for the nodes after it, so this must precede the clusters; the names'
  // cluster sets its own shape within its braces.
  out << "  node [shape=box];\n";
  const ProcedureGraphNodes nodes = NodesBesideProcedures(model);
  WriteFileClusters(model, nodes, out);
  WriteNamesCluster(model, nodes, out);
  WriteEdges(model, out);
  out << "}\n";
}

std::size_t Drawn(const std::vector<bool>& nodes) {
  return static_cast<std::size_t>(std::count(nodes.begin(), nodes.end(), true));
}

}  // namespace

std::optional<Problem> DotWriter::Render(const CallModel& model, std::ostream& out) const {
  // Either shape can be drawn, so there is no problem to return.
  if (model.proceduresKnown) {
    WriteProcedureGraph(model, out);
  } else {
    WriteFileGraph(model, out);
  }
  return std::nullopt;
}

std::size_t DotNodeCount(const CallModel& model) {
  // The file graph draws each file and each column, called or not, so here the sizes suffice.
  if (!model.proceduresKnown) return model.files.size() + model.columns.size();
  const ProcedureGraphNodes nodes = NodesBesideProcedures(model);
  return model.procedures.size() + Drawn(nodes.outside) + Drawn(nodes.names);
}

}  // namespace karvo::view
