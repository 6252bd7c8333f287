#pragma once

#include <ostream>

#include "lsp/byte_input.h"

namespace karvo::lsp {

/// karvo-lsp's server: the workspace the client names, its documents kept in
/// step with the editor, and the requests about its code, served over the
/// protocol from input to output until exit; the exit status.
int ServeCode(ByteInput& input, std::ostream& output, std::ostream& log);

}  // namespace karvo::lsp
