/*
 * Checks message classification through a table of raw JSON texts, then the params and the built
 * responses. The table is parsed case by case, and each failure prints the message it came from.
 * Kind, id and method are compared for all cases, so the table also pins what stays empty in
 * responses and invalid messages.
 */
#include "lsp/jsonrpc.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvo::lsp {
namespace {

using nlohmann::json;
using Kind = IncomingMessage::Kind;

// A null id stands for a message without a usable one. An empty method is expected for responses
// and invalid messages, even where the text names a method, since it is filled in only for
// requests and notifications.
struct ClassifyCase {
  const char* message;
  Kind kind;
  json id;
  const char* method;
};

// Pairs worth keeping when editing: id 0 is as good as any other integer, while 1.5 and true are
// not ids; the version must be the string "2.0", so the number 2.0 fails; and a missing id gives a
// notification where a null id gives an invalid message.
const std::vector<ClassifyCase> kClassifyCases = {
    {R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})", Kind::kRequest, 1, "shutdown"},
    {R"({"jsonrpc":"2.0","id":"a-1","method":"x","params":[1]})", Kind::kRequest, "a-1", "x"},
    {R"({"jsonrpc":"2.0","id":0,"method":"x","params":{}})", Kind::kRequest, 0, "x"},
    {R"({"jsonrpc":"2.0","method":"exit"})", Kind::kNotification, nullptr, "exit"},
    {R"({"jsonrpc":"2.0","id":2,"method":"shutdown","params":null})", Kind::kRequest, 2,
     "shutdown"},
    {R"({"jsonrpc":"2.0","id":4,"result":null})", Kind::kResponse, 4, ""},
    {R"({"jsonrpc":"2.0","id":"r","error":{"code":1,"message":"m"}})", Kind::kResponse, "r", ""},
    // Not requests, answered with the message's own id where it has one.
    {R"({"id":5,"method":"x"})", Kind::kInvalid, 5, ""},
    {R"({"jsonrpc":"1.0","id":5,"method":"x"})", Kind::kInvalid, 5, ""},
    {R"({"jsonrpc":2.0,"id":5,"method":"x"})", Kind::kInvalid, 5, ""},
    {R"({"jsonrpc":"2.0","id":5,"method":7})", Kind::kInvalid, 5, ""},
    {R"({"jsonrpc":"2.0","id":5,"method":"x","params":"text"})", Kind::kInvalid, 5, ""},
    {R"({"jsonrpc":"2.0","method":"x","params":3})", Kind::kInvalid, nullptr, ""},
    {R"({"jsonrpc":"2.0","id":1.5,"method":"x"})", Kind::kInvalid, nullptr, ""},
    {R"({"jsonrpc":"2.0","id":null,"method":"x"})", Kind::kInvalid, nullptr, ""},
    {R"({"jsonrpc":"2.0","id":[1],"method":"x"})", Kind::kInvalid, nullptr, ""},
    {R"({"jsonrpc":"2.0","id":true,"method":"x"})", Kind::kInvalid, nullptr, ""},
    {R"({"jsonrpc":"2.0","id":6})", Kind::kInvalid, 6, ""},
    {R"({"jsonrpc":"2.0","id":6,"result":1,"error":{}})", Kind::kInvalid, 6, ""},
    {R"({"jsonrpc":"2.0","result":1})", Kind::kInvalid, nullptr, ""},
    {R"({"jsonrpc":"2.0"})", Kind::kInvalid, nullptr, ""},
    {R"([{"jsonrpc":"2.0","id":1,"method":"x"}])", Kind::kInvalid, nullptr, ""},
    {R"([])", Kind::kInvalid, nullptr, ""},
    {R"("text")", Kind::kInvalid, nullptr, ""},
    {R"(null)", Kind::kInvalid, nullptr, ""},
};

TEST(JsonRpcTest, ClassifiesMessages) {
  for (const ClassifyCase& classify : kClassifyCases) {
    const IncomingMessage incoming = ClassifyMessage(json::parse(classify.message));
    EXPECT_EQ(incoming.kind, classify.kind) << classify.message;
    EXPECT_EQ(incoming.id, classify.id) << classify.message;
    EXPECT_EQ(incoming.method, classify.method) << classify.message;
  }
}

TEST(JsonRpcTest, KeepsTheParamsOrNull) {
  EXPECT_EQ(
      ClassifyMessage(json::parse(R"({"jsonrpc":"2.0","method":"m","params":{"a":[1]}})")).params,
      json::parse(R"({"a":[1]})"));
  // Missing params are left as the default JSON null, which handlers can tell from an empty
  // object.
  EXPECT_TRUE(ClassifyMessage(json::parse(R"({"jsonrpc":"2.0","method":"m"})")).params.is_null());
}

TEST(JsonRpcTest, BuildsResponses) {
  // The expected texts have their keys in alphabetical order, not in the order the builders write
  // them, because nlohmann::json sorts object keys by default.
  EXPECT_EQ(ResultResponse("x", {{"a", 1}}).dump(),
            R"({"id":"x","jsonrpc":"2.0","result":{"a":1}})");
  // A null id is written out, not left out: it is the answer to a message whose id could not be
  // read.
  EXPECT_EQ(ErrorResponse(nullptr, ErrorCode::kParseError, "bad").dump(),
            R"({"error":{"code":-32700,"message":"bad"},"id":null,"jsonrpc":"2.0"})");
}

}  // namespace
}  // namespace karvo::lsp
