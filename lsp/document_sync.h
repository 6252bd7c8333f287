#pragma once

#include <functional>
#include <string>

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers what keeps the workspace in step with the client: its folders
/// and encoding at initialize, and textDocument/didOpen, didChange (whole
/// texts and ranges, announced as incremental), didSave (the text is
/// already known: an open document's text is what is read) and didClose.
/// A document whose URI names no file is not followed. After a document is
/// opened, changed or saved, touched is told its path.
using DocumentTouched = std::function<void(const std::string& path)>;
void AddDocumentSync(
    MethodTable& methods, Workspace& workspace,
    DocumentTouched touched = [](const std::string&) {});

}  // namespace karvo::lsp
