/*
 * Checks the SARIF output by writing a graph to a string, parsing it back and comparing the JSON
 * values, so the layout of the text is not tested. The tests cover the tool's rule list, the
 * fields of a finding, and the fingerprint, which has to survive moved lines but not a changed
 * path. Path conversion is tested on its own, through a table of inputs and expected URIs.
 */
#include "scan/sarif_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "scan/rules.h"
#include "scan/writer_test_graph.h"

namespace karvo::scan {
namespace {

using Json = nlohmann::ordered_json;

// parse throws on malformed text, so each test that uses this also proves that the results, which
// are streamed into the middle of the log, join up with the text around them.
Json Sarif(const Graph& graph, const Utf16Columns& columns) {
  std::ostringstream out;
  WriteSarif(graph, columns, out);
  return Json::parse(out.str());
}

TEST(SarifWriter, NamesTheToolWithItsVersionAndDescribesEveryRule) {
  const Json log = Sarif(Graph{}, {});
  EXPECT_EQ(log["$schema"], "https://json.schemastore.org/sarif-2.1.0.json");
  EXPECT_EQ(log["version"], "2.1.0");
  ASSERT_EQ(log["runs"].size(), 1U);
  const Json& driver = log["runs"][0]["tool"]["driver"];
  EXPECT_EQ(driver["name"], "karvo-scan");
  EXPECT_EQ(driver["version"], KARVO_VERSION);
  ASSERT_EQ(driver["rules"].size(), AllRules().size());
  for (std::size_t r = 0; r < AllRules().size(); ++r) {
    const Rule& rule = AllRules()[r];
    // ordered_json compares objects as sequences, so the keys here must stand in the order in
    // which the writer adds them.
    const Json expected = {{"id", rule.id},
                           {"shortDescription", {{"text", rule.shortDescription}}},
                           {"fullDescription", {{"text", rule.fullDescription}}},
                           {"help", {{"text", rule.help}}},
                           {"defaultConfiguration", {{"level", LevelName(rule.level)}}}};
    EXPECT_EQ(driver["rules"][r], expected);
  }
  // Without findings the results are still an empty array, not null or a missing key.
  EXPECT_EQ(log["runs"][0]["results"], Json::array());
}

TEST(SarifWriter, WritesEachFindingWithItsRulePlaceAndIdentity) {
  Graph graph = WriterTestGraph();
  // A second note on the same name in the same file: the same identity,
  // told apart by its number.
  graph.findings.insert(graph.findings.begin() + 1,
                        {RuleId::kExternalCall, Level::kNote, {0, 9, 5}, "again", "PRTLINE"});
  const Json results = Sarif(graph, {{{0, 7, 14}, 12}})["runs"][0]["results"];
  ASSERT_EQ(results.size(), 4U);

  const Json& first = results[0];
  EXPECT_EQ(first["ruleId"], "external-call");
  // The index is the rule's position in the driver's rules: 0 for external-call, 7 for
  // unterminated below.
  EXPECT_EQ(first["ruleIndex"], 0);
  EXPECT_EQ(first["level"], "note");
  EXPECT_EQ(first["message"], Json({{"text", "PRTLINE is defined by no scanned file"}}));
  EXPECT_EQ(first["locations"], Json::parse(R"([{"physicalLocation": {
      "artifactLocation": {"uri": "src/PAY%20MAIN.pli"},
      "region": {"startLine": 7, "startColumn": 12}}}])"));
  // Without a converted column the byte column stands.
  EXPECT_EQ(results[1]["locations"][0]["physicalLocation"]["region"]["startColumn"], 5);
  EXPECT_EQ(results[3]["level"], "warning");
  EXPECT_EQ(results[3]["ruleIndex"], static_cast<int>(RuleId::kUnterminated));

  // A fingerprint is 16 hex digits, a colon and the occurrence number, so substr(0, 16) is the
  // hash alone, substr(0, 17) adds the colon, and substr(16) is the colon with the number.
  const auto identity = [&](std::size_t r) {
    return results[r]["partialFingerprints"]["karvoFinding/v1"].get<std::string>();
  };
  EXPECT_EQ(identity(0).substr(0, 17), identity(1).substr(0, 17));
  EXPECT_EQ(identity(0).substr(16), ":1");
  EXPECT_EQ(identity(1).substr(16), ":2");
  EXPECT_NE(identity(0).substr(0, 16), identity(2).substr(0, 16));
}

TEST(SarifWriter, KeepsAFindingsIdentityWhenLinesMoveAboveIt) {
  Graph graph = WriterTestGraph();
  const Json before = Sarif(graph, {})["runs"][0]["results"];
  // The line is not hashed, and the findings keep their order, so neither the hash nor the
  // occurrence numbers may change.
  for (Finding& finding : graph.findings) finding.at.line += 3;
  const Json after = Sarif(graph, {})["runs"][0]["results"];
  for (std::size_t r = 0; r < before.size(); ++r) {
    EXPECT_EQ(before[r]["partialFingerprints"], after[r]["partialFingerprints"]);
  }
  // The path is hashed, so the same finding in a renamed file counts as another one.
  graph.files[0].path = "src/OTHER.pli";
  const Json moved = Sarif(graph, {})["runs"][0]["results"];
  EXPECT_NE(before[0]["partialFingerprints"], moved[0]["partialFingerprints"]);
}

// The cases take each branch of ArtifactUri. "c:x.pli" has no slash after the colon, so it is no
// drive path and its colon is encoded, while "C:/SRC/A.PLI" keeps its colon. The lone byte C4 is
// not valid UTF-8 and still becomes %C4, since encoding works byte by byte.
TEST(ArtifactUri, EncodesRelativePathsAndMakesAbsoluteOnesFileUris) {
  const struct {
    const char* path;
    const char* uri;
  } cases[] = {
      {"src/PAYMAIN.pli", "src/PAYMAIN.pli"},
      {"a b/c~d_e-f.pli", "a%20b/c~d_e-f.pli"},
      {"../up/x.pli", "../up/x.pli"},
      {"c:x.pli", "c%3Ax.pli"},  // not read as the scheme c:
      {"100%#?.pli", "100%25%23%3F.pli"},
      {"\xC3\x84rger.pli", "%C3%84rger.pli"},
      {"\xC4rger.pli", "%C4rger.pli"},
      {"/home/me/a b.pli", "file:///home/me/a%20b.pli"},
      {"C:/SRC/A.PLI", "file:///C:/SRC/A.PLI"},
      {"//host/share/A.PLI", "file://host/share/A.PLI"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArtifactUri(c.path), c.uri) << c.path;
}

}  // namespace
}  // namespace karvo::scan
