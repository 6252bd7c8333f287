#include "lsp/code_requests.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lsp/dispatcher.h"
#include "lsp/document_sync.h"
#include "lsp/uri.h"
#include "scoped_temp_dir.h"

namespace karvo::lsp {
namespace {

using nlohmann::json;

// The second line holds a character beyond the BMP before its call, so
// that its UTF-16 columns are not its byte columns.
const char* const kMain =
    " MAIN: PROC OPTIONS(MAIN);\n"
    " /* \xF0\x9F\x98\x80 */ CALL SUB1;\n"
    "   CALL INNER;\n"
    " INNER: PROC;\n"
    "   CALL SUB2;\n"
    " END INNER;\n"
    " END MAIN;\n";
const char* const kSubs =
    " SUB1: PROC;\n"
    "   CALL ALT;\n"
    " END SUB1;\n"
    " SUB2: PROC;\n"
    " ALT: ENTRY;\n"
    " END SUB2;\n";

json Range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

json Range(int startLine, int start, int endLine, int end) {
  return {{"start", {{"line", startLine}, {"character", start}}},
          {"end", {{"line", endLine}, {"character", end}}}};
}

json Symbol(const char* name, const char* detail, json range, json selection, json children) {
  return {{"name", name},
          {"detail", detail},
          {"kind", 12},
          {"range", range},
          {"selectionRange", selection},
          {"children", children}};
}

/// A workspace of two files on disk, served through the dispatcher.
class CodeRequestsTest : public ::testing::Test {
 protected:
  CodeRequestsTest()
      : mainUri(UriOfPath(folder.Write("MAIN.pli", kMain))),
        subsUri(UriOfPath(folder.Write("SUBS.pli", kSubs))),
        dispatcher(
            methods, [this](const json& message) { sent.push_back(message); }, log) {
    AddDocumentSync(methods, workspace);
    AddCodeRequests(methods, workspace);
    folder.Write("NOTES.txt", " X: PROC; END X;\n");
  }

  /// Initializes with the fixture's folder, the encoding of positions the
  /// one offered.
  void Start(const char* encoding = "utf-16") {
    const json params = {
        {"capabilities", {{"general", {{"positionEncodings", json::array({encoding})}}}}},
        {"workspaceFolders",
         {{{"uri", UriOfPath(folder.Path().generic_string())}, {"name", "w"}}}}};
    Answer("initialize", params);
    Notify("initialized", json::object());
  }

  void Notify(const std::string& method, const json& params) {
    dispatcher.Receive(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
    dispatcher.HandleQueued();
  }

  /// The response to a request.
  json Answer(const std::string& method, const json& params) {
    sent.clear();
    dispatcher.Receive(
        json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}}.dump());
    dispatcher.HandleQueued();
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? json() : sent.back();
  }

  json At(const std::string& uri, int line, int character) {
    return {{"textDocument", {{"uri", uri}}},
            {"position", {{"line", line}, {"character", character}}}};
  }

  json References(const std::string& uri, int line, int character, bool declaration) {
    json params = At(uri, line, character);
    params["context"] = {{"includeDeclaration", declaration}};
    return Answer("textDocument/references", params)["result"];
  }

  json Location(const std::string& uri, json range) { return {{"uri", uri}, {"range", range}}; }

  testing::ScopedTempDir folder;
  std::string mainUri;
  std::string subsUri;
  Workspace workspace;
  MethodTable methods;
  std::vector<json> sent;
  std::ostringstream log;
  Dispatcher dispatcher;
};

TEST_F(CodeRequestsTest, AnnouncesIncrementalSyncAndTheRequests) {
  const json capabilities =
      Answer("initialize", {{"capabilities", json::object()}})["result"]["capabilities"];
  EXPECT_EQ(capabilities["textDocumentSync"],
            json({{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}));
  EXPECT_EQ(capabilities["documentSymbolProvider"], true);
  EXPECT_EQ(capabilities["definitionProvider"], true);
  EXPECT_EQ(capabilities["referencesProvider"], true);
}

TEST_F(CodeRequestsTest, GivesDocumentSymbolsNested) {
  Start();
  const json inner =
      Symbol("INNER", "procedure", Range(3, 0, 5, 11), Range(3, 1, 6), json::array());
  const json main =
      Symbol("MAIN", "procedure", Range(0, 0, 6, 10), Range(0, 1, 5), json::array({inner}));
  EXPECT_EQ(Answer("textDocument/documentSymbol", {{"textDocument", {{"uri", mainUri}}}})["result"],
            json::array({main}));
  const json alt = {{"name", "ALT"},
                    {"detail", "entry"},
                    {"kind", 12},
                    {"range", Range(4, 0, 4, 12)},
                    {"selectionRange", Range(4, 1, 4)}};
  EXPECT_EQ(
      Answer("textDocument/documentSymbol", {{"textDocument", {{"uri", subsUri}}}})["result"],
      json::array(
          {Symbol("SUB1", "procedure", Range(0, 0, 2, 10), Range(0, 1, 5), json::array()),
           Symbol("SUB2", "procedure", Range(3, 0, 5, 10), Range(3, 1, 5), json::array({alt}))}));
}

TEST_F(CodeRequestsTest, GoesFromACallToWhatItResolvesTo) {
  Start();
  Notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", mainUri}, {"languageId", "pli"}, {"version", 1}, {"text", kMain}}}});
  struct Case {
    std::string uri;
    int line;
    int character;
    json expected;
  };
  const Case cases[] = {
      {mainUri, 1, 16, Location(subsUri, Range(0, 1, 5))},  // UTF-16: byte 18
      {mainUri, 2, 8, Location(mainUri, Range(3, 1, 6))},
      {subsUri, 1, 11, Location(subsUri, Range(4, 1, 4))},  // just after the name
      {mainUri, 0, 1, nullptr},                             // a declaration, no call
      {mainUri, 2, 3, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Answer("textDocument/definition", At(c.uri, c.line, c.character))["result"],
              c.expected)
        << c.line << ":" << c.character;
  }
}

TEST_F(CodeRequestsTest, FindsTheCallSitesOfAProcedureAsTheDocumentIsEdited) {
  Start();
  Notify("textDocument/didOpen",
         {{"textDocument", {{"uri", mainUri}, {"version", 1}, {"text", kMain}}}});
  const json declaration = Location(subsUri, Range(3, 1, 5));
  const json fromInner = Location(mainUri, Range(4, 8, 12));
  const json fromSub1 = Location(subsUri, Range(1, 8, 11));
  EXPECT_EQ(References(subsUri, 3, 2, true), json::array({declaration, fromInner, fromSub1}));
  EXPECT_EQ(References(subsUri, 4, 1, false), json::array({fromInner, fromSub1}));
  EXPECT_EQ(References(mainUri, 4, 9, false), json::array({fromInner, fromSub1}));
  EXPECT_EQ(References(mainUri, 5, 3, true), json::array());

  // A call of the entry added before END MAIN, then SUB1's call made one of
  // SUB2, its place counted in UTF-16.
  Notify("textDocument/didChange", {{"textDocument", {{"uri", mainUri}, {"version", 2}}},
                                    {"contentChanges",
                                     {{{"range", Range(6, 0, 0)}, {"text", "   CALL ALT;\n"}},
                                      {{"range", Range(1, 15, 19)}, {"text", "SUB2"}}}}});
  const json fromFirstLine = Location(mainUri, Range(1, 15, 19));
  const json fromMain = Location(mainUri, Range(6, 8, 11));
  EXPECT_EQ(References(subsUri, 3, 2, false),
            json::array({fromFirstLine, fromInner, fromMain, fromSub1}));
  EXPECT_EQ(References(subsUri, 0, 2, true), json::array({Location(subsUri, Range(0, 1, 5))}));

  // A whole text, then the file as it is on disk again once closed.
  Notify("textDocument/didChange",
         {{"textDocument", {{"uri", mainUri}, {"version", 3}}},
          {"contentChanges", {{{"text", " MAIN: PROC;\n END MAIN;\n"}}}}});
  EXPECT_EQ(References(subsUri, 3, 2, false), json::array({fromSub1}));
  Notify("textDocument/didClose", {{"textDocument", {{"uri", mainUri}}}});
  EXPECT_EQ(References(subsUri, 3, 2, false), json::array({fromInner, fromSub1}));
}

TEST_F(CodeRequestsTest, CountsColumnsInBytesWhenUtf8IsNegotiated) {
  Start("utf-8");
  EXPECT_EQ(Answer("textDocument/definition", At(mainUri, 1, 18))["result"],
            Location(subsUri, Range(0, 1, 5)));
  EXPECT_EQ(References(subsUri, 0, 2, false), json::array({Location(mainUri, Range(1, 17, 21))}));
}

TEST_F(CodeRequestsTest, AnswersAUriThatNamesNoFileInvalidParams) {
  Start();
  const json answer = Answer("textDocument/definition", At("untitled:Untitled-1", 0, 0));
  EXPECT_EQ(answer["error"]["code"], static_cast<int>(ErrorCode::kInvalidParams));
  EXPECT_EQ(answer["error"]["message"],
            std::string(kNotFileUriMessage) + "\"untitled:Untitled-1\"");
}

}  // namespace
}  // namespace karvo::lsp
