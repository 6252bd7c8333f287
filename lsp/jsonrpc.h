#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace karvo::lsp {

/// The error codes of JSON-RPC 2.0 and of the protocol that the server
/// answers with.
enum class ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
};

/// A message as the server takes it.
struct IncomingMessage {
  enum class Kind {
    kRequest,       ///< a method, params and an id to answer
    kNotification,  ///< a method and params, no id
    kResponse,      ///< an answer to a request of the server's
    kInvalid,       ///< none of them: answered InvalidRequest
  };
  Kind kind = Kind::kInvalid;
  /// The id, an integer or a string, for a request or a response; for an
  /// invalid message the id to answer with: its own where it has a usable
  /// one, else null.
  nlohmann::json id;
  std::string method;
  /// An object or an array; null when the message has none.
  nlohmann::json params;
};

/// What kind of message a JSON value is. A request or notification has
/// "jsonrpc": "2.0", a string "method" and, if any, object or array
/// "params"; a request's id is an integer or a string. A response has an
/// id and exactly one of "result" and "error". A batch (an array) is
/// invalid, since the protocol sends none.
IncomingMessage ClassifyMessage(const nlohmann::json& message);

/// The response that answers the request of that id with a result.
nlohmann::json ResultResponse(const nlohmann::json& id, nlohmann::json result);

/// The response that answers the request of that id with an error.
nlohmann::json ErrorResponse(const nlohmann::json& id, ErrorCode code, std::string_view message);

}  // namespace karvo::lsp
