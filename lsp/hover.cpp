/*
 * Answers a hover by finding what the cursor is on in the workspace's graph and describing it in
 * plain text. Hover resolves the document and cursor, tries a call site first and a declared name
 * second, and hands the matching text and the range of the name to HoverOf. The text builders read
 * the same graph, in which procedures and files are referred to by index.
 */
#include "lsp/hover.h"

#include <cstddef>
#include <string>

#include "lsp/code_places.h"

namespace karvo::lsp {

namespace {

using nlohmann::json;

std::string PlaceText(Workspace& workspace, const scan::Location& at) {
  return ShownPath(workspace, workspace.Graph().files.at(at.file).path) + ":" +
         std::to_string(at.line);
}

std::string CallText(Workspace& workspace, const scan::CallSite& call) {
  std::string text = std::string(workspace.Graph().NameOf(call)) + ": " +
                     scan::KindName(call.kind) + ", " + scan::ResolutionName(call.resolution);
  if (call.target && call.targetAt) {
    const scan::Procedure& target = workspace.Graph().procedures[*call.target];
    text += ", to " + target.name + " at " + PlaceText(workspace, *call.targetAt);
  } else if (const char* basis = scan::BasisName(call.basis)) {
    text += std::string(", ") + basis;
  }
  return text;
}

std::string ProcedureText(Workspace& workspace, std::uint32_t p) {
  const scan::Graph& graph = workspace.Graph();
  const scan::Procedure& procedure = graph.procedures[p];
  std::string text = "procedure " + procedure.name + " at " + PlaceText(workspace, procedure.at);
  // A nested procedure names its parent; external is looked at only when there is none.
  if (procedure.parent) {
    text += ", in " + graph.procedures[*procedure.parent].name;
  } else if (procedure.external) {
    text += ", external";
  }
  if (procedure.main) text += ", OPTIONS(MAIN)";
  std::size_t callers = 0;
  // An empty target never equals p, so unresolved calls are not counted.
  for (const scan::CallSite& call : graph.calls) callers += call.target == p ? 1 : 0;
  return text + "\n" + std::to_string(callers) + (callers == 1 ? " call site" : " call sites");
}

json HoverOf(std::string text, json range) {
  return {{"contents", {{"kind", "plaintext"}, {"value", std::move(text)}}},
          {"range", std::move(range)}};
}

Reply Hover(Workspace& workspace, const json& params) {
  const RequestedDocument document = DocumentOf(workspace, params);
  if (document.refusal) return *document.refusal;
  const Cursor cursor = CursorOf(workspace, document.path, params.at("position"));
  const scan::Graph& graph = workspace.Graph();
  Places places(workspace);
  if (const scan::CallSite* call = CallAt(graph, cursor)) {
    return Reply::Result(HoverOf(CallText(workspace, *call),
                                 places.NameRange(call->at, graph.NameOf(*call).size())));
  }
  const std::optional<DeclaredName> declared = DeclarationAt(graph, cursor);
  // A null result is a successful answer meaning there is nothing to show, unlike the refusal
  // above.
  if (!declared) return Reply::Result(nullptr);
  return Reply::Result(HoverOf(ProcedureText(workspace, declared->procedure),
                               places.NameRange(declared->at, declared->length)));
}

}  // namespace

void AddHover(MethodTable& methods, Workspace& workspace) {
  methods.AddRequest("textDocument/hover",
                     [&workspace](const json& params) { return Hover(workspace, params); },
                     {{"hoverProvider", true}});
}

}  // namespace karvo::lsp
