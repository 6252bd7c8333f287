#pragma once

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers the requests about the code of the workspace:
/// - textDocument/documentSymbol: the document's procedures nested as they
///   are, each from the line of its name to its END, with its further
///   labels and entries as children;
/// - textDocument/definition: on a called name, the label or ENTRY it
///   resolves to, in any file; null elsewhere;
/// - textDocument/references: on a procedure's name (a label or an entry)
///   or on a call of it, every call site of the procedure, after its
///   declaration when context.includeDeclaration; empty elsewhere.
/// A document whose URI names no file is answered InvalidParams.
void AddCodeRequests(MethodTable& methods, Workspace& workspace);

/// The error text of a request about a URI that names no file.
extern const char* const kNotFileUriMessage;

}  // namespace karvo::lsp
