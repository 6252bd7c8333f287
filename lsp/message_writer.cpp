/*
 * Dumps the whole body before writing anything, since the header in front must state its size in
 * bytes.
 */
#include "lsp/message_writer.h"

#include <string>

namespace karvo::lsp {

void WriteMessage(std::ostream& output, const nlohmann::json& message) {
  // With the default error handler, dump would throw on a string that is not UTF-8.
  const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  output << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  output.flush();
}

}  // namespace karvo::lsp
