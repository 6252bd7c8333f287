#include "scan/view_model.h"

#include <algorithm>
#include <cstdint>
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

ColumnKey KeyOf(const Graph& graph, const CallSite& call) {
  return {ViewResolution(call.resolution), std::string(graph.NameOf(call))};
}

/// The columns, in the order of their keys, and the column of each call.
std::vector<std::uint32_t> AddColumns(const Graph& graph, view::CallModel& model) {
  std::map<ColumnKey, std::uint32_t> columns;
  for (const CallSite& call : graph.calls) columns.emplace(KeyOf(graph, call), 0);
  for (auto& [key, index] : columns) {
    index = static_cast<std::uint32_t>(model.columns.size());
    model.columns.push_back({key.second, view::Shown::kWhole, key.first, std::nullopt});
  }
  std::vector<std::uint32_t> ofCall;
  ofCall.reserve(graph.calls.size());
  for (const CallSite& call : graph.calls) {
    const std::uint32_t column = columns[KeyOf(graph, call)];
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
  // The cells are counted first, so that each one's sites take the room
  // they need: grown by doubling, the 2.29 million sites of ten files of
  // 70 MB raised the page's peak by 15 MiB.
  for (std::size_t c = 0; c < graph.calls.size(); ++c) {
    view::ModelCell& cell = cells[graph.calls[c].at.file][columnOfCall[c]];
    cell.column = columnOfCall[c];
    ++cell.count;
  }
  for (auto& cellsOfFile : cells) {
    for (auto& [column, cell] : cellsOfFile) {
      cell.sites.reserve(static_cast<std::size_t>(cell.count));
    }
  }
  for (std::size_t c = 0; c < graph.calls.size(); ++c) {
    const CallSite& call = graph.calls[c];
    cells[call.at.file][columnOfCall[c]].sites.push_back(
        {call.at.file, call.at.line, call.at.column, call.caller,
         lines != nullptr ? lines->ofCall[c] : std::nullopt});
  }
  for (std::size_t file = 0; file < cells.size(); ++file) {
    for (auto& [column, cell] : cells[file]) model.files[file].cells.push_back(std::move(cell));
  }
}

/// A call keyed by its edge: the caller (its file, then its procedure, 0
/// for code outside every procedure, else the procedure's id + 1), then the
/// callee (a procedure's id, else 2^32 + the name's column), each packed in
/// 64 bits, so that sorting them gives the edges in the order of callers
/// and callees.
struct KeyedCall {
  std::uint64_t caller = 0;
  std::uint64_t callee = 0;
  std::uint32_t call = 0;  ///< its index in Graph::calls

  bool SameEdge(const KeyedCall& other) const {
    return caller == other.caller && callee == other.callee;
  }
  friend bool operator<(const KeyedCall& a, const KeyedCall& b) {
    return std::tie(a.caller, a.callee, a.call) < std::tie(b.caller, b.callee, b.call);
  }
};

// Each edge takes its caller, callee and column from its first call. The
// calls are sorted by edge rather than gathered in a map of edges, and the
// edges counted before they are listed: over ten files of 70 MB, the map
// raised the page's peak by 66 MiB, the list grown by doubling by 47 MiB.
void AddEdges(const Graph& graph, const std::vector<std::uint32_t>& columnOfCall,
              view::CallModel& model) {
  std::vector<KeyedCall> keyed(graph.calls.size());
  for (std::size_t c = 0; c < graph.calls.size(); ++c) {
    const CallSite& call = graph.calls[c];
    const std::uint64_t callerFile =
        call.caller ? graph.procedures[*call.caller].at.file : call.at.file;
    const std::uint64_t caller = call.caller ? std::uint64_t{*call.caller} + 1 : 0;
    const std::uint64_t callee =
        call.target ? std::uint64_t{*call.target} : (std::uint64_t{1} << 32) + columnOfCall[c];
    keyed[c] = KeyedCall{callerFile << 32 | caller, callee, static_cast<std::uint32_t>(c)};
  }
  std::sort(keyed.begin(), keyed.end());
  std::size_t edges = keyed.empty() ? 0 : 1;
  for (std::size_t k = 1; k < keyed.size(); ++k) edges += keyed[k].SameEdge(keyed[k - 1]) ? 0 : 1;
  model.edges.reserve(model.edges.size() + edges);
  for (std::size_t first = 0; first < keyed.size();) {
    std::size_t end = first + 1;
    while (end < keyed.size() && keyed[end].SameEdge(keyed[first])) ++end;
    const std::uint32_t c = keyed[first].call;
    const CallSite& call = graph.calls[c];
    model.edges.push_back(view::Edge{call.caller,
                                     static_cast<std::uint32_t>(keyed[first].caller >> 32),
                                     call.target, columnOfCall[c], static_cast<int>(end - first)});
    first = end;
  }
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
  if (lines != nullptr) lines->ofCall = std::vector<std::optional<std::uint32_t>>();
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
