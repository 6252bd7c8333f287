#pragma once

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers workspace/symbol: the names of the workspace's procedures (each
/// first label, and the further labels and entries, whose container is
/// their procedure; a nested procedure's container is the one around it)
/// that hold the query, case ignored. Names that begin with the query come
/// first, then those that hold it elsewhere, each part in order of name,
/// then path, line and column. An empty query gives every name.
void AddWorkspaceSymbols(MethodTable& methods, Workspace& workspace);

}  // namespace karvo::lsp
