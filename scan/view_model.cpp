#include "scan/view_model.h"

#include <map>
#include <tuple>
#include <utility>

namespace karvo::scan {
namespace {

using ColumnKey = std::pair<view::Resolution, std::string>;

view::Resolution ViewResolution(Resolution resolution) {
  switch (resolution) {
    case Resolution::kInternal:
      return view::Resolution::kInternal;
    case Resolution::kSet:
      return view::Resolution::kSet;
    case Resolution::kExternal:
      return view::Resolution::kExternal;
    case Resolution::kDynamic:
      break;
  }
  return view::Resolution::kDynamic;
}

ColumnKey KeyOf(const CallSite& call) { return {ViewResolution(call.resolution), call.name}; }

/// The columns, in the order of their keys, and the column of each call.
std::vector<std::uint32_t> AddColumns(const Graph& graph, view::CallModel& model) {
  std::map<ColumnKey, std::uint32_t> columns;
  for (const CallSite& call : graph.calls) columns.emplace(KeyOf(call), 0);
  for (auto& [key, index] : columns) {
    index = static_cast<std::uint32_t>(model.columns.size());
    model.columns.push_back({key.second, view::Shown::kWhole, key.first, std::nullopt});
  }
  std::vector<std::uint32_t> ofCall;
  ofCall.reserve(graph.calls.size());
  for (const CallSite& call : graph.calls) {
    const std::uint32_t column = columns[KeyOf(call)];
    if (call.resolution == Resolution::kSet) model.columns[column].target = call.target;
    ofCall.push_back(column);
  }
  return ofCall;
}

void AddFiles(const Graph& graph, view::CallModel& model) {
  for (const FileRecord& file : graph.files) {
    model.files.push_back({file.path, file.path, view::Shown::kWhole, {}});
  }
}

void AddProcedures(const Graph& graph, view::CallModel& model) {
  model.proceduresKnown = true;
  for (const Procedure& procedure : graph.procedures) {
    model.procedures.push_back({procedure.name, procedure.at.file, procedure.at.line,
                                procedure.at.column, procedure.parent, std::nullopt});
  }
}

// Calls are in file, line and column order: each file's cells take their
// sites in order.
void AddCells(const Graph& graph, const std::vector<std::uint32_t>& columnOfCall,
              const CallLines* lines, view::CallModel& model) {
  std::vector<std::map<std::uint32_t, view::ModelCell>> cells(graph.files.size());
  for (std::size_t c = 0; c < graph.calls.size(); ++c) {
    const CallSite& call = graph.calls[c];
    view::ModelCell& cell = cells[call.at.file][columnOfCall[c]];
    cell.column = columnOfCall[c];
    ++cell.count;
    cell.sites.push_back({call.at.file, call.at.line, call.at.column, call.caller,
                          lines != nullptr ? lines->ofCall[c] : std::nullopt});
  }
  for (std::size_t file = 0; file < cells.size(); ++file) {
    for (auto& [column, cell] : cells[file]) model.files[file].cells.push_back(std::move(cell));
  }
}

/// An edge's place in the order of callers (file, then procedure, code
/// outside every procedure first) and callees (procedures, then names).
using EdgeKey = std::tuple<std::uint32_t, std::int64_t, int, std::uint32_t>;

void AddEdges(const Graph& graph, const std::vector<std::uint32_t>& columnOfCall,
              view::CallModel& model) {
  std::map<EdgeKey, view::Edge> edges;
  for (std::size_t c = 0; c < graph.calls.size(); ++c) {
    const CallSite& call = graph.calls[c];
    const std::uint32_t callerFile =
        call.caller ? graph.procedures[*call.caller].at.file : call.at.file;
    const std::int64_t caller = call.caller ? std::int64_t{*call.caller} : -1;
    const EdgeKey key = call.target ? EdgeKey{callerFile, caller, 0, *call.target}
                                    : EdgeKey{callerFile, caller, 1, columnOfCall[c]};
    auto [edge, added] = edges.try_emplace(
        key, view::Edge{call.caller, callerFile, call.target, columnOfCall[c], 0});
    ++edge->second.count;
  }
  for (auto& [key, edge] : edges) model.edges.push_back(edge);
}

}  // namespace

view::CallModel ModelOfGraph(const Graph& graph, std::string title, CallLines* lines) {
  view::CallModel model;
  model.title = std::move(title);
  AddFiles(graph, model);
  const std::vector<std::uint32_t> columnOfCall = AddColumns(graph, model);
  model.namesInAll = model.columns.size();
  AddProcedures(graph, model);
  AddCells(graph, columnOfCall, lines, model);
  AddEdges(graph, columnOfCall, model);
  view::MarkCycles(model);
  if (lines != nullptr) model.lineTexts = std::move(lines->texts);
  return model;
}

std::string ScanTitle(const std::vector<std::string>& paths) {
  if (paths.empty()) return "karvo-scan";
  if (paths.size() == 1) return paths.front();
  return paths.front() + " and " + std::to_string(paths.size() - 1) +
         (paths.size() == 2 ? " more path" : " more paths");
}

}  // namespace karvo::scan
