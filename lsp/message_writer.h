#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace karvo::lsp {

/// Writes a message as the protocol frames it, "Content-Length: N\r\n\r\n"
/// and the N bytes of its compact JSON (bytes of strings that are not UTF-8
/// written as U+FFFD), and flushes, so that the client has it at once.
void WriteMessage(std::ostream& output, const nlohmann::json& message);

}  // namespace karvo::lsp
