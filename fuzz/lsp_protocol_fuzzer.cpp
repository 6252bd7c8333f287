// karvo-lsp's message reader and dispatcher over arbitrary bytes. The first
// byte picks the size of the pieces the input arrives in; the rest is the
// stream. The server must not crash or hang, and must answer every request
// it took exactly once: each id as many times as requests of that id came
// before the exit notification, and id null once per body that is not JSON
// or message that is invalid without an id of its own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "lsp/jsonrpc.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace {

using karvo::lsp::IncomingMessage;
using nlohmann::json;

// How many answers each id should get (null's under "null"), from the
// messages a server takes: those up to the exit notification.
std::map<std::string, int> AnswersOwed(const std::string& stream) {
  karvo::lsp::StringInput input(stream);
  karvo::lsp::MessageReader reader(input);
  std::map<std::string, int> owed;
  for (std::string body; reader.Next(&body);) {
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
      ++owed["null"];
      continue;
    }
    const IncomingMessage incoming = karvo::lsp::ClassifyMessage(message);
    if (incoming.kind == IncomingMessage::Kind::kRequest ||
        incoming.kind == IncomingMessage::Kind::kInvalid) {
      ++owed[incoming.id.dump()];
    }
    if (incoming.kind == IncomingMessage::Kind::kNotification && incoming.method == "exit") break;
  }
  return owed;
}

std::map<std::string, int> AnswersGiven(const std::string& output) {
  karvo::lsp::StringInput input(output);
  karvo::lsp::MessageReader reader(input);
  std::map<std::string, int> given;
  for (std::string body; reader.Next(&body);) {
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded() || !message.contains("id")) std::abort();
    if (message.contains("result") == message.contains("error")) std::abort();
    ++given[message["id"].dump()];
  }
  if (reader.SkippedBytes() != 0) std::abort();
  return given;
}

karvo::lsp::MethodTable FuzzMethods() {
  karvo::lsp::MethodTable methods;
  methods.AddRequest(
      "textDocument/hover",
      [](const json& params) { return karvo::lsp::Reply::Result(params.at("position")); },
      {{"hoverProvider", true}});
  methods.AddNotification("textDocument/didOpen",
                          [](const json& params) { params.at("textDocument"); });
  return methods;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = data[0] == 0 ? SIZE_MAX : data[0];
  const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  const karvo::lsp::MethodTable methods = FuzzMethods();
  karvo::lsp::StringInput input(stream, pieceSize);
  std::ostringstream output;
  std::ostringstream log;
  const karvo::lsp::ExitStatus status = karvo::lsp::Serve(input, output, log, methods);
  if (status != karvo::lsp::kExitAfterShutdown && status != karvo::lsp::kExitWithoutShutdown) {
    std::abort();
  }
  if (AnswersGiven(output.str()) != AnswersOwed(stream)) std::abort();
  return 0;
}
