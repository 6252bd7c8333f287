/*
 * Answers document symbols, definition and references out of the workspace's graph. Each handler
 * first lets DocumentOf refuse the document or give its path; definition and references then make
 * a cursor of the position and look for the include, call or procedure under it, while symbols are
 * built by a SymbolTree made for that one request. The registered handlers hold the workspace by
 * reference, so it has to outlive the method table.
 */
#include "lsp/code_requests.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lsp/code_places.h"
#include "lsp/uri.h"

namespace karvo::lsp {

namespace {

using nlohmann::json;
using scan::Location;

/// The document symbols of a file's procedures, nested as they are.
class SymbolTree {
 public:
  // Sorts the file's procedures in one pass, in graph order, into roots and the children of their
  // parents. children_ is sized for the whole graph because it is indexed by the graph's procedure
  // numbers, not by a count within the file.
  SymbolTree(Workspace& workspace, std::uint32_t file)
      : graph_(workspace.Graph()), places_(workspace), file_(file) {
    children_.resize(graph_.procedures.size());
    for (std::uint32_t p = 0; p < graph_.procedures.size(); ++p) {
      const scan::Procedure& procedure = graph_.procedures[p];
      if (procedure.at.file != file) continue;
      (procedure.parent ? children_[*procedure.parent] : roots_).push_back(p);
    }
  }

  json Symbols() { return SymbolsOf(roots_); }

 private:
  json SymbolsOf(const std::vector<std::uint32_t>& procedures) {
    json symbols = json::array();
    for (const std::uint32_t p : procedures) symbols.push_back(Symbol(p));
    return symbols;
  }

  // Calls SymbolsOf for the nested procedures, which calls back here, so the recursion goes as
  // deep as the nesting. Entries are listed before nested procedures, whichever comes first in the
  // source.
  json Symbol(std::uint32_t p) {
    const scan::Procedure& procedure = graph_.procedures[p];
    json children = json::array();
    for (const scan::Entry& entry : procedure.entries) {
      children.push_back(Named(entry.name, "entry", entry.at, entry.at.line));
    }
    // The array SymbolsOf returns lives until the loop ends, so its elements can be moved out of
    // it.
    for (json& nested : SymbolsOf(children_[p])) children.push_back(std::move(nested));
    json symbol = Named(procedure.name, "procedure", procedure.at,
                        std::max(procedure.endLine, procedure.at.line));
    symbol["children"] = std::move(children);
    return symbol;
  }

  json Named(const std::string& name, const char* detail, const Location& at,
             std::uint32_t lastLine) {
    // The range begins at column 0 of the name's own line, so it encloses the selection, as the
    // protocol demands.
    return {{"name", name},
            {"detail", detail},
            {"kind", kFunctionSymbol},
            {"range", places_.LinesRange(file_, at.line, lastLine)},
            {"selectionRange", places_.NameRange(at, name.size())}};
  }

  // Refers to the workspace's graph, so a tree must not be kept past a change of it.
  const scan::Graph& graph_;
  Places places_;
  std::uint32_t file_;
  std::vector<std::uint32_t> roots_;
  std::vector<std::vector<std::uint32_t>> children_;
};

Reply DocumentSymbols(Workspace& workspace, const json& params) {
  const RequestedDocument document = DocumentOf(workspace, params);
  if (document.refusal) return *document.refusal;
  const std::optional<std::uint32_t> file = workspace.FileIndex(document.path);
  // A document the graph does not hold gets an empty list, not an error.
  if (!file) return Reply::Result(json::array());
  return Reply::Result(SymbolTree(workspace, *file).Symbols());
}

/// The include whose member's name the cursor is on; null where there is none.
const scan::Include* IncludeAt(const scan::Graph& graph, const Cursor& cursor) {
  for (const scan::Include& include : graph.includes) {
    if (Covers(include.at, include.member.size(), cursor)) return &include;
  }
  return nullptr;
}

/// The start of the member's file, where it is found; null where not.
json MemberLocation(Workspace& workspace, const scan::Include& include) {
  const scan::Graph& graph = workspace.Graph();
  // An include that already carries a file index is answered from the graph; otherwise the
  // workspace looks the member up by name, given the path of the including file.
  const std::optional<std::string> path =
      include.file ? graph.files[*include.file].path
                   : workspace.MemberPath(include.member, graph.files[include.at.file].path);
  if (!path) return nullptr;
  // An empty range at 0:0 is the same in either encoding, so the member's text is not needed.
  const json start = {{"line", 0}, {"character", 0}};
  return {{"uri", UriOfPath(*path)}, {"range", {{"start", start}, {"end", start}}}};
}

Reply Definition(Workspace& workspace, const json& params) {
  const RequestedDocument document = DocumentOf(workspace, params);
  if (document.refusal) return *document.refusal;
  const Cursor cursor = CursorOf(workspace, document.path, params.at("position"));
  const scan::Graph& graph = workspace.Graph();
  // A cursor on an include is settled here even when its member is not found: the answer is then
  // null, and no call is looked for.
  if (const scan::Include* include = IncludeAt(graph, cursor)) {
    return Reply::Result(MemberLocation(workspace, *include));
  }
  const scan::CallSite* call = CallAt(graph, cursor);
  // There may be no call under the cursor, a call that resolves to nothing, or a target without a
  // place; each gives null.
  if (call == nullptr || !call->target || !call->targetAt) return Reply::Result(nullptr);
  // The target's place may be a further label or an entry, whose length differs from the first
  // label's: 3 for ALT, 4 for SUB2.
  const std::size_t length = NameLength(graph.procedures[*call->target], *call->targetAt);
  return Reply::Result(Places(workspace).NameLocation(*call->targetAt, length));
}

Reply References(Workspace& workspace, const json& params) {
  const RequestedDocument document = DocumentOf(workspace, params);
  if (document.refusal) return *document.refusal;
  const Cursor cursor = CursorOf(workspace, document.path, params.at("position"));
  const scan::Graph& graph = workspace.Graph();
  json locations = json::array();
  const std::optional<std::uint32_t> target = ProcedureAt(graph, cursor);
  if (!target) return Reply::Result(locations);
  Places places(workspace);
  const scan::Procedure& procedure = graph.procedures[*target];
  // A request without a context counts as not asking for the declaration.
  if (params.value("/context/includeDeclaration"_json_pointer, false)) {
    // This is the first label even when the cursor is on an entry.
    locations.push_back(places.NameLocation(procedure.at, procedure.name.size()));
  }
  for (const scan::CallSite& call : graph.calls) {
    // target holds a value here, so calls with an empty target never match. Locations follow the
    // order of graph.calls.
    if (call.target == target)
      locations.push_back(places.NameLocation(call.at, graph.NameOf(call).size()));
  }
  return Reply::Result(locations);
}

}  // namespace

void AddCodeRequests(MethodTable& methods, Workspace& workspace) {
  // The last argument is the capability that the answer to initialize announces for the method.
  methods.AddRequest(
      "textDocument/documentSymbol",
      [&workspace](const json& params) { return DocumentSymbols(workspace, params); },
      {{"documentSymbolProvider", true}});
  methods.AddRequest("textDocument/definition",
                     [&workspace](const json& params) { return Definition(workspace, params); },
                     {{"definitionProvider", true}});
  methods.AddRequest("textDocument/references",
                     [&workspace](const json& params) { return References(workspace, params); },
                     {{"referencesProvider", true}});
}

}  // namespace karvo::lsp
