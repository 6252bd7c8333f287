#pragma once

#include "lsp/method_table.h"
#include "lsp/outbox.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// Registers what follows the files of the workspace on disk: once the
/// client has said initialized, and if it offered dynamic registration of
/// workspace/didChangeWatchedFiles, a client/registerCapability request
/// asking it to watch the files of the PL/I extensions (those of the
/// settings, in lower and upper case) under the workspace folders; then
/// workspace/didChangeWatchedFiles, whose changes the workspace takes
/// (Workspace::DiskFileChanged). A change whose URI names no file, or of an
/// unknown type, is ignored.
void AddWatchedFiles(MethodTable& methods, Workspace& workspace, Outbox& outbox);

/// The id of the registration, as an unregistration would name it.
extern const char* const kWatchedFilesRegistration;

}  // namespace karvo::lsp
