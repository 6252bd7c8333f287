/*
 * Runs the loop that joins reader, dispatcher and writer: take every buffered message, handle the
 * queue, then read more.
 */
#include "lsp/server.h"

#include <string>

#include "lsp/message_reader.h"
#include "lsp/message_writer.h"

namespace karvo::lsp {

ExitStatus Serve(ByteInput& input, std::ostream& output, std::ostream& log,
                 const MethodTable& methods) {
  MessageReader reader(input);
  Dispatcher dispatcher(
      methods, [&output](const nlohmann::json& message) { WriteMessage(output, message); }, log);
  std::string body;
  for (;;) {
    ReadStep step = ReadStep::kMessage;
    while (!dispatcher.ExitReceived() &&
           (step = reader.NextBuffered(&body)) == ReadStep::kMessage) {
      dispatcher.Receive(body);
    }
    // Comes before ReadMore, so that answers do not wait for further input.
    dispatcher.HandleQueued();
    if (dispatcher.ExitReceived() || step == ReadStep::kEnd) return dispatcher.Exit();
    // The result can be dropped: once the input has ended, the next NextBuffered reports kEnd.
    reader.ReadMore();
  }
}

}  // namespace karvo::lsp
