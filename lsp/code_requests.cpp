#include "lsp/code_requests.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lsp/text_position.h"
#include "lsp/uri.h"

namespace karvo::lsp {

const char* const kNotFileUriMessage = "the document's URI names no file: ";

namespace {

using nlohmann::json;
using scan::Location;

/// LSP's SymbolKind.Function.
constexpr int kFunctionSymbol = 12;

/// Where a request points: the document's file in the graph (none for a
/// file the graph does not hold) and the byte column, from 1, on its line.
struct Cursor {
  std::optional<std::uint32_t> file;
  std::uint32_t line = 0;  ///< from 1
  std::size_t column = 0;  ///< in bytes, from 1
};

/// Turns the graph's places into the protocol's ranges and locations.
class Places {
 public:
  explicit Places(Workspace& workspace) : workspace_(workspace) {}

  /// The position of a byte column, from 0, of a line, from 1.
  json Position(std::uint32_t file, std::uint32_t line, std::size_t byteColumn) {
    const std::string_view text = workspace_.Line(file, line);
    return {{"line", line - 1},
            {"character", CharacterColumn(text, byteColumn, workspace_.Encoding())}};
  }

  /// The range of a name of that length at a place.
  json NameRange(const Location& at, std::size_t length) {
    return {{"start", Position(at.file, at.line, at.column - 1)},
            {"end", Position(at.file, at.line, at.column - 1 + length)}};
  }

  /// The range of whole lines, first to last.
  json LinesRange(std::uint32_t file, std::uint32_t first, std::uint32_t last) {
    return {{"start", Position(file, first, 0)}, {"end", Position(file, last, std::string::npos)}};
  }

  /// The location of a name of that length at a place, with its file's URI.
  json NameLocation(const Location& at, std::size_t length) {
    return {{"uri", UriOfPath(workspace_.Graph().files[at.file].path)},
            {"range", NameRange(at, length)}};
  }

 private:
  Workspace& workspace_;
};

/// The length of the name declared at a place of a procedure: its first
/// label's, or that of a further label or entry.
std::size_t NameLength(const scan::Procedure& procedure, const Location& at) {
  for (const scan::Entry& entry : procedure.entries) {
    if (entry.at == at) return entry.name.size();
  }
  return procedure.name.size();
}

/// Whether the cursor stands on the name of that length at a place, or just
/// after it.
bool Covers(const Location& at, std::size_t length, const Cursor& cursor) {
  return cursor.file == at.file && cursor.line == at.line && cursor.column >= at.column &&
         cursor.column <= at.column + length;
}

/// The call whose name the cursor is on; null where there is none.
const scan::CallSite* CallAt(const scan::Graph& graph, const Cursor& cursor) {
  for (const scan::CallSite& call : graph.calls) {
    if (Covers(call.at, call.name.size(), cursor)) return &call;
  }
  return nullptr;
}

/// The procedure whose name (a label or an entry), or a call of which, the
/// cursor is on.
std::optional<std::uint32_t> ProcedureAt(const scan::Graph& graph, const Cursor& cursor) {
  for (std::uint32_t p = 0; p < graph.procedures.size(); ++p) {
    const scan::Procedure& procedure = graph.procedures[p];
    if (Covers(procedure.at, procedure.name.size(), cursor)) return p;
    for (const scan::Entry& entry : procedure.entries) {
      if (Covers(entry.at, entry.name.size(), cursor)) return p;
    }
  }
  const scan::CallSite* call = CallAt(graph, cursor);
  return call != nullptr ? call->target : std::nullopt;
}

Reply NotFileUri(const json& params) {
  return Reply::Error(ErrorCode::kInvalidParams,
                      kNotFileUriMessage + params.at("textDocument").at("uri").dump());
}

Cursor CursorOf(Workspace& workspace, const std::string& path, const json& position) {
  Cursor cursor;
  cursor.file = workspace.FileIndex(path);
  cursor.line = position.at("line").get<std::uint32_t>() + 1;
  if (!cursor.file) return cursor;
  const std::string_view line = workspace.Line(*cursor.file, cursor.line);
  cursor.column =
      ByteColumn(line, position.at("character").get<std::uint32_t>(), workspace.Encoding()) + 1;
  return cursor;
}

/// The document symbols of a file's procedures, nested as they are.
class SymbolTree {
 public:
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

  json Symbol(std::uint32_t p) {
    const scan::Procedure& procedure = graph_.procedures[p];
    json children = json::array();
    for (const scan::Entry& entry : procedure.entries) {
      children.push_back(Named(entry.name, "entry", entry.at, entry.at.line));
    }
    for (json& nested : SymbolsOf(children_[p])) children.push_back(std::move(nested));
    json symbol = Named(procedure.name, "procedure", procedure.at,
                        std::max(procedure.endLine, procedure.at.line));
    symbol["children"] = std::move(children);
    return symbol;
  }

  json Named(const std::string& name, const char* detail, const Location& at,
             std::uint32_t lastLine) {
    return {{"name", name},
            {"detail", detail},
            {"kind", kFunctionSymbol},
            {"range", places_.LinesRange(file_, at.line, lastLine)},
            {"selectionRange", places_.NameRange(at, name.size())}};
  }

  const scan::Graph& graph_;
  Places places_;
  std::uint32_t file_;
  std::vector<std::uint32_t> roots_;
  std::vector<std::vector<std::uint32_t>> children_;
};

Reply DocumentSymbols(Workspace& workspace, const json& params) {
  const std::optional<std::string> path = DocumentPath(params);
  if (!path) return NotFileUri(params);
  const std::optional<std::uint32_t> file = workspace.FileIndex(*path);
  if (!file) return Reply::Result(json::array());
  return Reply::Result(SymbolTree(workspace, *file).Symbols());
}

Reply Definition(Workspace& workspace, const json& params) {
  const std::optional<std::string> path = DocumentPath(params);
  if (!path) return NotFileUri(params);
  const Cursor cursor = CursorOf(workspace, *path, params.at("position"));
  const scan::Graph& graph = workspace.Graph();
  const scan::CallSite* call = CallAt(graph, cursor);
  if (call == nullptr || !call->target || !call->targetAt) return Reply::Result(nullptr);
  const std::size_t length = NameLength(graph.procedures[*call->target], *call->targetAt);
  return Reply::Result(Places(workspace).NameLocation(*call->targetAt, length));
}

Reply References(Workspace& workspace, const json& params) {
  const std::optional<std::string> path = DocumentPath(params);
  if (!path) return NotFileUri(params);
  const Cursor cursor = CursorOf(workspace, *path, params.at("position"));
  const scan::Graph& graph = workspace.Graph();
  json locations = json::array();
  const std::optional<std::uint32_t> target = ProcedureAt(graph, cursor);
  if (!target) return Reply::Result(locations);
  Places places(workspace);
  const scan::Procedure& procedure = graph.procedures[*target];
  if (params.value("/context/includeDeclaration"_json_pointer, false)) {
    locations.push_back(places.NameLocation(procedure.at, procedure.name.size()));
  }
  for (const scan::CallSite& call : graph.calls) {
    if (call.target == target) locations.push_back(places.NameLocation(call.at, call.name.size()));
  }
  return Reply::Result(locations);
}

}  // namespace

void AddCodeRequests(MethodTable& methods, Workspace& workspace) {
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
