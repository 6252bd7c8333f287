#include "lsp/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lsp/diagnostics.h"
#include "lsp/document_sync.h"
#include "lsp/test_client.h"

namespace karvo::lsp {
namespace {

using Names = std::vector<std::string>;

TEST(ReadSettingsTest, TakesEachKeyAsKarvoScanTakesItsOption) {
  std::vector<std::string> problems;
  const WorkspaceSettings read =
      ReadSettings({{"karvo",
                     {{"includeDirectories", {"copy", "/lib"}},
                      {"extensions", {".PLI", "pl1"}},
                      {"includeExtensions", json::array({"cpy"})},
                      {"margins", "2,72"},
                      {"disabledRules", {"external-call", "dynamic-call"}}}}},
                   &problems);
  EXPECT_EQ(problems, Names{});
  EXPECT_EQ(read.scan.includeDirectories, (Names{"copy", "/lib"}));
  EXPECT_EQ(read.extensions, (Names{"PLI", "pl1"}));
  EXPECT_EQ(read.scan.includeExtensions, Names{"cpy"});
  EXPECT_EQ(read.scan.margins, scan::MarginsChoice::kGiven);
  EXPECT_EQ(read.scan.givenMargins.left, 2u);
  EXPECT_EQ(read.scan.givenMargins.right, 72u);
  EXPECT_EQ(read.disabledRules, (Names{"external-call", "dynamic-call"}));
  EXPECT_EQ(ReadSettings({{"margins", "free"}}, &problems).scan.margins,
            scan::MarginsChoice::kFree);
}

// A value of the wrong shape leaves its key as if not given, and says so.
TEST(ReadSettingsTest, LeavesOutValuesOfTheWrongShape) {
  const WorkspaceSettings defaults;
  struct Case {
    nlohmann::json settings;
    std::string problem;
  };
  const Case cases[] = {
      {{{"extensions", "pli"}}, "extensions: it wants a list of names, not \"pli\""},
      {{{"extensions", {"pli", "."}}}, "extensions: it wants a list of names, not [\"pli\",\".\"]"},
      {{{"includeDirectories", json::array({1})}},
       "includeDirectories: it wants a list of names, not [1]"},
      {{{"extensions", json::array()}}, "extensions: it wants at least one extension"},
      {{{"margins", "72,2"}},
       "margins: it wants \"auto\", \"free\" or \"L,R\" with 1 <= L <= R, not \"72,2\""},
      {{{"margins", 2}}, "margins: it wants \"auto\", \"free\" or \"L,R\" with 1 <= L <= R, not 2"},
      {{{"disabledRules", {"nope", "call-cycle"}}}, "disabledRules: no rule is called \"nope\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const WorkspaceSettings read = ReadSettings(c.settings, &problems);
    EXPECT_EQ(problems, Names{c.problem}) << c.settings.dump();
    EXPECT_EQ(read.extensions, defaults.extensions);
    EXPECT_EQ(read.scan.includeDirectories, Names{});
    EXPECT_EQ(read.scan.margins, scan::MarginsChoice::kAuto);
    EXPECT_EQ(read.disabledRules,
              c.settings.contains("disabledRules") ? Names{"call-cycle"} : Names{});
  }
  std::vector<std::string> problems;
  ReadSettings(nullptr, &problems);
  ReadSettings({{"unknownKey", 1}}, &problems);
  EXPECT_EQ(problems, Names{});
}

/// main.pxx includes a member found only through includeDirectories, and
/// calls NOWHERE.
class SettingsTest : public TestClient {
 protected:
  SettingsTest()
      : mainUri(Write("src/main.pxx",
                      " M: PROC OPTIONS(MAIN);\n %INCLUDE MEMB;\n CALL NOWHERE;\n END M;\n")) {
    Write("copy/MEMB.inc", " DCL X FIXED;\n");
    AddDocumentSync(methods, workspace);
    AddSettings(methods, workspace, log);
    methods.OnIdle([this] { publisher.Publish(); });
  }

  /// The codes of the diagnostics published for main.pxx; none when there
  /// were none published for it.
  std::optional<Names> MainCodes() {
    for (const json& message : sent) {
      if (message.value("method", "") != "textDocument/publishDiagnostics" ||
          message["params"]["uri"] != mainUri) {
        continue;
      }
      Names codes;
      for (const json& diagnostic : message["params"]["diagnostics"])
        codes.push_back(diagnostic["code"]);
      return codes;
    }
    return std::nullopt;
  }

  void Configure(const json& settings) {
    Notify("workspace/didChangeConfiguration", {{"settings", settings}});
  }

  Outbox outbox{[this](const json& message) { sent.push_back(message); }};
  DiagnosticsPublisher publisher{workspace, outbox};
  std::string mainUri;
};

TEST_F(SettingsTest, ReadsTheWorkspaceAgainWhenTheSettingsChange) {
  Start("utf-16", {{"initializationOptions", {{"extensions", json::array({"pxx"})}}}});
  // Read, but no change has touched it yet.
  EXPECT_EQ(MainCodes(), std::nullopt);

  // Over initializationOptions, key by key: the member is found now, and
  // main.pxx, read with the extensions given at initialize, loses its note;
  // the same settings again change nothing.
  Configure({{"karvo", {{"includeDirectories", json::array({"copy"})}}}});
  EXPECT_EQ(MainCodes(), (Names{"external-call"}));
  Configure({{"karvo", {{"includeDirectories", json::array({"copy"})}}}});
  EXPECT_EQ(sent, std::vector<json>{});

  // Extensions of the wrong shape are the default ones: the file is no
  // longer read, and its list is emptied.
  Configure({{"includeDirectories", json::array({"copy"})}, {"extensions", nullptr}});
  EXPECT_EQ(MainCodes(), Names{});
  EXPECT_EQ(log.str(),
            std::string(kIgnoredSettingLog) + "extensions: it wants a list of names, not null\n");

  // Each change replaces the one before: the include directory is gone.
  Configure({{"disabledRules", json::array({"external-call"})}});
  EXPECT_EQ(MainCodes(), Names{"include-not-found"});
}

}  // namespace
}  // namespace karvo::lsp
