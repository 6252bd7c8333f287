#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lsp/client_session.h"
#include "lsp/jsonrpc.h"

namespace karvo::lsp {

/// A request handler's answer: a result, or an error.
struct Reply {
  /// The result that answers the request.
  static Reply Result(nlohmann::json result);
  /// The error that answers the request.
  static Reply Error(ErrorCode code, std::string message);

  nlohmann::json result;
  struct Failure {
    ErrorCode code;
    std::string message;
  };
  std::optional<Failure> error;
};

/// Answers a request from its params (null when it has none).
using RequestHandler = std::function<Reply(const nlohmann::json& params)>;
/// Takes a notification's params (null when it has none).
using NotificationHandler = std::function<void(const nlohmann::json& params)>;
/// Takes what the client said of itself, once its initialize request has
/// been accepted and before it is answered.
using InitializeHandler = std::function<void(const ClientSession& session)>;
/// Runs each time the messages that had arrived have all been handled.
using IdleHandler = std::function<void()>;

/// The methods the server handles beyond its life cycle (initialize,
/// initialized, shutdown, exit and $/cancelRequest, which the dispatcher
/// keeps): the text synchronisation and the code requests register here,
/// each with the server capabilities it brings to the initialize result.
/// The capabilities of all are merged (as a JSON merge patch), so that
/// didOpen's {"textDocumentSync": {"openClose": true}} and didChange's
/// {"textDocumentSync": {"change": 2}} make one textDocumentSync; a method
/// not registered is not announced and is answered MethodNotFound.
class MethodTable {
 public:
  /// Registers a request handler; one registered again replaces the first.
  void AddRequest(std::string method, RequestHandler handler,
                  const nlohmann::json& capabilities = nullptr);
  /// Registers a notification handler; one registered again replaces the
  /// first.
  void AddNotification(std::string method, NotificationHandler handler,
                       const nlohmann::json& capabilities = nullptr);

  /// Registers what learns of the client at initialize; each registered
  /// runs, in the order of registration.
  void OnInitialize(InitializeHandler handler) { initialize_.push_back(std::move(handler)); }

  /// Registers what runs once the messages that had arrived are handled,
  /// between initialize and shutdown; one registered again replaces the
  /// first.
  void OnIdle(IdleHandler handler) { idle_ = std::move(handler); }

  /// The handler of a request method; null when there is none.
  const RequestHandler* FindRequest(std::string_view method) const;
  /// The handler of a notification method; null when there is none.
  const NotificationHandler* FindNotification(std::string_view method) const;

  /// What learns of the client at initialize, in order.
  const std::vector<InitializeHandler>& Initialize() const { return initialize_; }
  /// What runs when the server is idle; empty when nothing does.
  const IdleHandler& Idle() const { return idle_; }

  /// The server capabilities of every registered method, merged: an object.
  const nlohmann::json& Capabilities() const { return capabilities_; }

 private:
  std::map<std::string, RequestHandler, std::less<>> requests_;
  std::map<std::string, NotificationHandler, std::less<>> notifications_;
  nlohmann::json capabilities_ = nlohmann::json::object();
  std::vector<InitializeHandler> initialize_;
  IdleHandler idle_;
};

}  // namespace karvo::lsp
