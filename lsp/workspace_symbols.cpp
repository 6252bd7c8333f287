/*
 * Answers workspace/symbol from the call graph: the query is put in capitals, looked for in the
 * names of procedures and entries, and the sorted matches are turned into JSON with their places.
 * Matches point to names inside the graph, so they hold only while the workspace stays unchanged,
 * as it does during one request. The registered handler keeps a reference to the workspace, which
 * must outlive the method table.
 */
#include "lsp/workspace_symbols.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "lsp/code_places.h"

namespace karvo::lsp {

namespace {

using nlohmann::json;

/// A name that holds the query, and how.
struct Match {
  bool prefix = false;
  const std::string* name = nullptr;
  scan::Location at;
  const std::string* container = nullptr;
};

// Changes a to z alone; other bytes stay as they are. Names are compared as the graph holds them,
// so one with small letters would not match.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

/// The matches among a graph's names, in the order they are answered.
std::vector<Match> Matches(const scan::Graph& graph, const std::string& query) {
  std::vector<Match> matches;
  const auto take = [&](const std::string& name, const scan::Location& at,
                        const std::string* container) {
    const std::size_t found = name.find(query);
    if (found != std::string::npos) matches.push_back({found == 0, &name, at, container});
  };
  for (const scan::Procedure& procedure : graph.procedures) {
    // The parent is an index into the same list; an outermost procedure has none and gets no
    // container.
    take(procedure.name, procedure.at,
         procedure.parent ? &graph.procedures[*procedure.parent].name : nullptr);
    for (const scan::Entry& entry : procedure.entries) take(entry.name, entry.at, &procedure.name);
  }
  // Files are in byte order of their paths: a file's index orders them so.
  std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    // The prefix flags are swapped between the sides so that true sorts first: for LINE, LINE_OUT
    // comes before PRINT_LINE.
    return std::tie(b.prefix, *a.name, a.at) < std::tie(a.prefix, *b.name, b.at);
  });
  return matches;
}

Reply WorkspaceSymbols(Workspace& workspace, const json& params) {
  const std::string query = UpperCase(params.value("query", std::string()));
  json symbols = json::array();
  Places places(workspace);
  for (const Match& match : Matches(workspace.Graph(), query)) {
    json symbol = {{"name", *match.name},
                   {"kind", kFunctionSymbol},
                   {"location", places.NameLocation(match.at, match.name->size())}};
    if (match.container != nullptr) symbol["containerName"] = *match.container;
    symbols.push_back(std::move(symbol));
  }
  return Reply::Result(symbols);
}

}  // namespace

void AddWorkspaceSymbols(MethodTable& methods, Workspace& workspace) {
  methods.AddRequest(
      "workspace/symbol",
      [&workspace](const json& params) { return WorkspaceSymbols(workspace, params); },
      {{"workspaceSymbolProvider", true}});
}

}  // namespace karvo::lsp
