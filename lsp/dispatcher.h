#pragma once

#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "lsp/client_session.h"
#include "lsp/jsonrpc.h"
#include "lsp/method_table.h"

namespace karvo::lsp {

/// The process's exit status: 0 when exit (or the end of the input) comes
/// after a shutdown request, 1 without one.
enum ExitStatus : int { kExitAfterShutdown = 0, kExitWithoutShutdown = 1 };

/// Takes message bodies in the order they arrive and answers every request
/// exactly once, through send. Requests and notifications wait in a queue
/// and are handled in order by HandleQueued, so that a $/cancelRequest
/// arriving meanwhile answers a waiting request RequestCancelled instead. A
/// body that is not JSON is answered ParseError, a message that is neither
/// a request, a notification nor a response InvalidRequest, both at once.
///
/// The life cycle is the protocol's: before initialize, requests are
/// answered ServerNotInitialized and notifications other than exit dropped;
/// a second initialize and every request after shutdown are answered
/// InvalidRequest; after shutdown notifications other than exit are
/// dropped. Request methods without a handler are answered MethodNotFound;
/// notifications without one are dropped, those not starting "$/" with a
/// line on the log (initialized has no line). A handler that throws answers its request
/// InternalError (a notification's failure goes to the log).
class Dispatcher {
 public:
  /// Where the server's messages go, each a whole JSON-RPC message.
  using MessageSink = std::function<void(const nlohmann::json& message)>;

  Dispatcher(const MethodTable& methods, MessageSink send, std::ostream& log);

  /// Takes one message body. After an exit notification has been received,
  /// bodies are no longer taken.
  void Receive(std::string_view body);

  /// Handles the queued requests and notifications in order, up to and
  /// including an exit notification; then, between initialize and
  /// shutdown, runs the methods' idle handler. It runs as well before a
  /// shutdown request is answered, so that no work it was left is lost.
  void HandleQueued();

  /// Whether an exit notification has been received (handled or not).
  bool ExitReceived() const { return exitReceived_; }

  /// The exit status the process ends with.
  ExitStatus Exit() const {
    return stage_ == Stage::kShutDown ? kExitAfterShutdown : kExitWithoutShutdown;
  }

  const ClientSession& Session() const { return session_; }

 private:
  enum class Stage { kUninitialized, kInitialized, kShutDown };

  void Cancel(const nlohmann::json& params);
  void HandleRequest(const IncomingMessage& request);
  Reply Answer(const IncomingMessage& request);
  Reply Initialize(const nlohmann::json& params);
  void HandleNotification(const IncomingMessage& notification);
  void RunIdle() const;
  Reply CallHandler(const RequestHandler& handler, const nlohmann::json& params) const;
  void CallHandler(const NotificationHandler& handler, const IncomingMessage& notification) const;

  const MethodTable& methods_;
  MessageSink send_;
  std::ostream& log_;
  std::deque<IncomingMessage> queue_;
  Stage stage_ = Stage::kUninitialized;
  bool exitReceived_ = false;
  bool exitHandled_ = false;
  ClientSession session_;
};

/// The texts of the errors the dispatcher answers with.
extern const char* const kNotJsonMessage;
extern const char* const kInvalidMessage;
extern const char* const kUnknownMethodMessage;
extern const char* const kNotInitializedMessage;
extern const char* const kInitializedTwiceMessage;
extern const char* const kShutDownMessage;
extern const char* const kCancelledMessage;
extern const char* const kInitializeParamsMessage;
extern const char* const kHandlerFailedMessage;
/// The log line of a notification without a handler, before its method.
extern const char* const kIgnoredNotificationLog;
/// The log line of a notification whose handler failed, before its method
/// and the failure.
extern const char* const kFailedNotificationLog;

}  // namespace karvo::lsp
