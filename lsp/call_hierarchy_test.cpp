/*
 * Drives the three call hierarchy requests through a test client over two small files on disk and
 * compares whole JSON answers. The fixture writes the files, registers document sync and the
 * hierarchy, then starts the session; its helpers build the expected items with ranges written out
 * by hand, so a change to either source text means changing them too. The tests go from cursors to
 * items, from items to calls both ways, and then look up an old item after its document was
 * edited.
 */
#include "lsp/call_hierarchy.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/document_sync.h"
#include "lsp/test_client.h"

namespace karvo::lsp {
namespace {

// SUB1 is called twice with INNER in between, so its two ranges, 8 to 12 and 31 to 35, have to be
// gathered under one item. OUTSIDE is there as a call that resolves to nothing in the two files.
const char* const kMain =
    " MAIN: PROC OPTIONS(MAIN);\n"
    "   CALL SUB1; CALL INNER; CALL SUB1;\n"
    "   CALL OUTSIDE;\n"
    " INNER: PROC;\n"
    "   CALL SUB2;\n"
    " END INNER;\n"
    " END MAIN;\n";

class CallHierarchyTest : public TestClient {
 protected:
  CallHierarchyTest()
      : mainUri(Write("MAIN.pli", kMain)), subsUri(Write("SUBS.pli", kRequestSubs)) {
    // Both features are registered before Start sends initialize, since the answer to it announces
    // what the method table holds.
    AddDocumentSync(methods, workspace);
    AddCallHierarchy(methods, workspace);
    Start();
  }

  json Item(const std::string& uri, const char* name, const char* file, json range,
            json selection) {
    // The kind is the literal 12 rather than kFunctionSymbol, which pins the number the client
    // receives.
    return {{"name", name},
            {"kind", 12},
            {"detail", file},
            {"uri", uri},
            {"range", range},
            {"selectionRange", selection},
            {"data", {{"name", name}}}};
  }

  json Prepare(const std::string& uri, int line, int character) {
    return Answer("textDocument/prepareCallHierarchy", At(uri, line, character))["result"];
  }

  json Main() { return Item(mainUri, "MAIN", "MAIN.pli", Range(0, 0, 6, 10), Range(0, 1, 5)); }
  json Inner() { return Item(mainUri, "INNER", "MAIN.pli", Range(3, 0, 5, 11), Range(3, 1, 6)); }
  json Sub1() { return Item(subsUri, "SUB1", "SUBS.pli", Range(0, 0, 2, 10), Range(0, 1, 5)); }
  json Sub2() { return Item(subsUri, "SUB2", "SUBS.pli", Range(3, 0, 5, 10), Range(3, 1, 5)); }

  std::string mainUri;
  std::string subsUri;
};

TEST_F(CallHierarchyTest, PreparesTheProcedureOfANameOrOfACall) {
  // Start has already initialized the session in the constructor, so a second initialize is
  // refused as an invalid request.
  EXPECT_EQ(Answer("initialize", json::object())["error"]["code"], -32600);
  struct Case {
    std::string uri;
    int line;
    int character;
    json expected;
  };
  const Case cases[] = {
      {subsUri, 3, 3, json::array({Sub2()})},
      {subsUri, 4, 1, json::array({Sub2()})},  // its entry
      {mainUri, 4, 9, json::array({Sub2()})},  // a call of it
      {mainUri, 1, 19, json::array({Inner()})},
      {mainUri, 2, 9, nullptr},  // a call resolved external
      {mainUri, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Prepare(c.uri, c.line, c.character), c.expected) << c.line << ":" << c.character;
  }
}

TEST_F(CallHierarchyTest, GivesTheCallsEachWayWithTheirRanges) {
  // SUB1 reaches SUB2 through the entry ALT, hence a range of three characters, 8 to 11; a call of
  // an entry counts as one of its procedure.
  EXPECT_EQ(Answer("callHierarchy/incomingCalls", {{"item", Sub2()}})["result"],
            json::array({{{"from", Inner()}, {"fromRanges", json::array({Range(4, 8, 12)})}},
                         {{"from", Sub1()}, {"fromRanges", json::array({Range(1, 8, 11)})}}}));
  // INNER's call of SUB2 lies within MAIN's lines and still must not show here.
  EXPECT_EQ(Answer("callHierarchy/outgoingCalls", {{"item", Main()}})["result"],
            json::array(
                {{{"to", Sub1()}, {"fromRanges", json::array({Range(1, 8, 12), Range(1, 31, 35)})}},
                 {{"to", Inner()}, {"fromRanges", json::array({Range(1, 19, 24)})}}}));
  EXPECT_EQ(Answer("callHierarchy/incomingCalls", {{"item", Main()}})["result"], json::array());
  EXPECT_EQ(Answer("callHierarchy/outgoingCalls", {{"item", Sub2()}})["result"], json::array());
}

// An item given before an edit moved its procedure is found by its name;
// one whose procedure is gone has no calls.
TEST_F(CallHierarchyTest, FindsAnItemByNameAfterAnEdit) {
  const json sub1 = Sub1();
  Open(subsUri, std::string(" DCL X FIXED;\n") + kRequestSubs);
  const json moved = Item(subsUri, "SUB1", "SUBS.pli", Range(1, 0, 3, 10), Range(1, 1, 5));
  EXPECT_EQ(Answer("callHierarchy/incomingCalls", {{"item", sub1}})["result"],
            json::array({{{"from", Main()},
                          {"fromRanges", json::array({Range(1, 8, 12), Range(1, 31, 35)})}}}));
  EXPECT_EQ(
      Answer("callHierarchy/outgoingCalls", {{"item", sub1}})["result"],
      json::array({{{"to", Item(subsUri, "SUB2", "SUBS.pli", Range(4, 0, 6, 10), Range(4, 1, 5))},
                    {"fromRanges", json::array({Range(2, 8, 11)})}}}));
  EXPECT_EQ(Prepare(subsUri, 1, 2), json::array({moved}));

  Notify("textDocument/didChange", {{"textDocument", {{"uri", subsUri}, {"version", 2}}},
                                    {"contentChanges", {{{"text", " SUB3: PROC; END;\n"}}}}});
  // The change above has no range, so it replaced the whole text and left SUB3 alone there. The
  // answer is an empty array, not an error.
  EXPECT_EQ(Answer("callHierarchy/incomingCalls", {{"item", sub1}})["result"], json::array());
}

}  // namespace
}  // namespace karvo::lsp
