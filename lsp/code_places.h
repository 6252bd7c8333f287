#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "lsp/method_table.h"
#include "lsp/workspace.h"
#include "scan/graph.h"

namespace karvo::lsp {

/// The protocol's SymbolKind.Function, the kind of every procedure and entry.
constexpr int kFunctionSymbol = 12;

/// Where a request points: the document's file in the graph (none for a
/// file the graph does not hold) and the byte column, from 1, on its line.
struct Cursor {
  std::optional<std::uint32_t> file;
  std::uint32_t line = 0;  ///< from 1
  std::size_t column = 0;  ///< in bytes, from 1
};

/// The cursor of a protocol position in the document of that path.
Cursor CursorOf(Workspace& workspace, const std::string& path, const nlohmann::json& position);

/// Turns the graph's places into the protocol's positions, ranges and
/// locations, columns counted in the workspace's encoding.
class Places {
 public:
  explicit Places(Workspace& workspace) : workspace_(workspace) {}

  /// The position of a byte column, from 0, of a line, from 1.
  nlohmann::json Position(std::uint32_t file, std::uint32_t line, std::size_t byteColumn);
  /// The range of a name of that length at a place.
  nlohmann::json NameRange(const scan::Location& at, std::size_t length);
  /// The range of whole lines, first to last.
  nlohmann::json LinesRange(std::uint32_t file, std::uint32_t first, std::uint32_t last);
  /// The location of a name of that length at a place, with its file's URI.
  nlohmann::json NameLocation(const scan::Location& at, std::size_t length);
  /// The URI of a file of the graph.
  std::string Uri(std::uint32_t file);

 private:
  Workspace& workspace_;
};

/// A path as the server shows it to a reader: below the workspace folder
/// that holds it, else as it stands.
std::string ShownPath(const Workspace& workspace, const std::string& path);

/// The length of the name declared at a place of a procedure: its first
/// label's, or that of a further label or entry.
std::size_t NameLength(const scan::Procedure& procedure, const scan::Location& at);

/// Whether the cursor stands on the name of that length at a place, or just
/// after it.
bool Covers(const scan::Location& at, std::size_t length, const Cursor& cursor);

/// The call whose name the cursor is on; null where there is none.
const scan::CallSite* CallAt(const scan::Graph& graph, const Cursor& cursor);

/// A name a procedure is declared by: its first label, a further label or
/// an entry.
struct DeclaredName {
  std::uint32_t procedure = 0;
  scan::Location at;
  std::size_t length = 0;
};

/// The declared name the cursor is on.
std::optional<DeclaredName> DeclarationAt(const scan::Graph& graph, const Cursor& cursor);

/// The procedure whose name, or a call of which, the cursor is on.
std::optional<std::uint32_t> ProcedureAt(const scan::Graph& graph, const Cursor& cursor);

/// The document a request is about, or the error that answers it.
struct RequestedDocument {
  std::string path;
  /// InvalidParams for a URI that names no file, or for a file outside the
  /// workspace folders (when the client named any).
  std::optional<Reply> refusal;
};

/// The document of a request's params.textDocument.uri.
RequestedDocument DocumentOf(const Workspace& workspace, const nlohmann::json& params);

/// The error text of a request about a URI that names no file, before the URI.
extern const char* const kNotFileUriMessage;
/// The error text of a request about a file outside the workspace folders,
/// before the URI.
extern const char* const kOutsideFoldersMessage;

}  // namespace karvo::lsp
