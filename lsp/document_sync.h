#pragma once

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers what keeps the workspace in step with the client: its folders
/// and encoding at initialize, and textDocument/didOpen, didChange (whole
/// texts and ranges, announced as incremental), didSave (the text is
/// already known: an open document's text is what is read) and didClose.
/// A document whose URI names no file is not followed.
void AddDocumentSync(MethodTable& methods, Workspace& workspace);

}  // namespace karvo::lsp
