/*
 * Drives a Dispatcher through whole JSON-RPC messages and checks what it sends, logs and gives as
 * exit status. The fixture collects the sent messages in a vector; Exchange feeds in a batch of
 * bodies, handles the queue once and returns what that batch alone produced. Since a batch is
 * received completely before it is handled, a test can place a cancellation behind the request it
 * concerns. The life cycle carries over from one exchange to the next within a test, so the order
 * of the steps matters.
 */
#include "lsp/dispatcher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace karvo::lsp {
namespace {

using nlohmann::json;

const char* const kInitialize =
    R"({"jsonrpc":"2.0","id":"init","method":"initialize","params":{"capabilities":{}}})";
const char* const kShutdown = R"({"jsonrpc":"2.0","id":"down","method":"shutdown"})";
const char* const kExit = R"({"jsonrpc":"2.0","method":"exit"})";

// Null params leave the member out altogether, which is how the tests send a request without
// params.
json Request(const json& id, const std::string& method, const json& params = nullptr) {
  json request = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
  if (!params.is_null()) request["params"] = params;
  return request;
}

json Notification(const std::string& method, const json& params = nullptr) {
  json notification = {{"jsonrpc", "2.0"}, {"method", method}};
  if (!params.is_null()) notification["params"] = params;
  return notification;
}

// Expected errors are built with the same ErrorResponse the dispatcher uses, so the tests compare
// id, code and text but do not pin down the layout of an error.
json Error(const json& id, ErrorCode code, const std::string& message) {
  return ErrorResponse(id, code, message);
}

class DispatcherTest : public ::testing::Test {
 protected:
  // Takes the messages, handles the queue, and gives what was sent meanwhile.
  std::vector<json> Exchange(const std::vector<std::string>& bodies) {
    // Without this, a comparison would also see the answers of earlier exchanges.
    sent.clear();
    for (const std::string& body : bodies) dispatcher.Receive(body);
    dispatcher.HandleQueued();
    return sent;
  }
  std::vector<json> ExchangeMessage(const json& message) { return Exchange({message.dump()}); }

  // The one message expected is the answer to initialize. The assertion checks their number and
  // not whether the answer is an error.
  void Initialize() { ASSERT_EQ(Exchange(std::vector<std::string>{kInitialize}).size(), 1U); }

  MethodTable methods;
  std::vector<json> sent;
  std::ostringstream log;
  // Declared last because it refers to the members above: they are built before it and destroyed
  // after it.
  Dispatcher dispatcher{methods, [this](const json& message) { sent.push_back(message); }, log};
};

// Two notifications each bring one half of textDocumentSync, and the answer must hold both,
// openClose and change, in one object. The client offers no encodings here, so utf-16 is
// announced.
TEST_F(DispatcherTest, InitializeAnnouncesTheRegisteredMethodsMerged) {
  methods.AddNotification("textDocument/didOpen", [](const json&) {},
                          {{"textDocumentSync", {{"openClose", true}}}});
  methods.AddNotification("textDocument/didChange", [](const json&) {},
                          {{"textDocumentSync", {{"change", 2}}}});
  methods.AddRequest("textDocument/hover", [](const json&) { return Reply::Result(nullptr); },
                     {{"hoverProvider", true}});
  EXPECT_EQ(Exchange(std::vector<std::string>{kInitialize}),
            std::vector<json>{ResultResponse(
                "init", {{"capabilities",
                          {{"hoverProvider", true},
                           {"positionEncoding", "utf-16"},
                           {"textDocumentSync", {{"openClose", true}, {"change", 2}}}}},
                         {"serverInfo", {{"name", "karvo-lsp"}, {"version", KARVO_VERSION}}}})});
  EXPECT_EQ(dispatcher.Session().initializeParams, json::parse(R"({"capabilities":{}})"));
}

TEST_F(DispatcherTest, NegotiatesThePositionEncoding) {
  struct EncodingCase {
    const char* capabilities;
    const char* announced;
    PositionEncoding encoding;
  };
  // The cases with utf-8 show that its place in the list does not matter. The last three have the
  // wrong shape at one level each: a string for the list, an array for general, a string for the
  // capabilities. They must fall back to utf-16 without failing.
  const std::vector<EncodingCase> cases = {
      {R"({})", "utf-16", PositionEncoding::kUtf16},
      {R"({"general":{"positionEncodings":["utf-16"]}})", "utf-16", PositionEncoding::kUtf16},
      {R"({"general":{"positionEncodings":["utf-32"]}})", "utf-16", PositionEncoding::kUtf16},
      {R"({"general":{"positionEncodings":["utf-8"]}})", "utf-8", PositionEncoding::kUtf8},
      {R"({"general":{"positionEncodings":["utf-16","utf-32","utf-8"]}})", "utf-8",
       PositionEncoding::kUtf8},
      {R"({"general":{"positionEncodings":"utf-8"}})", "utf-16", PositionEncoding::kUtf16},
      {R"({"general":["utf-8"]})", "utf-16", PositionEncoding::kUtf16},
      {R"("utf-8")", "utf-16", PositionEncoding::kUtf16},
  };
  for (const EncodingCase& encoding : cases) {
    MethodTable none;
    std::vector<json> answers;
    // Each case needs its own dispatcher, as a second initialize on the same one would be refused.
    Dispatcher fresh(
        none, [&answers](const json& message) { answers.push_back(message); }, log);
    fresh.Receive(
        Request(1, "initialize", {{"capabilities", json::parse(encoding.capabilities)}}).dump());
    fresh.HandleQueued();
    ASSERT_EQ(answers.size(), 1U) << encoding.capabilities;
    EXPECT_EQ(answers[0]["result"]["capabilities"]["positionEncoding"], encoding.announced)
        << encoding.capabilities;
    EXPECT_EQ(fresh.Session().positionEncoding, encoding.encoding) << encoding.capabilities;
  }
}

TEST_F(DispatcherTest, AnswersMessagesThatCannotBeTakenWithTheirErrors) {
  struct ErrorCase {
    std::string body;
    json answer;
  };
  // The first three bodies do not parse: one is cut off, one is empty, one holds a byte that is
  // not UTF-8. The others are JSON but no valid message: an array, a missing jsonrpc member,
  // params that are a plain number, a method that is a number. Where the message has a usable id,
  // 3 or "q", the error carries it; otherwise the id is null.
  const std::vector<ErrorCase> cases = {
      {"{\"jsonrpc\":\"2.0\",\"id\":1,", Error(nullptr, ErrorCode::kParseError, kNotJsonMessage)},
      {"", Error(nullptr, ErrorCode::kParseError, kNotJsonMessage)},
      {"{\"a\":\"\xff\"}", Error(nullptr, ErrorCode::kParseError, kNotJsonMessage)},
      {R"([{"jsonrpc":"2.0","id":1,"method":"shutdown"}])",
       Error(nullptr, ErrorCode::kInvalidRequest, kInvalidMessage)},
      {R"({"id":3,"method":"shutdown"})", Error(3, ErrorCode::kInvalidRequest, kInvalidMessage)},
      {R"({"jsonrpc":"2.0","id":"q","method":"x","params":1})",
       Error("q", ErrorCode::kInvalidRequest, kInvalidMessage)},
      {R"({"jsonrpc":"2.0","method":5})",
       Error(nullptr, ErrorCode::kInvalidRequest, kInvalidMessage)},
  };
  for (const ErrorCase& error : cases) {
    EXPECT_EQ(Exchange(std::vector<std::string>{error.body}), std::vector<json>{error.answer})
        << error.body;
  }
}

TEST_F(DispatcherTest, AnswersRequestsByTheLifeCycle) {
  EXPECT_EQ(ExchangeMessage(Request(1, "textDocument/hover")),
            std::vector<json>{Error(1, ErrorCode::kServerNotInitialized, kNotInitializedMessage)});
  EXPECT_EQ(ExchangeMessage(Request(2, "shutdown")),
            std::vector<json>{Error(2, ErrorCode::kServerNotInitialized, kNotInitializedMessage)});
  // The refused initialize must leave the dispatcher uninitialized, or the proper one that follows
  // would be answered as a second one.
  EXPECT_EQ(ExchangeMessage(Request(3, "initialize", json::array())),
            std::vector<json>{Error(3, ErrorCode::kInvalidParams, kInitializeParamsMessage)});
  Initialize();
  EXPECT_EQ(ExchangeMessage(Request(4, "initialize", json::object())),
            std::vector<json>{Error(4, ErrorCode::kInvalidRequest, kInitializedTwiceMessage)});
  EXPECT_EQ(ExchangeMessage(Request(5, "textDocument/hover")),
            std::vector<json>{Error(5, ErrorCode::kMethodNotFound,
                                    std::string(kUnknownMethodMessage) + "textDocument/hover")});
  // A request is owed an answer even when its method starts with "$/"; the silent treatment of
  // that prefix is for notifications.
  EXPECT_EQ(ExchangeMessage(Request(6, "$/unknown")),
            std::vector<json>{Error(6, ErrorCode::kMethodNotFound,
                                    std::string(kUnknownMethodMessage) + "$/unknown")});
  EXPECT_EQ(dispatcher.Exit(), kExitWithoutShutdown);
  EXPECT_EQ(Exchange(std::vector<std::string>{kShutdown}),
            std::vector<json>{ResultResponse("down", nullptr)});
  EXPECT_EQ(dispatcher.Exit(), kExitAfterShutdown);
  // All three get the same error, initialize included, because the shutdown stage is checked
  // before the method is looked at.
  for (const char* method : {"shutdown", "initialize", "textDocument/hover"}) {
    EXPECT_EQ(ExchangeMessage(Request(7, method, json::object())),
              std::vector<json>{Error(7, ErrorCode::kInvalidRequest, kShutDownMessage)})
        << method;
  }
}

TEST_F(DispatcherTest, CallsRegisteredHandlersInTheOrderOfTheMessages) {
  std::vector<std::string> calls;
  methods.AddNotification("textDocument/didOpen",
                          [&calls](const json& params) { calls.push_back(params.dump()); });
  methods.AddRequest("textDocument/hover", [&calls](const json& params) {
    calls.push_back("hover " + params.dump());
    return Reply::Result({{"contents", "PAYCALC"}});
  });
  methods.AddRequest("textDocument/definition", [](const json&) {
    return Reply::Error(ErrorCode::kInvalidParams, "no place");
  });
  // The request below comes with an empty object, so at() throws, and the exception must turn into
  // an InternalError.
  methods.AddRequest("textDocument/references",
                     [](const json& params) { return Reply::Result(params.at("missing")); });
  // Before initialize, notifications are dropped.
  EXPECT_EQ(ExchangeMessage(Notification("textDocument/didOpen", {{"n", 0}})), std::vector<json>{});
  Initialize();
  // Four messages give two answers, since notifications have none. An error a handler returns is
  // sent as it stands, with its own code and text.
  EXPECT_EQ(Exchange({Notification("textDocument/didOpen", {{"n", 1}}).dump(),
                      Request(1, "textDocument/hover", {{"n", 2}}).dump(),
                      Notification("textDocument/didOpen", {{"n", 3}}).dump(),
                      Request(2, "textDocument/definition", json::object()).dump()}),
            (std::vector<json>{ResultResponse(1, {{"contents", "PAYCALC"}}),
                               Error(2, ErrorCode::kInvalidParams, "no place")}));
  // The notification with n 0 is missing because it came before initialize, and the definition
  // handler records nothing, which leaves three calls in the order of arrival.
  EXPECT_EQ(calls, (std::vector<std::string>{R"({"n":1})", R"(hover {"n":2})", R"({"n":3})"}));
  const std::vector<json> failed =
      ExchangeMessage(Request(3, "textDocument/references", json::object()));
  ASSERT_EQ(failed.size(), 1U);
  EXPECT_EQ(failed[0]["error"]["code"], static_cast<int>(ErrorCode::kInternalError));
  // Only the start of the text is compared, as what follows is the JSON library's own wording.
  EXPECT_EQ(failed[0]["error"]["message"].get<std::string>().rfind(kHandlerFailedMessage, 0), 0U);
}

TEST_F(DispatcherTest, DropsNotificationsWithoutHandlersLoggingThoseNotOfTheProtocol) {
  methods.AddNotification("failing", [](const json& params) { params.at("x"); });
  EXPECT_EQ(ExchangeMessage(Notification("custom/before")), std::vector<json>{});
  Initialize();
  // Of these four, one leaves a trace: initialized and the "$/" method are dropped without a line,
  // and the response with id 9 is never queued.
  EXPECT_EQ(
      Exchange({Notification("initialized", json::object()).dump(),
                Notification("$/setTrace", {{"value", "off"}}).dump(),
                Notification("custom/thing").dump(), R"({"jsonrpc":"2.0","id":9,"result":{}})"}),
      std::vector<json>{});
  // The whole log is compared, which also shows that custom/before, dropped before initialize,
  // left no line.
  EXPECT_EQ(log.str(), std::string(kIgnoredNotificationLog) + "custom/thing\n");
  // Emptied so that the next check finds the failure line at the very start of the log.
  log.str("");
  EXPECT_EQ(ExchangeMessage(Notification("failing", json::object())), std::vector<json>{});
  EXPECT_EQ(log.str().rfind(std::string(kFailedNotificationLog) + "failing: ", 0), 0U);
}

// The idle handler runs once per batch of messages handled and before
// shutdown is answered, only between initialize and shutdown; initialized
// reaches a handler registered for it.
TEST_F(DispatcherTest, RunsTheIdleHandlerAfterEachBatchWhileInitialized) {
  std::vector<std::string> happened;
  methods.OnIdle([&] { happened.push_back("idle"); });
  methods.AddNotification("initialized", [&](const json&) { happened.push_back("initialized"); });
  methods.AddRequest("ask", [&](const json&) {
    happened.push_back("ask");
    return Reply::Result(nullptr);
  });
  ExchangeMessage(Request(1, "ask"));
  EXPECT_EQ(happened, std::vector<std::string>{});
  Initialize();
  Exchange({Notification("initialized", json::object()).dump(), Request(2, "ask").dump(),
            Request(3, "ask").dump()});
  ExchangeMessage(Request(4, "shutdown"));
  ExchangeMessage(Request(5, "ask"));
  // The first idle belongs to the batch with initialize. The batch of three gives initialized,
  // ask, ask and a single idle. Shutdown brings the last idle before its answer, and neither the
  // end of its batch nor the refused ask after it adds another.
  EXPECT_EQ(happened,
            (std::vector<std::string>{"idle", "initialized", "ask", "ask", "idle", "idle"}));
  // A handler was registered for initialized and ran, so there is nothing to log.
  EXPECT_EQ(log.str(), "");
}

TEST_F(DispatcherTest, CancelAnswersAQueuedRequestOnce) {
  int hovers = 0;
  methods.AddRequest("textDocument/hover", [&hovers](const json&) {
    ++hovers;
    return Reply::Result(nullptr);
  });
  Initialize();
  const auto cancel = [](const json& id) {
    return Notification("$/cancelRequest", {{"id", id}}).dump();
  };
  // The answer to the cancelled request 1 comes first because it is sent on receipt, before the
  // queue is handled. The string id "1" is another request and is still answered. The unknown id
  // 77, the params without an id and the second cancel(1) find nothing and send nothing.
  EXPECT_EQ(
      Exchange({Request(1, "textDocument/hover").dump(), Request("1", "textDocument/hover").dump(),
                Request(2, "textDocument/hover").dump(), cancel(1), cancel(77),
                Notification("$/cancelRequest", {{"no-id", 1}}).dump(), cancel(1)}),
      (std::vector<json>{Error(1, ErrorCode::kRequestCancelled, kCancelledMessage),
                         ResultResponse("1", nullptr), ResultResponse(2, nullptr)}));
  // Three hovers were queued and one was cancelled, so the handler ran for ids "1" and 2 only.
  EXPECT_EQ(hovers, 2);
  // A request already answered is not answered again.
  EXPECT_EQ(Exchange(std::vector<std::string>{cancel(2)}), std::vector<json>{});
  // A cancelled shutdown shuts nothing down.
  EXPECT_EQ(Exchange({kShutdown, cancel("down")}),
            std::vector<json>{Error("down", ErrorCode::kRequestCancelled, kCancelledMessage)});
  // The stage has not moved, so the status is still that of a process that was not shut down.
  EXPECT_EQ(dispatcher.Exit(), kExitWithoutShutdown);
}

TEST_F(DispatcherTest, ExitEndsTakingMessages) {
  Initialize();
  // Removes the answer to initialize, since this test calls Receive directly and not through
  // Exchange, which would do the clearing.
  sent.clear();
  dispatcher.Receive(kShutdown);
  dispatcher.Receive(kExit);
  // True already though exit still waits in the queue: receiving it is enough.
  EXPECT_TRUE(dispatcher.ExitReceived());
  // Arrives after exit, so it is dropped without an answer, not even an error.
  dispatcher.Receive(Request(8, "shutdown").dump());
  dispatcher.HandleQueued();
  // The shutdown received before exit is still handled and answered, which is also what makes the
  // exit status 0.
  EXPECT_EQ(sent, std::vector<json>{ResultResponse("down", nullptr)});
  EXPECT_EQ(dispatcher.Exit(), kExitAfterShutdown);
}

}  // namespace
}  // namespace karvo::lsp
