#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/graph.h"

namespace karvo::scan {

/// What --callers, --callees and --depth ask of a graph. A name stands for
/// every procedure that has it as its name or as one of its entries, in any
/// file, and for every call of that name; names are compared case-blind.
struct Questions {
  /// The names whose callers are asked for, as given.
  std::vector<std::string> callers;
  /// The names whose callees are asked for, as given.
  std::vector<std::string> callees;
  /// The farthest distance followed; none: as far as the calls go.
  std::optional<std::uint32_t> depth;

  bool Asked() const { return !callers.empty() || !callees.empty(); }
};

/// The part of a graph that questions reach.
struct CutGraph {
  /// Every file of the graph and every include; of the procedures those
  /// reached, of the calls those reached, each list in the graph's order,
  /// with callers, targets and parents renumbered (a parent is the nearest
  /// procedure around that is reached too, none when there is none); of the
  /// findings those at a call or procedure kept, and every finding about the
  /// reading of the files, which bounds every answer.
  Graph graph;
  /// The distance of each call of graph.calls, in the same order: the
  /// shortest over the questions that reach it.
  std::vector<std::uint32_t> distances;
  /// The names asked for that no procedure, entry or call has, as given.
  std::vector<std::string> unknownNames;
};

/// Cuts the graph to what the questions reach.
///
/// The callees of a name at distance 1 are the calls that stand directly in
/// its procedures; at distance N + 1 the calls standing in a procedure that
/// a call at distance N targets. The callers of a name at distance 1 are the
/// calls of it (of its procedures, or of the name where a call has no
/// target); at distance N + 1 the calls of a procedure in which a call at
/// distance N stands. Each call is reached once, at its shortest distance;
/// cycles end where they come round. A procedure is reached when it has the
/// name asked, or a call reached stands in it or targets it.
CutGraph CutToQuestions(const Graph& graph, const Questions& questions);

}  // namespace karvo::scan
