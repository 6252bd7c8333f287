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
  EXPECT_EQ(result.output, kInitializeAnswer + Framed(R"({"id":2,"jsonrpc":"2.0","result":null})"));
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
  EXPECT_EQ(result.output, kInitializeAnswer + Framed(R"({"id":2,"jsonrpc":"2.0","result":null})"));
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(LspSession, EmptyInputEndsWithStatusOne) {
  const ProgramResult result = Serve("");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exitStatus, 1);
}

}  // namespace
}  // namespace karvo::testing
