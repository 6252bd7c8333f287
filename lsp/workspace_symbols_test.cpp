/*
 * Checks the answers to workspace/symbol through a test client, over two small files that share a
 * procedure name. The files are written while the fixture's members are initialized, so they are
 * on disk before Start. Found boils each answer down to one string, which lets a test compare
 * order, file and container at once.
 */
#include "lsp/workspace_symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/document_sync.h"
#include "lsp/test_client.h"

namespace karvo::lsp {
namespace {

class WorkspaceSymbolsTest : public TestClient {
 protected:
  // The last END in a.pli closes PRINT_LINE, so LINE_OUT and SUBLINE both have it as their
  // container.
  WorkspaceSymbolsTest()
      : aUri(Write("a.pli",
                   " PRINT_LINE: PROC;\n"
                   " LINE_OUT: ENTRY;\n"
                   " SUBLINE: PROC; END SUBLINE;\n"
                   " END;\n")),
        bUri(Write("b.pli", " LINE: PROC; END LINE;\n PRINT_LINE: PROC; END;\n")) {
    AddDocumentSync(methods, workspace);
    AddWorkspaceSymbols(methods, workspace);
    Start();
  }

  /// The names the query gives, each with its file and container.
  std::vector<std::string> Found(const std::string& query) {
    std::vector<std::string> found;
    const json symbols = Answer("workspace/symbol", {{"query", query}})["result"];
    for (const json& symbol : symbols) {
      std::string text = symbol["name"].get<std::string>();
      text += symbol["location"]["uri"] == aUri ? " a" : " b";
      if (symbol.contains("containerName"))
        text += " in " + symbol["containerName"].get<std::string>();
      found.push_back(text);
    }
    return found;
  }

  std::string aUri;
  std::string bUri;
};

TEST_F(WorkspaceSymbolsTest, GivesPrefixMatchesFirstThenTheOthersByNameThenFile) {
  // LINE and LINE_OUT begin with the query; the rest hold it further in. The two PRINT_LINE tie on
  // name, so the path puts a.pli first.
  EXPECT_EQ(Found("line"),
            (std::vector<std::string>{"LINE b", "LINE_OUT a in PRINT_LINE", "PRINT_LINE a",
                                      "PRINT_LINE b", "SUBLINE a in PRINT_LINE"}));
  EXPECT_EQ(Found("Print_"), (std::vector<std::string>{"PRINT_LINE a", "PRINT_LINE b"}));
  EXPECT_EQ(Found("NONE"), std::vector<std::string>{});
  // Three names from a.pli and two from b.pli.
  EXPECT_EQ(Found("").size(), 5u);
  const json symbol = Answer("workspace/symbol", {{"query", "out"}})["result"];
  EXPECT_EQ(symbol, json::array({{{"name", "LINE_OUT"},
                                  {"kind", 12},
                                  {"location", Location(aUri, Range(1, 1, 9))},
                                  {"containerName", "PRINT_LINE"}}}));
}

}  // namespace
}  // namespace karvo::lsp
