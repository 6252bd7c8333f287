#pragma once

#include <ostream>

#include "lsp/byte_input.h"
#include "lsp/dispatcher.h"
#include "lsp/method_table.h"

namespace karvo::lsp {

/// Serves one client: takes the messages of input as they arrive, answers
/// them on output (logging to log), and returns the exit status once an
/// exit notification has been handled or the input has ended. The messages
/// that arrived together are all taken before any is handled, so that a
/// cancel reaches a request sent just before it.
ExitStatus Serve(ByteInput& input, std::ostream& output, std::ostream& log,
                 const MethodTable& methods);

}  // namespace karvo::lsp
