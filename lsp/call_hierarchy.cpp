/*
 * Answers the call hierarchy requests from the workspace's graph. Preparing turns a cursor into an
 * item, which the client sends back to ask for incoming or outgoing calls. An item carries no
 * graph index, so its procedure is looked up anew from its uri, selection start and name. The
 * calls are then filtered in one pass over the graph, grouped by the procedure at their other end
 * and written as items with ranges.
 */
#include "lsp/call_hierarchy.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lsp/code_places.h"
#include "lsp/uri.h"

namespace karvo::lsp {

namespace {

using nlohmann::json;

json Item(Workspace& workspace, std::uint32_t p) {
  const scan::Procedure& procedure = workspace.Graph().procedures[p];
  Places places(workspace);
  // The end line is raised to the start line if it lies before it, so the range never runs
  // backwards. The name under data is what ProcedureOfItem reads back.
  return {{"name", procedure.name},
          {"kind", kFunctionSymbol},
          {"detail", ShownPath(workspace, workspace.Graph().files[procedure.at.file].path)},
          {"uri", places.Uri(procedure.at.file)},
          {"range", places.LinesRange(procedure.at.file, procedure.at.line,
                                      std::max(procedure.endLine, procedure.at.line))},
          {"selectionRange", places.NameRange(procedure.at, procedure.name.size())},
          {"data", {{"name", procedure.name}}}};
}

/// The procedure an item stands for: the one declared at its selection's
/// start under its name, else the first of its file by that name.
std::optional<std::uint32_t> ProcedureOfItem(Workspace& workspace, const json& item) {
  const std::optional<std::string> path = PathOfUri(item.at("uri").get_ref<const std::string&>());
  if (!path) return std::nullopt;
  // An item without this name gets an empty one instead of an exception, unlike a missing uri or
  // selectionRange, where at throws.
  const std::string name = item.value("/data/name"_json_pointer, std::string());
  const Cursor cursor = CursorOf(workspace, *path, item.at("selectionRange").at("start"));
  if (!cursor.file) return std::nullopt;
  const scan::Graph& graph = workspace.Graph();
  const std::optional<DeclaredName> declared = DeclarationAt(graph, cursor);
  // The position alone is not enough: if another name is declared there, the search by name below
  // decides.
  if (declared && graph.procedures[declared->procedure].name == name) return declared->procedure;
  // With several procedures of that name in the file, the lowest index wins.
  for (std::uint32_t p = 0; p < graph.procedures.size(); ++p) {
    const scan::Procedure& procedure = graph.procedures[p];
    if (procedure.at.file == *cursor.file && procedure.name == name) return p;
  }
  return std::nullopt;
}

/// Calls gathered by the procedure at their other end, in the order each
/// procedure is first met.
class CallGroups {
 public:
  void Add(std::uint32_t procedure, const scan::CallSite& call) {
    // The size is the index a new group will take; for a known procedure emplace changes nothing
    // and found gives its group. Procedures 7, 3, 7 go to groups 0, 1, 0.
    const auto [found, added] = indexOf_.emplace(procedure, groups_.size());
    if (added) groups_.push_back({procedure, {}});
    groups_[found->second].calls.push_back(&call);
  }

  /// The groups as incoming or outgoing calls: the procedure's item under
  /// "from" or "to", the calls' ranges as fromRanges.
  json Calls(Workspace& workspace, const char* end) const {
    json calls = json::array();
    Places places(workspace);
    for (const Group& group : groups_) {
      json ranges = json::array();
      for (const scan::CallSite* call : group.calls) {
        ranges.push_back(places.NameRange(call->at, workspace.Graph().NameOf(*call).size()));
      }
      calls.push_back({{end, Item(workspace, group.procedure)}, {"fromRanges", ranges}});
    }
    return calls;
  }

 private:
  struct Group {
    std::uint32_t procedure;
    // These point into the graph's calls, so the graph must stay unchanged from Add until Calls
    // has run.
    std::vector<const scan::CallSite*> calls;
  };
  std::map<std::uint32_t, std::size_t> indexOf_;
  std::vector<Group> groups_;
};

/// Whether a call stands in its caller's own file.
bool InCallersFile(const scan::Graph& graph, const scan::CallSite& call) {
  // The protocol's fromRanges carry no uri and are read against the caller's document, so a call
  // standing in another file, such as an included one, could not be shown rightly. A call without
  // a caller is left out too.
  return call.caller && graph.procedures[*call.caller].at.file == call.at.file;
}

Reply Prepare(Workspace& workspace, const json& params) {
  const RequestedDocument document = DocumentOf(workspace, params);
  if (document.refusal) return *document.refusal;
  const Cursor cursor = CursorOf(workspace, document.path, params.at("position"));
  const std::optional<std::uint32_t> procedure = ProcedureAt(workspace.Graph(), cursor);
  // A cursor on no procedure is answered with null, not with an error.
  if (!procedure) return Reply::Result(nullptr);
  return Reply::Result(json::array({Item(workspace, *procedure)}));
}

Reply IncomingCalls(Workspace& workspace, const json& params) {
  const std::optional<std::uint32_t> callee = ProcedureOfItem(workspace, params.at("item"));
  CallGroups callers;
  const scan::Graph& graph = workspace.Graph();
  for (const scan::CallSite& call : graph.calls) {
    // The callee is tested first because two empty optionals compare equal: without it, an item
    // not found would collect every unresolved call that has a caller. As it is, such an item gets
    // an empty array.
    if (callee && call.target == callee && InCallersFile(graph, call))
      callers.Add(*call.caller, call);
  }
  return Reply::Result(callers.Calls(workspace, "from"));
}

Reply OutgoingCalls(Workspace& workspace, const json& params) {
  const std::optional<std::uint32_t> caller = ProcedureOfItem(workspace, params.at("item"));
  CallGroups callees;
  const scan::Graph& graph = workspace.Graph();
  for (const scan::CallSite& call : graph.calls) {
    // The target is tested before it serves as the group's key, so unresolved calls are left out.
    // A procedure that calls itself appears among its own callees.
    if (caller && call.caller == caller && call.target && InCallersFile(graph, call)) {
      callees.Add(*call.target, call);
    }
  }
  return Reply::Result(callees.Calls(workspace, "to"));
}

}  // namespace

// The handlers hold the workspace by reference, so it must outlive the method table. The one
// capability given with the first request covers all three in the protocol.
void AddCallHierarchy(MethodTable& methods, Workspace& workspace) {
  methods.AddRequest("textDocument/prepareCallHierarchy",
                     [&workspace](const json& params) { return Prepare(workspace, params); },
                     {{"callHierarchyProvider", true}});
  methods.AddRequest("callHierarchy/incomingCalls",
                     [&workspace](const json& params) { return IncomingCalls(workspace, params); });
  methods.AddRequest("callHierarchy/outgoingCalls",
                     [&workspace](const json& params) { return OutgoingCalls(workspace, params); });
}

}  // namespace karvo::lsp
