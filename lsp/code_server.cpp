#include "lsp/code_server.h"

#include "lsp/code_requests.h"
#include "lsp/document_sync.h"
#include "lsp/server.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

int ServeCode(ByteInput& input, std::ostream& output, std::ostream& log) {
  Workspace workspace;
  MethodTable methods;
  AddDocumentSync(methods, workspace);
  AddCodeRequests(methods, workspace);
  return Serve(input, output, log, methods);
}

}  // namespace karvo::lsp
