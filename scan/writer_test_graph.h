#pragma once

// A hand-built graph for the writers' tests: two files named on the command
// line (one path with a blank), a member read in place, nested procedures
// with an entry, every kind of resolution, an include found and one not,
// and findings of both levels.

#include <string_view>

#include "scan/graph.h"
#include "scan/rules.h"

namespace karvo::scan {

/// The call site, its name added to the graph's names.
inline CallSite Named(Graph& graph, CallSite call, std::string_view name) {
  call.name = graph.callNames.Add(name);
  return call;
}

inline Graph WriterTestGraph() {
  Graph graph;
  graph.files = {
      {"src/PAY MAIN.pli", 12, Margins{2, 72}},
      {"src/DEFS.inc", 3, Margins{}},
      {"src/sub/PAYSUB.pli", 8, Margins{}},
  };
  graph.procedures = {
      {"PAYMAIN", {}, {0, 2, 2}, 12, std::nullopt, true, true, {}},
      {"CALC", {{"CALC2", {0, 6, 2}}}, {0, 4, 2}, 9, 0, false, false, {}},
      {"PAYSUB", {{"PAYSUB2", {2, 5, 1}}}, {2, 1, 1}, 8, std::nullopt, true, false, {}},
  };
  graph.calls = {
      Named(graph,
            {0,
             1,
             Location{0, 4, 2},
             {0, 3, 10},
             CallKind::kCall,
             Resolution::kInternal,
             ExternalBasis::kNotExternal,
             {}},
            "CALC"),
      Named(graph,
            {1,
             std::nullopt,
             std::nullopt,
             {0, 7, 14},
             CallKind::kCall,
             Resolution::kExternal,
             ExternalBasis::kUndeclared,
             {}},
            "PRTLINE"),
      Named(graph,
            {0,
             2,
             Location{2, 5, 1},
             {0, 10, 12},
             CallKind::kFunction,
             Resolution::kSet,
             ExternalBasis::kNotExternal,
             {}},
            "PAYSUB2"),
      // Latin-1 A-umlaut: not UTF-8.
      Named(graph,
            {std::nullopt,
             std::nullopt,
             std::nullopt,
             {1, 2, 7},
             CallKind::kFetch,
             Resolution::kExternal,
             ExternalBasis::kDeclaredEntry,
             {}},
            "\xC4X"),
      Named(graph,
            {2,
             std::nullopt,
             std::nullopt,
             {2, 3, 8},
             CallKind::kCall,
             Resolution::kDynamic,
             ExternalBasis::kNotExternal,
             {}},
            "PGM.V"),
      Named(graph,
            {2,
             std::nullopt,
             std::nullopt,
             {2, 4, 30},
             CallKind::kCicsLink,
             Resolution::kExternal,
             ExternalBasis::kUndeclared,
             {}},
            "ACCT01"),
  };
  graph.includes = {
      {{0, 1, 12}, "DEFS", IncludeKind::kInclude, 1},
      {{2, 2, 10}, "MISSING", IncludeKind::kSqlInclude, std::nullopt},
  };
  graph.findings = {
      {RuleId::kExternalCall,
       Level::kNote,
       {0, 7, 14},
       "PRTLINE is defined by no scanned file",
       "PRTLINE"},
      {RuleId::kIncludeNotFound, Level::kNote, {2, 2, 10}, "member MISSING not found", "MISSING"},
      {RuleId::kUnterminated,
       Level::kWarning,
       {2, 6, 3},
       "comment left open at the end of the file",
       ""},
  };
  return graph;
}

}  // namespace karvo::scan
