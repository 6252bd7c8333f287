#include "scan/graph_diff.h"

#include <map>
#include <tuple>
#include <utility>

namespace karvo::scan {
namespace {

/// What a change is about: file, procedure and called name; a procedure's
/// own key has no name, and so sorts before the keys of its calls.
struct Key {
  std::string file;
  std::optional<std::string> procedure;
  std::optional<std::string> name;

  friend bool operator<(const Key& a, const Key& b) {
    return std::tie(a.file, a.procedure, a.name) < std::tie(b.file, b.procedure, b.name);
  }
};

/// The call sites of each edge, and each procedure as a count of 1.
using Counts = std::map<Key, std::size_t>;

// Each procedure's name after those of the procedures around it. The
// parents run in no circle (the reader sees to it).
std::vector<std::string> ProcedurePaths(const SavedGraph& graph) {
  std::vector<std::optional<std::string>> paths(graph.procedures.size());
  for (std::size_t p = 0; p < paths.size(); ++p) {
    std::vector<std::size_t> unnamed;
    for (std::optional<std::size_t> at = p; at && !paths[*at]; at = graph.procedures[*at].parent) {
      unnamed.push_back(*at);
    }
    for (auto walked = unnamed.rbegin(); walked != unnamed.rend(); ++walked) {
      const SavedProcedure& procedure = graph.procedures[*walked];
      paths[*walked] =
          procedure.parent ? *paths[*procedure.parent] + "/" + procedure.name : procedure.name;
    }
  }
  std::vector<std::string> named;
  named.reserve(paths.size());
  for (auto& path : paths) named.push_back(std::move(*path));
  return named;
}

Counts CountGraph(const SavedGraph& graph) {
  const std::vector<std::string> paths = ProcedurePaths(graph);
  Counts counts;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    counts[Key{graph.procedures[p].file, paths[p], std::nullopt}] = 1;
  }
  for (const SavedCall& call : graph.calls) {
    std::optional<std::string> caller;
    if (call.caller) caller = paths[*call.caller];
    ++counts[Key{call.file, std::move(caller), call.name}];
  }
  return counts;
}

GraphChange ChangeOf(const Key& key, std::size_t oldCount, std::size_t newCount) {
  const Change change = oldCount == 0   ? Change::kAdded
                        : newCount == 0 ? Change::kRemoved
                                        : Change::kChanged;
  return {change, key.file, key.procedure, key.name, oldCount, newCount};
}

}  // namespace

std::vector<GraphChange> DiffGraphs(const SavedGraph& oldGraph, const SavedGraph& newGraph) {
  const Counts oldCounts = CountGraph(oldGraph);
  const Counts newCounts = CountGraph(newGraph);
  std::vector<GraphChange> changes;
  // Both maps in key order, walked side by side.
  auto o = oldCounts.begin();
  auto n = newCounts.begin();
  while (o != oldCounts.end() || n != newCounts.end()) {
    if (n == newCounts.end() || (o != oldCounts.end() && o->first < n->first)) {
      changes.push_back(ChangeOf(o->first, o->second, 0));
      ++o;
    } else if (o == oldCounts.end() || n->first < o->first) {
      changes.push_back(ChangeOf(n->first, 0, n->second));
      ++n;
    } else {
      if (o->second != n->second) changes.push_back(ChangeOf(o->first, o->second, n->second));
      ++o;
      ++n;
    }
  }
  return changes;
}

}  // namespace karvo::scan
