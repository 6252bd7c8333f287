/*
 * Sorts parsed JSON values into requests, notifications, responses and invalid messages, and
 * builds the two kinds of response. ClassifyMessage checks the version first, then lets the
 * presence of "method" decide between a call and a response. Whatever fails a check goes through
 * Invalid, which keeps a usable id so that the error can still be matched to its message.
 */
#include "lsp/jsonrpc.h"

namespace karvo::lsp {
namespace {

using nlohmann::json;

// The protocol's ids are integers or strings.
bool IsRequestId(const json& id) { return id.is_number_integer() || id.is_string(); }

bool HasVersion(const json& message) {
  const auto version = message.find("jsonrpc");
  return version != message.end() && *version == "2.0";
}

IncomingMessage Invalid(const json& id) {
  IncomingMessage invalid;
  if (IsRequestId(id)) invalid.id = id;
  return invalid;
}

IncomingMessage ClassifyResponse(const json& message, const json& id) {
  IncomingMessage response;
  // Equal means both or neither are present. Presence is what counts, so "result": null is a
  // proper result.
  if (!IsRequestId(id) || message.contains("result") == message.contains("error")) {
    return Invalid(id);
  }
  response.kind = IncomingMessage::Kind::kResponse;
  response.id = id;
  return response;
}

}  // namespace

IncomingMessage ClassifyMessage(const json& message) {
  // Must come first, since value() below throws on anything but an object.
  if (!message.is_object()) return Invalid(nullptr);
  const json id = message.value("id", json());
  if (!HasVersion(message)) return Invalid(id);
  const auto method = message.find("method");
  if (method == message.end()) return ClassifyResponse(message, id);
  // Clients write "params": null for the requests that take none
  // (shutdown, exit): taken as no params.
  auto params = message.find("params");
  if (params != message.end() && params->is_null()) params = message.end();
  const bool paramsValid = params == message.end() || params->is_object() || params->is_array();
  // Asked separately because id is null both when missing and when given as null: the former makes
  // a notification, the latter an invalid message.
  const bool hasId = message.contains("id");
  if (!method->is_string() || !paramsValid || (hasId && !IsRequestId(id))) return Invalid(id);
  IncomingMessage incoming;
  incoming.kind = hasId ? IncomingMessage::Kind::kRequest : IncomingMessage::Kind::kNotification;
  incoming.id = id;
  incoming.method = method->get<std::string>();
  if (params != message.end()) incoming.params = *params;
  return incoming;
}

json ResultResponse(const json& id, json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json ErrorResponse(const json& id, ErrorCode code, std::string_view message) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", static_cast<int>(code)}, {"message", message}}}};
}

}  // namespace karvo::lsp
