/*
 * Streams the call model as compact JSON for the page's script. The punctuation is written by hand
 * and the texts go through one escaping function, so no JSON tree of the whole model is built.
 * Lists keep the model's order, because other parts of the data refer to files, columns,
 * procedures and texts by index.
 */
#include "view/page_data.h"

#include <nlohmann/json.hpp>
#include <string>

namespace karvo::view {
namespace {

void WriteText(std::string_view text, std::ostream& out) {
  const std::string json = nlohmann::json(std::string(text))
                               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string_view rest = json;
  for (std::size_t open; (open = rest.find('<')) != std::string_view::npos;) {
    out << rest.substr(0, open) << "\\u003c";
    rest.remove_prefix(open + 1);
  }
  out << rest;
}

void WriteIndex(const std::optional<std::uint32_t>& index, std::ostream& out) {
  // Tests for presence, not for the value: index 0 is a valid entry and must not become null.
  if (index) {
    out << *index;
  } else {
    out << "null";
  }
}

/// Writes the items as a JSON array, each by write.
template <typename Item, typename Write>
void WriteArray(const std::vector<Item>& items, std::ostream& out, Write write) {
  out << '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out << ',';
    write(items[i]);
  }
  out << ']';
}

void WriteSite(const CallSite& site, std::ostream& out) {
  out << '[' << site.file << ',' << site.line << ',' << site.column << ',';
  WriteIndex(site.procedure, out);
  out << ',';
  WriteIndex(site.text, out);
  out << ']';
}

void WriteCells(const CallModel& model, std::ostream& out) {
  out << '[';
  // Spans all files, since their cells form one flat array; a flag reset for each file would drop
  // the comma between two files.
  bool first = true;
  for (std::size_t k = 0; k < model.files.size(); ++k) {
    for (const ModelCell& cell : model.files[k].cells) {
      out << (first ? "[" : ",[") << k << ',' << cell.column << ',' << cell.count << ','
          << (cell.atLeast ? "true" : "false") << ',';
      WriteArray(cell.sites, out, [&](const CallSite& site) { WriteSite(site, out); });
      out << ']';
      first = false;
    }
  }
  out << ']';
}

}  // namespace

void WritePageData(const CallModel& model, std::ostream& out) {
  out << "{\"title\":";
  WriteText(model.title, out);
  out << ",\"proceduresKnown\":" << (model.proceduresKnown ? "true" : "false")
      << ",\"noCallSites\":";
  if (model.noCallSites) {
    WriteText(*model.noCallSites, out);
  } else {
    out << "null";
  }
  out << ",\"files\":";
  WriteArray(model.files, out, [&](const ModelFile& file) {
    out << "{\"label\":";
    WriteText(FileLabel(file), out);
    out << ",\"path\":";
    WriteText(file.path, out);
    out << '}';
  });
  out << ",\"columns\":";
  // Loops by index because ColumnLabel needs the column's place. The first column brings the
  // opening bracket, so an empty list needs its own [] after the loop.
  for (std::size_t c = 0; c < model.columns.size(); ++c) {
    out << (c == 0 ? "[" : ",") << "{\"label\":";
    WriteText(ColumnLabel(model, c), out);
    // The resolution's name goes out without escaping, so it must hold no character that JSON or
    // the script element would need escaped.
    out << ",\"resolution\":\"" << ResolutionName(model.columns[c].resolution) << "\",\"target\":";
    WriteIndex(model.columns[c].target, out);
    out << '}';
  }
  out << (model.columns.empty() ? "[]" : "]") << ",\"procedures\":";
  WriteArray(model.procedures, out, [&](const ModelProcedure& procedure) {
    out << "{\"name\":";
    WriteText(procedure.name, out);
    out << ",\"file\":" << procedure.file << ",\"line\":" << procedure.line
        << ",\"column\":" << procedure.column << ",\"parent\":";
    WriteIndex(procedure.parent, out);
    out << ",\"cycle\":";
    WriteIndex(procedure.cycle, out);
    out << '}';
  });
  out << ",\"edges\":";
  WriteArray(model.edges, out, [&](const Edge& edge) {
    out << '[';
    WriteIndex(edge.caller, out);
    out << ',' << edge.callerFile << ',';
    WriteIndex(edge.callee, out);
    out << ',' << edge.column << ',' << edge.count << ']';
  });
  out << ",\"texts\":";
  WriteArray(model.lineTexts, out, [&](const std::string& text) { WriteText(text, out); });
  out << ",\"cells\":";
  WriteCells(model, out);
  out << '}';
}

}  // namespace karvo::view
