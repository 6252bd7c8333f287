/*
 * Runs hover requests against a small two-file PL/I workspace and compares whole answers, text and
 * range together. The fixture writes the files, registers document sync and hover, and then starts
 * the client, so the tests only have to send positions. Positions sent and ranges expected count
 * from zero, while the lines in the hover text count from one.
 */
#include "lsp/hover.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/document_sync.h"
#include "lsp/test_client.h"

namespace karvo::lsp {
namespace {

// Has one call for each outcome the table checks: an entry in the other file, a nested procedure,
// an undeclared name, a declared entry and an entry variable.
const char* const kMain =
    " MAIN: PROC OPTIONS(MAIN);\n"
    "   DCL LOGX ENTRY, V ENTRY VARIABLE;\n"
    "   CALL ALT; CALL INNER; CALL PUTX; CALL LOGX; CALL V;\n"
    " INNER: PROC;\n"
    "   X = SUB2(1);\n"
    " END INNER;\n"
    " END MAIN;\n";
const char* const kSubs =
    " SUB2: PROC;\n"
    " ALT: ENTRY;\n"
    " END SUB2;\n";

class HoverTest : public TestClient {
 protected:
  // Document sync is needed although no document is opened here: it registers the initialize
  // handler that starts the workspace. Both registrations come before Start.
  HoverTest() : mainUri(Write("src/MAIN.pli", kMain)), subsUri(Write("SUBS.pli", kSubs)) {
    AddDocumentSync(methods, workspace);
    AddHover(methods, workspace);
    Start();
  }

  std::string mainUri;
  std::string subsUri;
};

TEST_F(HoverTest, TellsOfACallOrOfAProcedure) {
  struct Case {
    int line;
    int character;
    const char* text;
    json range;
  };
  // The cursor is varied on purpose: at a name's first character, inside it (19 in INNER, 18 to
  // 23), and just past its end (45 for LOGX, 41 to 45), which still counts as on the name.
  const Case cases[] = {
      {2, 8, "ALT: call, set, to SUB2 at SUBS.pli:2", Range(2, 8, 11)},
      {2, 19, "INNER: call, internal, to INNER at src/MAIN.pli:4", Range(2, 18, 23)},
      {2, 30, "PUTX: call, external, undeclared", Range(2, 30, 34)},
      {2, 45, "LOGX: call, external, entry", Range(2, 41, 45)},
      {2, 52, "V: call, dynamic", Range(2, 52, 53)},
      {4, 7, "SUB2: function, set, to SUB2 at SUBS.pli:1", Range(4, 7, 11)},
      {0, 1, "procedure MAIN at src/MAIN.pli:1, external, OPTIONS(MAIN)\n0 call sites",
       Range(0, 1, 5)},
      {3, 3, "procedure INNER at src/MAIN.pli:4, in MAIN\n1 call site", Range(3, 1, 6)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Answer("textDocument/hover", At(mainUri, c.line, c.character))["result"],
              json({{"contents", {{"kind", "plaintext"}, {"value", c.text}}}, {"range", c.range}}))
        << c.line << ":" << c.character;
  }
  // An entry stands for its procedure, whose calls through any name count.
  EXPECT_EQ(Answer("textDocument/hover", At(subsUri, 1, 2))["result"],
            json({{"contents",
                   {{"kind", "plaintext"},
                    {"value", "procedure SUB2 at SUBS.pli:1, external\n2 call sites"}}},
                  {"range", Range(1, 1, 4)}}));
  // On the keyword DCL, then on a line beyond the end of the file: both give null, not an error.
  EXPECT_EQ(Answer("textDocument/hover", At(mainUri, 1, 5))["result"], nullptr);
  EXPECT_EQ(Answer("textDocument/hover", At(mainUri, 40, 0))["result"], nullptr);
}

}  // namespace
}  // namespace karvo::lsp
