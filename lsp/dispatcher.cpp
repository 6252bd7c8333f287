/*
 * Takes the protocol's messages from arrival to answer. Receive parses and sorts a body: malformed
 * ones are answered and cancellations carried out on the spot, while requests and other
 * notifications join a queue. HandleQueued later empties that queue in order, sending each
 * request's reply and then giving the idle handler its turn. The stage decides what a request or
 * notification may do, and moves only forward, from uninitialized through initialize to shutdown.
 * Exit is tracked twice: once received, no more bodies are taken; once handled, the queue stops.
 */
#include "lsp/dispatcher.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace karvo::lsp {

const char* const kNotJsonMessage = "the message body is not JSON";
const char* const kInvalidMessage =
    "the message is not a JSON-RPC 2.0 request, notification or response";
// Ends in a space because the method's name is appended to it.
const char* const kUnknownMethodMessage = "no such method: ";
const char* const kNotInitializedMessage = "the server has not been initialized";
const char* const kInitializedTwiceMessage = "the server has already been initialized";
const char* const kShutDownMessage = "the server has been shut down";
const char* const kCancelledMessage = "the request was cancelled";
const char* const kInitializeParamsMessage = "initialize needs an object of params";
const char* const kHandlerFailedMessage = "the request could not be answered: ";
const char* const kIgnoredNotificationLog = "karvo-lsp: ignored the notification ";
const char* const kFailedNotificationLog = "karvo-lsp: failed to handle the notification ";

namespace {

using nlohmann::json;

constexpr std::string_view kInitialize = "initialize";
constexpr std::string_view kInitialized = "initialized";
constexpr std::string_view kShutdown = "shutdown";
constexpr std::string_view kExit = "exit";
constexpr std::string_view kCancelRequest = "$/cancelRequest";

// A member of an object; null when the value is no object or lacks it.
const json* Member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// UTF-8 when the client offers it among capabilities.general.positionEncodings,
// whatever its place: it spares converting columns, PL/I being mostly ASCII.
PositionEncoding NegotiatedEncoding(const json& params) {
  // Each step passes a null on, so params that lack a level, or hold something else than an object
  // there, end in the UTF-16 default.
  const json* capabilities = Member(params, "capabilities");
  const json* general = capabilities != nullptr ? Member(*capabilities, "general") : nullptr;
  const json* offered = general != nullptr ? Member(*general, "positionEncodings") : nullptr;
  // The array check matters: nlohmann iterates over a plain string as one element, so a bare
  // "utf-8" would otherwise pass for an offer.
  if (offered != nullptr && offered->is_array() &&
      std::find(offered->begin(), offered->end(), "utf-8") != offered->end()) {
    return PositionEncoding::kUtf8;
  }
  return PositionEncoding::kUtf16;
}

const char* EncodingName(PositionEncoding encoding) {
  return encoding == PositionEncoding::kUtf8 ? "utf-8" : "utf-16";
}

// With position 0, rfind can match at the very start only, which makes it a test of the prefix.
bool StartsWithDollarSlash(std::string_view method) { return method.rfind("$/", 0) == 0; }

}  // namespace

// The method table and the log are held by reference and must outlive the dispatcher; methods
// registered after construction are still found.
Dispatcher::Dispatcher(const MethodTable& methods, MessageSink send, std::ostream& log)
    : methods_(methods), send_(std::move(send)), log_(log) {}

void Dispatcher::Receive(std::string_view body) {
  if (exitReceived_) return;
  // The last argument turns exceptions off: a body that does not parse gives a discarded value
  // instead of throwing.
  const json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    send_(ErrorResponse(nullptr, ErrorCode::kParseError, kNotJsonMessage));
    return;
  }
  IncomingMessage incoming = ClassifyMessage(message);
  switch (incoming.kind) {
    case IncomingMessage::Kind::kInvalid:
      send_(ErrorResponse(incoming.id, ErrorCode::kInvalidRequest, kInvalidMessage));
      return;
    case IncomingMessage::Kind::kResponse:
      return;  // the server does not wait for the answers to its requests
    case IncomingMessage::Kind::kNotification:
      // A cancellation must not queue: it would then stand behind the request it is meant to
      // overtake.
      if (incoming.method == kCancelRequest) return Cancel(incoming.params);
      exitReceived_ = incoming.method == kExit;
      break;
    case IncomingMessage::Kind::kRequest:
      break;
  }
  queue_.push_back(std::move(incoming));
}

// A request still waiting is answered now; one already answered, or an id
// never seen, leaves nothing to do.
void Dispatcher::Cancel(const json& params) {
  const json* id = Member(params, "id");
  if (id == nullptr) return;
  // The ids are compared as JSON values, so the number 1 does not cancel the string "1". The id
  // points into the cancellation's own params, not into the queue, and so survives the erase
  // below.
  const auto cancelled = [id](const IncomingMessage& queued) {
    return queued.kind == IncomingMessage::Kind::kRequest && queued.id == *id;
  };
  // The answers go out before the erase, since remove_if moves the queued messages about and would
  // spoil their ids.
  for (const IncomingMessage& queued : queue_) {
    if (cancelled(queued))
      send_(ErrorResponse(queued.id, ErrorCode::kRequestCancelled, kCancelledMessage));
  }
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), cancelled), queue_.end());
}

void Dispatcher::HandleQueued() {
  while (!queue_.empty() && !exitHandled_) {
    const IncomingMessage next = std::move(queue_.front());
    queue_.pop_front();
    if (next.kind == IncomingMessage::Kind::kRequest) {
      HandleRequest(next);
    } else {
      HandleNotification(next);
    }
  }
  // Runs even when nothing was queued, but not once exit has been handled.
  if (!exitHandled_) RunIdle();
}

void Dispatcher::RunIdle() const {
  if (stage_ == Stage::kInitialized && methods_.Idle()) methods_.Idle()();
}

void Dispatcher::HandleRequest(const IncomingMessage& request) {
  const Reply reply = Answer(request);
  if (reply.error) {
    send_(ErrorResponse(request.id, reply.error->code, reply.error->message));
  } else {
    send_(ResultResponse(request.id, reply.result));
  }
}

Reply Dispatcher::Answer(const IncomingMessage& request) {
  // Checked before the method, so that an initialize after shutdown is told of the shutdown and
  // not of a second initialize.
  if (stage_ == Stage::kShutDown) return Reply::Error(ErrorCode::kInvalidRequest, kShutDownMessage);
  if (request.method == kInitialize) {
    if (stage_ != Stage::kUninitialized) {
      return Reply::Error(ErrorCode::kInvalidRequest, kInitializedTwiceMessage);
    }
    return Initialize(request.params);
  }
  if (stage_ == Stage::kUninitialized) {
    return Reply::Error(ErrorCode::kServerNotInitialized, kNotInitializedMessage);
  }
  if (request.method == kShutdown) {
    // Must come before the stage changes, because RunIdle does nothing outside kInitialized. For
    // the same reason the call at the end of HandleQueued does not run the handler a second time.
    RunIdle();
    stage_ = Stage::kShutDown;
    return Reply::Result(nullptr);
  }
  const RequestHandler* handler = methods_.FindRequest(request.method);
  if (handler == nullptr) {
    return Reply::Error(ErrorCode::kMethodNotFound, kUnknownMethodMessage + request.method);
  }
  return CallHandler(*handler, request.params);
}

Reply Dispatcher::Initialize(const json& params) {
  // Refused before anything is stored or the stage moves, so the client can send initialize again.
  if (!params.is_object()) return Reply::Error(ErrorCode::kInvalidParams, kInitializeParamsMessage);
  session_.positionEncoding = NegotiatedEncoding(params);
  session_.initializeParams = params;
  stage_ = Stage::kInitialized;
  // The session is filled in by now, so these handlers can read the encoding and the params.
  for (const InitializeHandler& learn : methods_.Initialize()) learn(session_);
  json capabilities = methods_.Capabilities();
  // Set after the registered capabilities are copied, so the negotiated encoding wins over one
  // registered there.
  capabilities["positionEncoding"] = EncodingName(session_.positionEncoding);
  return Reply::Result({{"capabilities", std::move(capabilities)},
                        {"serverInfo", {{"name", "karvo-lsp"}, {"version", KARVO_VERSION}}}});
}

// A handler that fails (nlohmann's accessors throw on params of the wrong
// shape) costs its request an InternalError, not the server.
Reply Dispatcher::CallHandler(const RequestHandler& handler, const json& params) const {
  try {
    return handler(params);
  } catch (const std::exception& failure) {
    return Reply::Error(ErrorCode::kInternalError,
                        kHandlerFailedMessage + std::string(failure.what()));
  }
}

void Dispatcher::CallHandler(const NotificationHandler& handler,
                             const IncomingMessage& notification) const {
  try {
    handler(notification.params);
  } catch (const std::exception& failure) {
    // A notification has no id to answer to, so the log is the only place its failure can show.
    log_ << kFailedNotificationLog << notification.method << ": " << failure.what() << '\n';
  }
}

void Dispatcher::HandleNotification(const IncomingMessage& notification) {
  // Stands before the stage check, so exit works before initialize and after shutdown as well.
  if (notification.method == kExit) {
    exitHandled_ = true;
    return;
  }
  if (stage_ != Stage::kInitialized) return;
  const NotificationHandler* handler = methods_.FindNotification(notification.method);
  if (handler != nullptr) {
    CallHandler(*handler, notification);
  } else if (!StartsWithDollarSlash(notification.method) && notification.method != kInitialized) {
    log_ << kIgnoredNotificationLog << notification.method << '\n';
  }
}

}  // namespace karvo::lsp
