#include "lsp/diagnostics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lsp/document_sync.h"
#include "lsp/test_client.h"

namespace karvo::lsp {
namespace {

const char* const kA = " A: PROC OPTIONS(MAIN);\n   CALL B;\n END A;\n";

/// a.pli calls B of b.pli, whose C nobody calls; c.pli declares B again
/// (its B is the second, which no call reaches).
class DiagnosticsTest : public TestClient {
 protected:
  DiagnosticsTest()
      : aUri(Write("a.pli", kA)),
        bUri(Write("b.pli", " B: PROC;\n END B;\n C: PROC;\n END C;\n")),
        cUri(Write("c.pli", " B: PROC; END B;\n")) {
    AddDocumentSync(methods, workspace, [this](const std::string& path) { publisher.Touch(path); });
    methods.OnIdle([this] { publisher.Publish(); });
  }

  /// The codes of the diagnostics published by the last message, by URI.
  std::map<std::string, std::vector<std::string>> Published() {
    std::map<std::string, std::vector<std::string>> published;
    for (const json& message : sent) {
      if (message.value("method", "") != "textDocument/publishDiagnostics") continue;
      std::vector<std::string>& codes = published[message["params"]["uri"]];
      EXPECT_TRUE(codes.empty()) << "published twice: " << message.dump();
      for (const json& diagnostic : message["params"]["diagnostics"]) {
        codes.push_back(diagnostic["code"]);
      }
    }
    return published;
  }

  void Change(const std::string& uri, const std::string& text) {
    Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                      {"contentChanges", json::array({{{"text", text}}})}});
  }

  Outbox outbox{[this](const json& message) { sent.push_back(message); }};
  DiagnosticsPublisher publisher{workspace, outbox};
  std::string aUri;
  std::string bUri;
  std::string cUri;
};

using Codes = std::map<std::string, std::vector<std::string>>;

// A file is published once a change touches it: the notes of a whole code
// base are not sent at the start.
TEST_F(DiagnosticsTest, PublishesAFileOnceItIsTouched) {
  Start();
  EXPECT_EQ(Published(), Codes{});
  Open(bUri, " B: PROC;\n END B;\n C: PROC;\n END C;\n");
  EXPECT_EQ(Published(), (Codes{{bUri, {"unused-procedure"}}}));
  const json& unused = sent[0]["params"]["diagnostics"][0];
  EXPECT_EQ(unused["range"], Range(2, 1, 2));
  EXPECT_EQ(unused["severity"], 3);
  EXPECT_EQ(unused["source"], "karvo-scan");
  Open(cUri, " B: PROC; END B;\n");
  EXPECT_EQ(Published(), (Codes{{cUri, {"duplicate-external", "unused-procedure"}}}));
  EXPECT_EQ(sent[0]["params"]["diagnostics"][0]["severity"], 2);
  Notify("custom/nothing", json::object());
  EXPECT_EQ(Published(), Codes{});
}

// A document is published after each open, change and save; another file
// when a change alters its findings, with an empty list once the findings
// it was sent are gone.
TEST_F(DiagnosticsTest, PublishesTheTouchedDocumentAndTheFilesWhoseFindingsChanged) {
  Start();
  // b.pli's note on C goes, but it was never sent: nothing to take back.
  Open(aUri, std::string(kA) + " CALL C;\n");
  EXPECT_EQ(Published(), (Codes{{aUri, {}}}));

  Change(aUri, kA);
  EXPECT_EQ(Published(), (Codes{{aUri, {}}, {bUri, {"unused-procedure"}}}));

  Change(aUri, std::string(kA) + " CALL C; CALL NOWHERE;\n");
  EXPECT_EQ(Published(), (Codes{{aUri, {"external-call"}}, {bUri, {}}}));
  EXPECT_EQ(sent[0]["params"]["diagnostics"][0]["range"], Range(3, 14, 21));

  Notify("textDocument/didSave", {{"textDocument", {{"uri", aUri}}}});
  EXPECT_EQ(Published(), (Codes{{aUri, {"external-call"}}}));

  Notify("textDocument/didClose", {{"textDocument", {{"uri", aUri}}}});
  EXPECT_EQ(Published(), (Codes{{aUri, {}}, {bUri, {"unused-procedure"}}}));
}

// A document outside the folders has its diagnostics while it is open, and
// an empty list once closed and no longer read.
TEST_F(DiagnosticsTest, ClearsTheDiagnosticsOfAFileTheWorkspaceNoLongerHolds) {
  karvo::testing::ScopedTempDir elsewhere;
  const std::string outside = UriOfPath(elsewhere.Write("x.pli", ""));
  Start();
  Open(outside, " X: PROC; CALL ELSEWHERE; END X;\n");
  EXPECT_EQ(Published(), (Codes{{outside, {"unused-procedure", "external-call"}}}));
  Notify("textDocument/didClose", {{"textDocument", {{"uri", outside}}}});
  EXPECT_EQ(Published(), (Codes{{outside, {}}}));
}

}  // namespace
}  // namespace karvo::lsp
