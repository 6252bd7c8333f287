/*
 * Runs the whole server over strings of framed messages and compares its output byte for byte with
 * the expected answers. The piece size decides which messages arrive together: by default all of
 * them come at once, while with a size of 1 each is handled before the next is complete. The
 * fixture registers one request, slow, whose calls are counted to show whether it ran.
 */
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "lsp/message_writer.h"

namespace karvo::lsp {
namespace {

using nlohmann::json;

// Uses the server's own writer, so expected and real output have the same framing and key order.
std::string Framed(const json& message) {
  std::ostringstream framed;
  WriteMessage(framed, message);
  return framed.str();
}

const std::string kInitialize =
    Framed({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
const std::string kSlow = Framed({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "slow"}});
// The id in the params is that of kSlow; a notification has no id of its own.
const std::string kCancelSlow =
    Framed({{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 2}}}});
const std::string kShutdown = Framed({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "shutdown"}});
const std::string kExit = Framed({{"jsonrpc", "2.0"}, {"method", "exit"}});

class ServerTest : public ::testing::Test {
 protected:
  ServerTest() {
    methods.AddRequest("slow", [this](const json&) {
      ++slowCalls;
      return Reply::Result("done");
    });
  }

  // Clears the output but not the log or slowCalls, which add up over the calls of one test. The
  // namespace is needed in the call because this method hides the function of the same name.
  ExitStatus Serve(const std::string& bytes, std::size_t pieceSize = SIZE_MAX) {
    StringInput input(bytes, pieceSize);
    output.str("");
    return lsp::Serve(input, output, log, methods);
  }

  std::string Answers(std::initializer_list<json> messages) {
    std::string answers;
    for (const json& message : messages) answers += Framed(message);
    return answers;
  }

  MethodTable methods;
  int slowCalls = 0;
  std::ostringstream output;
  std::ostringstream log;
};

// Only the position encoding is announced, since slow is registered without capabilities.
const json kInitializeResult = {
    {"capabilities", {{"positionEncoding", "utf-16"}}},
    {"serverInfo", {{"name", "karvo-lsp"}, {"version", KARVO_VERSION}}}};

// The cancelled request is answered as the cancel arrives, before the
// requests queued ahead of it.
TEST_F(ServerTest, ACancelArrivingWithItsRequestAnswersItCancelled) {
  // All five messages are taken before any is handled, so the cancel finds request 2 still queued
  // and slow never runs.
  EXPECT_EQ(Serve(kInitialize + kSlow + kCancelSlow + kShutdown + kExit), kExitAfterShutdown);
  EXPECT_EQ(output.str(),
            Answers({ErrorResponse(2, ErrorCode::kRequestCancelled, kCancelledMessage),
                     ResultResponse(1, kInitializeResult), ResultResponse(3, nullptr)}));
  EXPECT_EQ(slowCalls, 0);
}

TEST_F(ServerTest, ACancelArrivingAfterTheAnswerChangesNothing) {
  // A byte at a time, slow is answered before its cancel has fully arrived, so the cancel finds
  // nothing to stop and gets no answer.
  EXPECT_EQ(Serve(kInitialize + kSlow + kCancelSlow + kShutdown + kExit, 1), kExitAfterShutdown);
  EXPECT_EQ(output.str(), Answers({ResultResponse(1, kInitializeResult), ResultResponse(2, "done"),
                                   ResultResponse(3, nullptr)}));
  EXPECT_EQ(slowCalls, 1);
}

TEST_F(ServerTest, GoesOnAfterBodiesAndHeadersThatCannotBeRead) {
  // Two kinds of failure: {x} is framed correctly with its 3 bytes but is not JSON, so it is
  // answered with a parse error and a null id; the length nine is refused by the reader, which
  // passes over that message without an answer.
  const std::string bytes = "Content-Length: 3\r\n\r\n{x}" + kInitialize +
                            "Content-Length: nine\r\n\r\n{}" + kSlow + kShutdown + kExit;
  for (const std::size_t pieceSize : {std::size_t{1}, SIZE_MAX}) {
    EXPECT_EQ(Serve(bytes, pieceSize), kExitAfterShutdown);
    EXPECT_EQ(output.str(),
              Answers({ErrorResponse(nullptr, ErrorCode::kParseError, kNotJsonMessage),
                       ResultResponse(1, kInitializeResult), ResultResponse(2, "done"),
                       ResultResponse(3, nullptr)}))
        << "pieces of " << pieceSize;
  }
}

TEST_F(ServerTest, EndsAtExitOrAtTheEndOfTheInput) {
  struct EndCase {
    std::string bytes;
    ExitStatus status;
    std::string answers;
  };
  const std::string initialized = Answers({ResultResponse(1, kInitializeResult)});
  const std::string shutDown =
      Answers({ResultResponse(1, kInitializeResult), ResultResponse(3, nullptr)});
  // The status depends on whether a shutdown was handled before the end, not on whether the end
  // was an exit or the input running out. Messages after exit get no answer: neither the shutdown
  // in the third case nor slow in the last.
  const std::vector<EndCase> cases = {
      {"", kExitWithoutShutdown, ""},
      {kExit, kExitWithoutShutdown, ""},
      {kInitialize + kExit + kShutdown, kExitWithoutShutdown, initialized},
      {kInitialize, kExitWithoutShutdown, initialized},
      {kInitialize + kShutdown, kExitAfterShutdown, shutDown},
      {kInitialize + kShutdown + kExit + kSlow, kExitAfterShutdown, shutDown},
  };
  for (const EndCase& end : cases) {
    for (const std::size_t pieceSize : {std::size_t{1}, SIZE_MAX}) {
      EXPECT_EQ(Serve(end.bytes, pieceSize), end.status) << end.bytes;
      EXPECT_EQ(output.str(), end.answers) << end.bytes;
    }
  }
  // Holds over all runs above, as the count is not reset between them.
  EXPECT_EQ(slowCalls, 0);
}

}  // namespace
}  // namespace karvo::lsp
