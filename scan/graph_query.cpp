#include "scan/graph_query.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "scan/rules.h"

namespace karvo::scan {
namespace {

constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names as the scan reports them: ASCII letters in upper case, every other
// byte as it is.
std::string UpperCase(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = UpperCase(c);
  return upper;
}

// Whether the name is upper, case-blind; without a copy of the name, as it
// is asked of every call of the graph.
bool SameName(std::string_view name, const std::string& upper) {
  return name.size() == upper.size() &&
         std::equal(name.begin(), name.end(), upper.begin(),
                    [](char a, char b) { return UpperCase(a) == b; });
}

bool HasName(const Procedure& procedure, const std::string& upper) {
  if (SameName(procedure.name, upper)) return true;
  return std::any_of(procedure.entries.begin(), procedure.entries.end(),
                     [&](const Entry& entry) { return SameName(entry.name, upper); });
}

/// The calls of a graph by the procedure they stand in and by their target.
struct Links {
  std::vector<std::vector<std::uint32_t>> standingIn;
  std::vector<std::vector<std::uint32_t>> targeting;

  explicit Links(const Graph& graph)
      : standingIn(graph.procedures.size()), targeting(graph.procedures.size()) {
    for (std::uint32_t c = 0; c < graph.calls.size(); ++c) {
      const CallSite& call = graph.calls[c];
      if (call.caller) standingIn[*call.caller].push_back(c);
      if (call.target) targeting[*call.target].push_back(c);
    }
  }
};

/// The distance of each procedure and call from the names asked; kUnreached
/// where a walk did not come.
struct Distances {
  std::vector<std::uint32_t> procedures;
  std::vector<std::uint32_t> calls;

  explicit Distances(const Graph& graph)
      : procedures(graph.procedures.size(), kUnreached), calls(graph.calls.size(), kUnreached) {}

  /// Reaches the procedure at the distance, unless it was reached before;
  /// whether it was reached now.
  bool ReachProcedure(std::uint32_t procedure, std::uint32_t distance) {
    if (procedures[procedure] != kUnreached) return false;
    procedures[procedure] = distance;
    return true;
  }

  /// Keeps the shorter of each distance of other.
  void Merge(const Distances& other) {
    for (std::size_t p = 0; p < procedures.size(); ++p) {
      procedures[p] = std::min(procedures[p], other.procedures[p]);
    }
    for (std::size_t c = 0; c < calls.size(); ++c) calls[c] = std::min(calls[c], other.calls[c]);
  }
};

/// The names asked of one direction, found in the graph.
struct Start {
  /// The procedures that have one of the names.
  std::vector<std::uint32_t> procedures;
  /// The calls without a target whose called name is one of the names.
  std::vector<std::uint32_t> calls;
};

// Finds the names in the graph; those that nothing has go to unknown.
Start FindNames(const Graph& graph, const std::vector<std::string>& names,
                std::vector<std::string>& unknown) {
  Start start;
  for (const std::string& name : names) {
    const std::string upper = UpperCase(name);
    bool known = false;
    for (std::uint32_t p = 0; p < graph.procedures.size(); ++p) {
      if (!HasName(graph.procedures[p], upper)) continue;
      start.procedures.push_back(p);
      known = true;
    }
    for (std::uint32_t c = 0; c < graph.calls.size(); ++c) {
      const CallSite& call = graph.calls[c];
      if (!SameName(graph.NameOf(call), upper)) continue;
      known = true;
      if (!call.target) start.calls.push_back(c);
    }
    const bool told = std::any_of(unknown.begin(), unknown.end(),
                                  [&](const std::string& other) { return SameName(other, upper); });
    if (!known && !told) unknown.push_back(name);
  }
  return start;
}

// Every procedure of the start is at distance 0; the ones new in the walk.
std::vector<std::uint32_t> Begin(const Start& start, Distances& walk) {
  std::vector<std::uint32_t> frontier;
  for (std::uint32_t procedure : start.procedures) {
    if (walk.ReachProcedure(procedure, 0)) frontier.push_back(procedure);
  }
  return frontier;
}

// Breadth first along the calls, from each procedure to what it calls.
Distances WalkCallees(const Graph& graph, const Links& links, const Start& start,
                      std::uint32_t depth) {
  Distances walk(graph);
  std::vector<std::uint32_t> frontier = Begin(start, walk);
  for (std::uint32_t distance = 1; distance <= depth && !frontier.empty(); ++distance) {
    std::vector<std::uint32_t> next;
    for (std::uint32_t procedure : frontier) {
      for (std::uint32_t c : links.standingIn[procedure]) {
        walk.calls[c] = distance;
        const auto& target = graph.calls[c].target;
        if (target && walk.ReachProcedure(*target, distance)) next.push_back(*target);
      }
    }
    frontier = std::move(next);
  }
  return walk;
}

// Breadth first against the calls, from each procedure to those that call it.
Distances WalkCallers(const Graph& graph, const Links& links, const Start& start,
                      std::uint32_t depth) {
  Distances walk(graph);
  std::vector<std::uint32_t> frontier = Begin(start, walk);
  std::vector<std::uint32_t> calls = start.calls;
  for (std::uint32_t distance = 1; distance <= depth && !(frontier.empty() && calls.empty());
       ++distance) {
    for (std::uint32_t procedure : frontier) {
      calls.insert(calls.end(), links.targeting[procedure].begin(),
                   links.targeting[procedure].end());
    }
    std::vector<std::uint32_t> next;
    for (std::uint32_t c : calls) {
      if (walk.calls[c] != kUnreached) continue;
      walk.calls[c] = distance;
      const auto& caller = graph.calls[c].caller;
      if (caller && walk.ReachProcedure(*caller, distance)) next.push_back(*caller);
    }
    frontier = std::move(next);
    calls.clear();
  }
  return walk;
}

// Findings about the reading of the files rather than about a call or a
// procedure: they stand for text that no answer could see.
bool IsAboutReading(const Finding& finding) {
  switch (finding.rule) {
    case RuleId::kExternalCall:
    case RuleId::kDynamicCall:
    case RuleId::kUnusedProcedure:
    case RuleId::kCallCycle:
    case RuleId::kDuplicateExternal:
      return false;
    case RuleId::kIncludeNotFound:
    case RuleId::kIncludeCycle:
    case RuleId::kUnterminated:
    case RuleId::kNotText:
    case RuleId::kIncludeLimit:
      return true;
  }
  return true;
}

/// The new numbers of the procedures kept; none for those left out.
using Renumbering = std::vector<std::optional<std::uint32_t>>;

std::optional<std::uint32_t> Renumbered(const Renumbering& renumbering,
                                        const std::optional<std::uint32_t>& procedure) {
  return procedure ? renumbering[*procedure] : std::nullopt;
}

// The nearest procedure around this one that is kept, by its new number.
std::optional<std::uint32_t> KeptParent(const Graph& graph, const Renumbering& renumbering,
                                        std::uint32_t procedure) {
  for (auto parent = graph.procedures[procedure].parent; parent;
       parent = graph.procedures[*parent].parent) {
    if (renumbering[*parent]) return renumbering[*parent];
  }
  return std::nullopt;
}

void CutProcedures(const Graph& graph, const Distances& reached, Renumbering& renumbering,
                   Graph& cut) {
  for (std::uint32_t p = 0; p < graph.procedures.size(); ++p) {
    if (reached.procedures[p] == kUnreached) continue;
    renumbering[p] = static_cast<std::uint32_t>(cut.procedures.size());
    cut.procedures.push_back(graph.procedures[p]);
  }
  for (std::uint32_t p = 0; p < graph.procedures.size(); ++p) {
    if (renumbering[p]) cut.procedures[*renumbering[p]].parent = KeptParent(graph, renumbering, p);
  }
}

void CutCalls(const Graph& graph, const Distances& reached, const Renumbering& renumbering,
              CutGraph& cut) {
  for (std::size_t c = 0; c < graph.calls.size(); ++c) {
    if (reached.calls[c] == kUnreached) continue;
    CallSite call = graph.calls[c];
    call.caller = Renumbered(renumbering, call.caller);
    call.target = Renumbered(renumbering, call.target);
    cut.graph.calls.push_back(call);
    cut.distances.push_back(reached.calls[c]);
  }
}

void CutFindings(const Graph& graph, Graph& cut) {
  std::set<Location> kept;
  for (const Procedure& procedure : cut.procedures) kept.insert(procedure.at);
  for (const CallSite& call : cut.calls) kept.insert(call.at);
  for (const Finding& finding : graph.findings) {
    if (IsAboutReading(finding) || kept.count(finding.at) != 0) cut.findings.push_back(finding);
  }
}

}  // namespace

CutGraph CutToQuestions(const Graph& graph, const Questions& questions) {
  CutGraph cut;
  const Links links(graph);
  const std::uint32_t depth = questions.depth.value_or(kUnreached);
  const Start callers = FindNames(graph, questions.callers, cut.unknownNames);
  const Start callees = FindNames(graph, questions.callees, cut.unknownNames);
  Distances reached = WalkCallers(graph, links, callers, depth);
  reached.Merge(WalkCallees(graph, links, callees, depth));

  cut.graph.files = graph.files;
  cut.graph.includes = graph.includes;
  cut.graph.callNames = graph.callNames;
  Renumbering renumbering(graph.procedures.size());
  CutProcedures(graph, reached, renumbering, cut.graph);
  CutCalls(graph, reached, renumbering, cut);
  CutFindings(graph, cut.graph);
  return cut;
}

}  // namespace karvo::scan
