#include "lsp/code_server.h"

#include "lsp/call_hierarchy.h"
#include "lsp/code_requests.h"
#include "lsp/diagnostics.h"
#include "lsp/document_sync.h"
#include "lsp/hover.h"
#include "lsp/message_writer.h"
#include "lsp/outbox.h"
#include "lsp/server.h"
#include "lsp/settings.h"
#include "lsp/watched_files.h"
#include "lsp/workspace.h"
#include "lsp/workspace_symbols.h"
#include "scan/freed_memory.h"

namespace karvo::lsp {

int ServeCode(ByteInput& input, std::ostream& output, std::ostream& log) {
  scan::ReturnLargeBlocksWhenFreed();
  Workspace workspace;
  Outbox outbox([&output](const nlohmann::json& message) { WriteMessage(output, message); });
  DiagnosticsPublisher diagnostics(workspace, outbox);
  MethodTable methods;
  AddDocumentSync(methods, workspace,
                  [&diagnostics](const std::string& path) { diagnostics.Touch(path); });
  // After each batch of messages: an index made meanwhile is taken, the
  // diagnostics published, and what the requests read of the files on disk
  // not kept for the next.
  methods.OnIdle([&diagnostics, &workspace] {
    workspace.TakeIndexIfMade();
    diagnostics.Publish();
    workspace.ForgetTexts();
  });
  AddSettings(methods, workspace, log);
  AddWatchedFiles(methods, workspace, outbox);
  AddCodeRequests(methods, workspace);
  AddCallHierarchy(methods, workspace);
  AddHover(methods, workspace);
  AddWorkspaceSymbols(methods, workspace);
  return Serve(input, output, log, methods);
}

}  // namespace karvo::lsp
