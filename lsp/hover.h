#pragma once

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers textDocument/hover, answered in plain text over the name the
/// cursor is on:
/// - a call: its name, kind and resolution, and where the procedure it
///   resolves to is declared, or why it is external
///   ("SUB2: call, set, to SUB2 at SUBS.pli:4";
///   "PUTX: call, external, undeclared");
/// - a procedure's name (a label or an entry): the procedure, where it is,
///   whether it is external, and how many call sites call it through any of
///   its names ("procedure SUB2 at SUBS.pli:4, external\n2 call sites").
/// Paths are shown below their workspace folder. Null elsewhere.
void AddHover(MethodTable& methods, Workspace& workspace);

}  // namespace karvo::lsp
