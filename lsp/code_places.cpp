/*
 * Converts between the protocol's positions, which count from 0 in the negotiated encoding, and
 * the graph's places, which count lines and byte columns from 1, and finds the name that stands at
 * a place. A handler takes its path from DocumentOf, makes a Cursor of the position with CursorOf
 * and passes that to the lookups, which walk the graph in order; Places turns what they find back
 * into JSON. Columns can be converted only with the line's text at hand, which is why both
 * directions go through the Workspace.
 */
#include "lsp/code_places.h"

#include <string_view>

#include "lsp/text_position.h"
#include "lsp/uri.h"

namespace karvo::lsp {

const char* const kNotFileUriMessage = "the document's URI names no file: ";
const char* const kOutsideFoldersMessage = "the document is outside the workspace folders: ";

using nlohmann::json;
using scan::Location;

// Throws when the position lacks its line or, for a file in the graph, its character.
Cursor CursorOf(Workspace& workspace, const std::string& path, const json& position) {
  Cursor cursor;
  cursor.file = workspace.FileIndex(path);
  cursor.line = position.at("line").get<std::uint32_t>() + 1;
  // With no file there is no text to count in. The column stays 0, and Covers matches nothing
  // because an empty file equals no index.
  if (!cursor.file) return cursor;
  const std::string_view line = workspace.Line(*cursor.file, cursor.line);
  cursor.column =
      ByteColumn(line, position.at("character").get<std::uint32_t>(), workspace.Encoding()) + 1;
  return cursor;
}

// The line must be at least 1, or the unsigned subtraction wraps around.
json Places::Position(std::uint32_t file, std::uint32_t line, std::size_t byteColumn) {
  const std::string_view text = workspace_.Line(file, line);
  return {{"line", line - 1},
          {"character", CharacterColumn(text, byteColumn, workspace_.Encoding())}};
}

json Places::NameRange(const Location& at, std::size_t length) {
  return {{"start", Position(at.file, at.line, at.column - 1)},
          {"end", Position(at.file, at.line, at.column - 1 + length)}};
}

json Places::LinesRange(std::uint32_t file, std::uint32_t first, std::uint32_t last) {
  // npos asks for the end of the last line, so this relies on CharacterColumn stopping there.
  return {{"start", Position(file, first, 0)}, {"end", Position(file, last, std::string::npos)}};
}

json Places::NameLocation(const Location& at, std::size_t length) {
  return {{"uri", Uri(at.file)}, {"range", NameRange(at, length)}};
}

std::string Places::Uri(std::uint32_t file) {
  return UriOfPath(workspace_.Graph().files.at(file).path);
}

std::string ShownPath(const Workspace& workspace, const std::string& path) {
  const std::string* folder = workspace.FolderOf(path);
  if (folder == nullptr) return path;
  // Drops the separator too, unless the folder already ends in one: "/w" takes three characters
  // off "/w/A.pli", and "/" takes one off "/A.pli".
  return path.substr(folder->size() + (folder->back() == '/' ? 0 : 1));
}

std::size_t NameLength(const scan::Procedure& procedure, const Location& at) {
  for (const scan::Entry& entry : procedure.entries) {
    if (entry.at == at) return entry.name.size();
  }
  // A place that matches no further label or entry is taken to be the first label's.
  return procedure.name.size();
}

bool Covers(const Location& at, std::size_t length, const Cursor& cursor) {
  // The end is inclusive: a name of length 4 at column 9 covers columns 9 to 13, the last being
  // just after it.
  return cursor.file == at.file && cursor.line == at.line && cursor.column >= at.column &&
         cursor.column <= at.column + length;
}

const scan::CallSite* CallAt(const scan::Graph& graph, const Cursor& cursor) {
  for (const scan::CallSite& call : graph.calls) {
    if (Covers(call.at, graph.NameOf(call).size(), cursor)) return &call;
  }
  return nullptr;
}

std::optional<DeclaredName> DeclarationAt(const scan::Graph& graph, const Cursor& cursor) {
  for (std::uint32_t p = 0; p < graph.procedures.size(); ++p) {
    const scan::Procedure& procedure = graph.procedures[p];
    if (Covers(procedure.at, procedure.name.size(), cursor)) {
      return DeclaredName{p, procedure.at, procedure.name.size()};
    }
    for (const scan::Entry& entry : procedure.entries) {
      if (Covers(entry.at, entry.name.size(), cursor)) {
        return DeclaredName{p, entry.at, entry.name.size()};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::uint32_t> ProcedureAt(const scan::Graph& graph, const Cursor& cursor) {
  if (const std::optional<DeclaredName> declared = DeclarationAt(graph, cursor)) {
    return declared->procedure;
  }
  const scan::CallSite* call = CallAt(graph, cursor);
  // A call that was not resolved has an empty target, so it gives the same answer as no call at
  // all.
  return call != nullptr ? call->target : std::nullopt;
}

RequestedDocument DocumentOf(const Workspace& workspace, const json& params) {
  RequestedDocument document;
  const std::optional<std::string> path = DocumentPath(params);
  if (!path) {
    document.refusal = Reply::Error(
        ErrorCode::kInvalidParams, kNotFileUriMessage + params.at("textDocument").at("uri").dump());
    return document;
  }
  // With no folders named, this check lets every path through. Callers must look at refusal first,
  // as path stays empty when it is set.
  if (!workspace.Folders().empty() && workspace.FolderOf(*path) == nullptr) {
    document.refusal =
        Reply::Error(ErrorCode::kInvalidParams,
                     kOutsideFoldersMessage + params.at("textDocument").at("uri").dump());
    return document;
  }
  document.path = *path;
  return document;
}

}  // namespace karvo::lsp
