#pragma once

// What the unit tests of the requests share: a workspace of files in a
// temporary folder, served through the dispatcher, and the protocol's
// shapes the tests compare with.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/dispatcher.h"
#include "lsp/method_table.h"
#include "lsp/uri.h"
#include "lsp/workspace.h"
#include "scoped_temp_dir.h"

namespace karvo::lsp {

using nlohmann::json;

inline json Range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

inline json Range(int startLine, int start, int endLine, int end) {
  return {{"start", {{"line", startLine}, {"character", start}}},
          {"end", {{"line", endLine}, {"character", end}}}};
}

inline json Location(const std::string& uri, const json& range) {
  return {{"uri", uri}, {"range", range}};
}

/// The params of a request at a position of a document.
inline json At(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

/// The called file of the request tests: two procedures, one with an entry
/// that the other calls, at the places their expectations name.
inline const char* const kRequestSubs =
    " SUB1: PROC;\n"
    "   CALL ALT;\n"
    " END SUB1;\n"
    " SUB2: PROC;\n"
    " ALT: ENTRY;\n"
    " END SUB2;\n";

/// A client of the server as a test drives it: a fixture whose tests
/// register the methods they try and write the folder's files.
class TestClient : public ::testing::Test {
 protected:
  TestClient()
      : dispatcher(
            methods, [this](const json& message) { sent.push_back(message); }, log) {}

  /// Initializes with the folder as the one workspace folder, the encoding
  /// of positions the one offered, and more params over those; what the
  /// server sent from then on is in sent.
  void Start(const char* encoding = "utf-16", const json& more = json::object()) {
    json params = {
        {"capabilities", {{"general", {{"positionEncodings", json::array({encoding})}}}}},
        {"workspaceFolders",
         json::array({{{"uri", UriOfPath(folder.Path().generic_string())}, {"name", "w"}}})}};
    params.update(more);
    Answer("initialize", params);
    dispatcher.Receive(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
    dispatcher.HandleQueued();
  }

  /// Sends a notification and lets the server handle it; what it sent back
  /// is in sent.
  void Notify(const std::string& method, const json& params) {
    sent.clear();
    dispatcher.Receive(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
    dispatcher.HandleQueued();
  }

  /// The response to a request; the other messages the server sent are in
  /// sent.
  json Answer(const std::string& method, const json& params) {
    sent.clear();
    dispatcher.Receive(
        json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}}.dump());
    dispatcher.HandleQueued();
    json response;
    int responses = 0;
    for (const json& message : sent) {
      if (message.contains("id") && !message.contains("method")) {
        response = message;
        ++responses;
      }
    }
    EXPECT_EQ(responses, 1) << method;
    return response;
  }

  /// Opens a document with its text.
  void Open(const std::string& uri, const std::string& text) {
    Notify(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", uri}, {"languageId", "pli"}, {"version", 1}, {"text", text}}}});
  }

  /// The URI of a file written in the folder.
  std::string Write(const std::string& name, const std::string& text) {
    return UriOfPath(folder.Write(name, text));
  }

  karvo::testing::ScopedTempDir folder;
  Workspace workspace;
  MethodTable methods;
  std::vector<json> sent;
  std::ostringstream log;
  Dispatcher dispatcher;
};

}  // namespace karvo::lsp
