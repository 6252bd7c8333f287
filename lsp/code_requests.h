#pragma once

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers the requests about the code of the workspace:
/// - textDocument/documentSymbol: the document's procedures nested as they
///   are, each from the line of its name to its END, with its further
///   labels and entries as children;
/// - textDocument/definition: on a called name, the label or ENTRY it
///   resolves to, in any file; on the member of an include (%INCLUDE,
///   EXEC SQL INCLUDE, -INC, ++INCLUDE), the start of the member's file, as
///   karvo-scan finds it; null elsewhere;
/// - textDocument/references: on a procedure's name (a label or an entry)
///   or on a call of it, every call site of the procedure, after its
///   declaration when context.includeDeclaration; empty elsewhere.
/// A document whose URI names no file, or (when the client named workspace
/// folders) a file outside them, is answered InvalidParams.
void AddCodeRequests(MethodTable& methods, Workspace& workspace);

}  // namespace karvo::lsp
