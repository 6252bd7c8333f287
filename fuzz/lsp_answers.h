#pragma once

// What the fuzz targets of karvo-lsp check of a session: that the server
// answered every request it took exactly once.

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/jsonrpc.h"
#include "lsp/message_reader.h"

namespace karvo::lsp::fuzzing {

using nlohmann::json;

// How many answers each id should get (null's under "null"), from the
// messages a server takes: those up to the exit notification.
inline std::map<std::string, int> AnswersOwed(const std::string& stream) {
  karvo::lsp::StringInput input(stream);
  karvo::lsp::MessageReader reader(input);
  std::map<std::string, int> owed;
  for (std::string body; reader.Next(&body);) {
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
      ++owed["null"];
      continue;
    }
    const karvo::lsp::IncomingMessage incoming = karvo::lsp::ClassifyMessage(message);
    if (incoming.kind == karvo::lsp::IncomingMessage::Kind::kRequest ||
        incoming.kind == karvo::lsp::IncomingMessage::Kind::kInvalid) {
      ++owed[incoming.id.dump()];
    }
    if (incoming.kind == karvo::lsp::IncomingMessage::Kind::kNotification &&
        incoming.method == "exit") {
      break;
    }
  }
  return owed;
}

// How many answers the server gave each id; what it sent of its own
// (notifications, and requests to the client) is passed over. A message
// that is no answer of the protocol's form ends the run.
inline std::map<std::string, int> AnswersGiven(const std::string& output) {
  karvo::lsp::StringInput input(output);
  karvo::lsp::MessageReader reader(input);
  std::map<std::string, int> given;
  for (std::string body; reader.Next(&body);) {
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) std::abort();
    if (message.contains("method")) continue;
    if (!message.contains("id")) std::abort();
    if (message.contains("result") == message.contains("error")) std::abort();
    ++given[message["id"].dump()];
  }
  if (reader.SkippedBytes() != 0) std::abort();
  return given;
}

}  // namespace karvo::lsp::fuzzing
