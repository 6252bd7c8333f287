#pragma once

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers the call hierarchy of the workspace's procedures:
/// - textDocument/prepareCallHierarchy: on a procedure's name (a label or
///   an entry) or on a call that resolves to one, that procedure as the
///   one item; null elsewhere. An item spans the procedure's lines, its
///   selection is its first label, its detail its file's path (below
///   its workspace folder), and its
///   data the procedure's name, so that an item whose place has moved since
///   it was given is still found in its file by name.
/// - callHierarchy/incomingCalls: each procedure whose code calls the
///   item's, in the order of its first call, with those calls as
///   fromRanges;
/// - callHierarchy/outgoingCalls: each procedure of the workspace the
///   item's code calls (in the order of the first call), with the calls as
///   fromRanges. Calls that resolve to no procedure of the workspace
///   (external, dynamic) have no declaration to show and are left out.
/// The calls of a nested procedure are its own, not its parent's. A call
/// that stands in an included member lies in another document than its
/// caller, which fromRanges cannot tell, and is left out; so is code outside
/// every procedure, which is no caller. An item that names no procedure of
/// the workspace any longer is answered with no calls.
void AddCallHierarchy(MethodTable& methods, Workspace& workspace);

}  // namespace karvo::lsp
