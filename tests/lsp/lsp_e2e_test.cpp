// karvo-lsp as built, fed whole sessions on its standard input: the bytes it
// writes and its exit status.

#include <gtest/gtest.h>

#include <string>

#include "input_run.h"
#include "program_run.h"

namespace karvo::testing {
namespace {

std::string Framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kInitialize = Framed(
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}})");
const std::string kInitialized = Framed(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
const std::string kShutdown = Framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
const std::string kExit = Framed(R"({"jsonrpc":"2.0","method":"exit"})");
const std::string kInitializeAnswer =
    Framed(R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"definitionProvider":true,)"
           R"("documentSymbolProvider":true,"positionEncoding":"utf-16","referencesProvider":true,)"
           R"("textDocumentSync":{"change":2,"openClose":true,"save":{"includeText":false}}},)"
           R"("serverInfo":{"name":"karvo-lsp","version":")" KARVO_VERSION R"("}}})");
const std::string kShutdownAnswer = Framed(R"({"id":2,"jsonrpc":"2.0","result":null})");

/// The file: URI of an absolute path with / separators, as the server writes
/// those of unreserved characters (the temporary directories' are):
/// file:///tmp/x, on Windows file:///C:/x.
std::string FileUri(const std::string& path) {
  return (path.front() == '/' ? "file://" : "file:///") + path;
}

class LspSession : public ::testing::Test {
 protected:
  ProgramResult Serve(const std::string& input) {
    directory.Write("input", input);
    errors.clear();
    return RunWithInput(directory.Path(), KARVO_LSP_BINARY, "input", &errors);
  }

  ScopedTempDir directory;
  std::string errors;
};

TEST_F(LspSession, ShutdownThenExitEndsWithStatusZero) {
  const ProgramResult result = Serve(kInitialize + kInitialized + kShutdown + kExit);
  EXPECT_EQ(result.output, kInitializeAnswer + kShutdownAnswer);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(LspSession, ExitWithoutShutdownEndsWithStatusOne) {
  const ProgramResult result = Serve(kInitialize + kInitialized + kExit + kShutdown);
  EXPECT_EQ(result.output, kInitializeAnswer);
  EXPECT_EQ(result.exitStatus, 1);
}

TEST_F(LspSession, EndOfInputAfterShutdownEndsWithStatusZero) {
  const ProgramResult result = Serve(kInitialize + kShutdown);
  EXPECT_EQ(result.output, kInitializeAnswer + kShutdownAnswer);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(LspSession, EmptyInputEndsWithStatusOne) {
  const ProgramResult result = Serve("");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exitStatus, 1);
}

// Every byte passes unchanged both ways, as on Windows only standard streams
// in binary mode let it: the answers' CR LF, a body with CR LF between its
// tokens, and one that is not JSON holding a lone CR and a Ctrl-Z, where
// input in text mode would end.
TEST_F(LspSession, BodiesAndHeadersPassByteForByte) {
  const std::string initialize = Framed(
      "{\"jsonrpc\":\"2.0\",\r\n\"id\":1,\r\n\"method\":\"initialize\",\r\n"
      "\"params\":{\"processId\":null,\"rootUri\":null,\"capabilities\":{}}}\r\n");
  const std::string notJson = Framed("\r\x1a not JSON");
  const ProgramResult result = Serve(notJson + initialize + kShutdown + kExit);
  EXPECT_EQ(result.output,
            Framed(R"({"error":{"code":-32700,"message":"the message body is not JSON"},)"
                   R"("id":null,"jsonrpc":"2.0"})") +
                kInitializeAnswer + kShutdownAnswer);
  EXPECT_EQ(result.exitStatus, 0);
}

// A definition in another file of the workspace folder, read from disk: the
// answer names the file by the URI of its path, on Windows with its drive.
TEST_F(LspSession, DefinitionInAnotherFileOfTheFolder) {
  const std::string caller =
      directory.Write("MAIN.PLI", "MAIN: PROC OPTIONS(MAIN);\n  CALL SUB;\nEND MAIN;\n");
  const std::string called = directory.Write("SUB.PLI", "SUB: PROC;\nEND SUB;\n");
  const std::string folder = FileUri(directory.Path().generic_string());
  const std::string initialize =
      Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,)"
             R"("rootUri":")" +
             folder + R"(","capabilities":{}}})");
  const std::string definition =
      Framed(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/definition","params":)"
             R"({"textDocument":{"uri":")" +
             FileUri(caller) + R"("},"position":{"line":1,"character":8}}})");
  const std::string shutdown = Framed(R"({"jsonrpc":"2.0","id":4,"method":"shutdown"})");
  const ProgramResult result = Serve(initialize + kInitialized + definition + shutdown + kExit);
  EXPECT_EQ(result.output,
            kInitializeAnswer +
                Framed(R"({"id":3,"jsonrpc":"2.0","result":{"range":{"end":{"character":3,)"
                       R"("line":0},"start":{"character":0,"line":0}},"uri":")" +
                       FileUri(called) + R"("}})") +
                Framed(R"({"id":4,"jsonrpc":"2.0","result":null})"));
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
}

}  // namespace
}  // namespace karvo::testing
