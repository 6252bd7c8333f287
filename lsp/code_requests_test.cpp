/*
 * Exercises document symbols, definition and references through a test client over files written
 * to a temporary folder. The fixture registers the handlers but leaves Start to the tests, since
 * they differ in encoding, in the folders they name and in the files they add beforehand. Expected
 * places are written out by hand from the source texts, in the protocol's numbering from 0.
 * Between them the tests cover resolving across files, edits to an open document, both encodings,
 * includes, and documents that are refused or lie outside any folder.
 */
#include "lsp/code_requests.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/code_places.h"
#include "lsp/document_sync.h"
#include "lsp/test_client.h"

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

// Always sets children, even when empty, as the server does for a procedure. An entry has no such
// field, so its expected symbol is spelled out where it is needed.
json Symbol(const char* name, const char* detail, json range, json selection, json children) {
  return {{"name", name},
          {"detail", detail},
          {"kind", 12},
          {"range", range},
          {"selectionRange", selection},
          {"children", children}};
}

/// A workspace of two files on disk.
class CodeRequestsTest : public TestClient {
 protected:
  CodeRequestsTest() : mainUri(Write("MAIN.pli", kMain)), subsUri(Write("SUBS.pli", kRequestSubs)) {
    // Registration has to come before initialize, whose answer lists the capabilities; each test
    // sends that request after the constructor is done.
    AddDocumentSync(methods, workspace);
    AddCodeRequests(methods, workspace);
    Write("NOTES.txt", " X: PROC; END X;\n");
  }

  json References(const std::string& uri, int line, int character, bool declaration) {
    json params = At(uri, line, character);
    params["context"] = {{"includeDeclaration", declaration}};
    return Answer("textDocument/references", params)["result"];
  }

  std::string mainUri;
  std::string subsUri;
};

TEST_F(CodeRequestsTest, AnnouncesIncrementalSyncAndTheRequests) {
  // Sends initialize itself rather than calling Start, because the answer is what is being tested.
  const json capabilities =
      Answer("initialize", {{"capabilities", json::object()}})["result"]["capabilities"];
  // The change value 2 is the protocol's incremental sync, by which edits arrive as ranges.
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
  // An entry spans its one line, columns 0 to 12, and its selection is the three letters of ALT.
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
  Open(mainUri, kMain);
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
  Open(mainUri, kMain);
  const json declaration = Location(subsUri, Range(3, 1, 5));
  const json fromInner = Location(mainUri, Range(4, 8, 12));
  const json fromSub1 = Location(subsUri, Range(1, 8, 11));
  // The declaration comes first and the calls after it, MAIN.pli's before those of SUBS.pli. The
  // call in SUB1 names the entry ALT, hence its three columns, 8 to 11.
  EXPECT_EQ(References(subsUri, 3, 2, true), json::array({declaration, fromInner, fromSub1}));
  // Asking from the entry, or from a call as in the next line, finds the same calls as asking from
  // the label.
  EXPECT_EQ(References(subsUri, 4, 1, false), json::array({fromInner, fromSub1}));
  EXPECT_EQ(References(mainUri, 4, 9, false), json::array({fromInner, fromSub1}));
  // Column 3 of " END INNER;" is in the word END, on no name, so not even a declaration is given.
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
  // SUB1's only call now names SUB2, so just its declaration remains.
  EXPECT_EQ(References(subsUri, 0, 2, true), json::array({Location(subsUri, Range(0, 1, 5))}));

  // A whole text, then the file as it is on disk again once closed.
  Notify("textDocument/didChange",
         {{"textDocument", {{"uri", mainUri}, {"version", 3}}},
          {"contentChanges", {{{"text", " MAIN: PROC;\n END MAIN;\n"}}}}});
  // The new text calls nothing, which leaves the one call in SUBS.pli.
  EXPECT_EQ(References(subsUri, 3, 2, false), json::array({fromSub1}));
  Notify("textDocument/didClose", {{"textDocument", {{"uri", mainUri}}}});
  EXPECT_EQ(References(subsUri, 3, 2, false), json::array({fromInner, fromSub1}));
}

// The emoji before the call takes four bytes but two UTF-16 units, so SUB1 is at columns 17 to 21
// here and at 15 to 19 by default.
TEST_F(CodeRequestsTest, CountsColumnsInBytesWhenUtf8IsNegotiated) {
  Start("utf-8");
  EXPECT_EQ(Answer("textDocument/definition", At(mainUri, 1, 18))["result"],
            Location(subsUri, Range(0, 1, 5)));
  EXPECT_EQ(References(subsUri, 0, 2, false), json::array({Location(mainUri, Range(1, 17, 21))}));
}

// The member of a file on disk is the one its reading found; that of an
// open document's text is looked for the same way.
TEST_F(CodeRequestsTest, GoesFromAnIncludeToItsMember) {
  // The member's name starts at column 10 on both include lines. For COPY1, column 12 is inside
  // it, column 15 just after it and column 9 the blank before it, which must give null.
  const std::string text = " I: PROC;\n %INCLUDE COPY1;\n %INCLUDE NOTHERE;\n END I;\n";
  const std::string includingUri = Write("INCS.pli", text);
  // The file's name is in lower case while the include writes COPY1, so the lookup has to match
  // them regardless of case. The expected location is the empty range at the file's start.
  const json member = Location(Write("copy1.cpy", " DCL X FIXED;\n"), Range(0, 0, 0));
  Start();
  EXPECT_EQ(Answer("textDocument/definition", At(includingUri, 1, 12))["result"], member);
  EXPECT_EQ(Answer("textDocument/definition", At(includingUri, 2, 12))["result"], nullptr);
  Open(includingUri, text);
  EXPECT_EQ(Answer("textDocument/definition", At(includingUri, 1, 15))["result"], member);
  EXPECT_EQ(Answer("textDocument/definition", At(includingUri, 1, 9))["result"], nullptr);
}

TEST_F(CodeRequestsTest, AnswersAUriThatNamesNoFileInvalidParams) {
  Start();
  const json answer = Answer("textDocument/definition", At("untitled:Untitled-1", 0, 0));
  EXPECT_EQ(answer["error"]["code"], static_cast<int>(ErrorCode::kInvalidParams));
  // The URI is quoted in the message because it is written out as JSON.
  EXPECT_EQ(answer["error"]["message"],
            std::string(kNotFileUriMessage) + "\"untitled:Untitled-1\"");
}

TEST_F(CodeRequestsTest, AnswersADocumentOutsideTheFoldersInvalidParams) {
  karvo::testing::ScopedTempDir elsewhere;
  const std::string outside =
      UriOfPath(elsewhere.Write("OUT.pli", " O: PROC; CALL SUB1; END O;\n"));
  // A folder's name is not a prefix of the files of another.
  const std::string sibling = UriOfPath(folder.Path().generic_string() + "X/A.pli");
  Start();
  // Being open does not bring a document into the workspace folders, so it is refused all the
  // same.
  Open(outside, " O: PROC; CALL SUB1; END O;\n");
  for (const std::string& uri : {outside, sibling}) {
    for (const char* method :
         {"textDocument/definition", "textDocument/references", "textDocument/documentSymbol"}) {
      // Column 16 is inside SUB1, a name that could be resolved, so the error comes from the
      // document's place and not from an empty spot. The symbols request ignores the position.
      const json answer = Answer(method, At(uri, 0, 16));
      EXPECT_EQ(answer["error"]["code"], static_cast<int>(ErrorCode::kInvalidParams)) << method;
      EXPECT_EQ(answer["error"]["message"], kOutsideFoldersMessage + json(uri).dump()) << method;
    }
  }
}

// With no folders named, the open documents are the workspace.
TEST_F(CodeRequestsTest, AnswersAnyDocumentWhenTheClientNamesNoFolder) {
  // A null workspaceFolders leaves the workspace with no folder, which turns the check for outside
  // documents off.
  Start("utf-16", {{"workspaceFolders", nullptr}});
  karvo::testing::ScopedTempDir elsewhere;
  const std::string outside = UriOfPath(elsewhere.Write("OUT.pli", ""));
  Open(outside, " O: PROC; CALL O2; END O;\n O2: PROC; END O2;\n");
  EXPECT_EQ(Answer("textDocument/definition", At(outside, 0, 16))["result"],
            Location(outside, Range(1, 1, 3)));
}

}  // namespace
}  // namespace karvo::lsp
