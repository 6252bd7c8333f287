// karvo-lsp as built, fed whole sessions on its standard input: the bytes it
// writes and its exit status.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
const std::string kInitializeAnswer = Framed(
    R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"callHierarchyProvider":true,"definitionProvider":true,)"
    R"("documentSymbolProvider":true,"hoverProvider":true,"positionEncoding":"utf-16","referencesProvider":true,)"
    R"("textDocumentSync":{"change":2,"openClose":true,"save":{"includeText":false}},"workspaceSymbolProvider":true},)"
    R"("serverInfo":{"name":"karvo-lsp","version":")" KARVO_VERSION R"("}}})");

const std::string kShutdownAnswer = Framed(R"({"id":2,"jsonrpc":"2.0","result":null})");

/// The file: URI of an absolute path with / separators, as the server writes
/// those of unreserved characters (the temporary directories' are):
/// file:///tmp/x, on Windows file:///C:/x.
std::string FileUri(const std::string& path) {
  return (path.front() == '/' ? "file://" : "file:///") + path;
}

using nlohmann::json;

/// The bodies of the messages the server wrote, in order.
std::vector<json> Messages(const std::string& output) {
  std::vector<json> messages;
  const std::string header = "Content-Length: ";
  for (std::size_t at = output.find(header); at != std::string::npos;
       at = output.find(header, at)) {
    const std::size_t length = std::stoul(output.substr(at + header.size()));
    const std::size_t body = output.find("\r\n\r\n", at) + 4;
    messages.push_back(json::parse(output.substr(body, length)));
    at = body + length;
  }
  return messages;
}

std::string Request(int id, const std::string& method, const json& params) {
  return Framed(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
}

std::string Notification(const std::string& method, const json& params) {
  return Framed(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
}

/// The response of that id among the messages; null when there is none.
json ResponseOf(const std::vector<json>& messages, int id) {
  for (const json& message : messages) {
    if (message.value("id", json()) == id && !message.contains("method")) return message;
  }
  return nullptr;
}

class LspSession : public ::testing::Test {
 protected:
  /// The URI of the session's directory: file:///tmp/x, or file:///C:/x
  /// where the path begins with a drive. Its characters need no escapes.
  std::string FolderUri() const {
    const std::string path = directory.Path().generic_string();
    return (path.front() == '/' ? "file://" : "file:///") + path;
  }

  /// The URI of a file of the session's directory.
  std::string UriOf(const std::string& name) const { return FolderUri() + "/" + name; }

  /// initialize with the session's directory as the workspace, and more
  /// params over those, then initialized.
  std::string Start(const json& more = json::object()) const {
    json params = {
        {"processId", nullptr}, {"rootUri", FolderUri()}, {"capabilities", json::object()}};
    params.update(more);
    return Request(1, "initialize", params) + kInitialized;
  }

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

TEST_F(LspSession, GivesTheCallersOfAProcedureThroughItsHierarchy) {
  directory.Write("a.pli", " A: PROC;\n   CALL B;\n END A;\n");
  directory.Write("b.pli", " B: PROC;\n END B;\n");
  const json at = {{"textDocument", {{"uri", UriOf("a.pli")}}},
                   {"position", {{"line", 1}, {"character", 8}}}};
  const std::string prepared =
      Serve(Start() + Request(2, "textDocument/prepareCallHierarchy", at) + kExit).output;
  const json items = ResponseOf(Messages(prepared), 2)["result"];
  ASSERT_EQ(items.size(), 1u) << prepared;
  EXPECT_EQ(items[0]["name"], "B");
  EXPECT_EQ(items[0]["uri"], UriOf("b.pli"));

  const std::string incoming =
      Serve(Start() + Request(3, "callHierarchy/incomingCalls", {{"item", items[0]}}) + kExit)
          .output;
  const json calls = ResponseOf(Messages(incoming), 3)["result"];
  ASSERT_EQ(calls.size(), 1u) << incoming;
  EXPECT_EQ(calls[0]["from"]["name"], "A");
  EXPECT_EQ(calls[0]["fromRanges"], json::array({{{"start", {{"line", 1}, {"character", 8}}},
                                                  {"end", {{"line", 1}, {"character", 9}}}}}));
}

// What an open document's unsaved text calls counts: C is called there, not
// on disk, and the edit's external call is a diagnostic.
TEST_F(LspSession, PublishesTheFindingsOfTheTextsAsTheyStandInTheEditor) {
  directory.Write("a.pli", " A: PROC OPTIONS(MAIN);\n   CALL B;\n END A;\n");
  directory.Write("b.pli", " B: PROC;\n END B;\n C: PROC;\n END C;\n");
  const json open = {
      {"textDocument",
       {{"uri", UriOf("a.pli")},
        {"languageId", "pli"},
        {"version", 1},
        {"text", " A: PROC OPTIONS(MAIN);\n   CALL B; CALL C; CALL NOWHERE;\n END A;\n"}}}};
  const ProgramResult result =
      Serve(Start() + Notification("textDocument/didOpen", open) + kShutdown + kExit);
  EXPECT_EQ(result.exitStatus, 0);
  const std::vector<json> messages = Messages(result.output);
  ASSERT_EQ(messages.size(), 3u) << result.output;
  EXPECT_EQ(messages[1],
            json({{"jsonrpc", "2.0"},
                  {"method", "textDocument/publishDiagnostics"},
                  {"params",
                   {{"uri", UriOf("a.pli")},
                    {"diagnostics",
                     json::array({{{"range",
                                    {{"start", {{"line", 1}, {"character", 24}}},
                                     {"end", {{"line", 1}, {"character", 31}}}}},
                                   {"severity", 3},
                                   {"code", "external-call"},
                                   {"source", "karvo-scan"},
                                   {"message", "NOWHERE is defined in no scanned file"}}})}}}}));
  EXPECT_EQ(ResponseOf(messages, 2)["result"], nullptr);
}

// The server asks to watch the PL/I files and takes the client's answer.
TEST_F(LspSession, AsksToWatchTheFilesOnDiskWhenTheClientOffersIt) {
  const json offer = {
      {"capabilities",
       {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}}}};
  const ProgramResult result =
      Serve(Start(offer) + Framed(R"({"jsonrpc":"2.0","id":1,"result":null})") + kShutdown + kExit);
  const std::vector<json> messages = Messages(result.output);
  ASSERT_EQ(messages.size(), 3u) << result.output;
  EXPECT_EQ(messages[1]["method"], "client/registerCapability");
  EXPECT_EQ(messages[1]["params"]["registrations"][0]["method"], "workspace/didChangeWatchedFiles");
  EXPECT_EQ(ResponseOf(messages, 2)["result"], nullptr);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// On a member's name definition goes to the member's file; a document
// outside the workspace folders is answered InvalidParams.
TEST_F(LspSession, GoesToAnIncludedMemberAndRefusesADocumentOutsideTheFolders) {
  directory.Write("src/a.pli", " A: PROC;\n %INCLUDE MEMB;\n END A;\n");
  directory.Write("src/memb.inc", " DCL X FIXED;\n");
  const std::string outside = "file:///elsewhere/b.pli";
  const json onMember = {{"textDocument", {{"uri", UriOf("src/a.pli")}}},
                         {"position", {{"line", 1}, {"character", 11}}}};
  const json onOutside = {{"textDocument", {{"uri", outside}}},
                          {"position", {{"line", 0}, {"character", 0}}}};
  const ProgramResult result =
      Serve(Start() + Request(2, "textDocument/definition", onMember) +
            Request(3, "textDocument/definition", onOutside) + kShutdown + kExit);
  const std::vector<json> messages = Messages(result.output);
  const json start = {{"line", 0}, {"character", 0}};
  EXPECT_EQ(ResponseOf(messages, 2)["result"],
            json({{"uri", UriOf("src/memb.inc")}, {"range", {{"start", start}, {"end", start}}}}));
  EXPECT_EQ(
      ResponseOf(messages, 3)["error"],
      json({{"code", -32602},
            {"message", "the document is outside the workspace folders: \"" + outside + "\""}}));
  EXPECT_EQ(result.exitStatus, 0);
}

}  // namespace
}  // namespace karvo::testing
