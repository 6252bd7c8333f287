#include "scan/view_model.h"

#include <gtest/gtest.h>

#include "scan/writer_test_graph.h"

namespace karvo::scan {
namespace {

TEST(ViewModel, GivesAColumnPerNameAndResolutionInTheOrderOfThePage) {
  const view::CallModel model = ModelOfGraph(WriterTestGraph(), "src", nullptr);
  const struct {
    const char* name;
    view::Resolution resolution;
    std::optional<std::uint32_t> target;
  } columns[] = {
      {"PAYSUB2", view::Resolution::kSet, 2},       {"ACCT01", view::Resolution::kExternal, {}},
      {"PRTLINE", view::Resolution::kExternal, {}}, {"\xC4X", view::Resolution::kExternal, {}},
      {"PGM.V", view::Resolution::kDynamic, {}},    {"CALC", view::Resolution::kInternal, {}},
  };
  ASSERT_EQ(model.columns.size(), std::size(columns));
  for (std::size_t c = 0; c < model.columns.size(); ++c) {
    EXPECT_EQ(model.columns[c].name, columns[c].name) << c;
    EXPECT_EQ(model.columns[c].resolution, columns[c].resolution) << c;
    EXPECT_EQ(model.columns[c].target, columns[c].target) << c;
  }
  EXPECT_EQ(model.namesInAll, 6U);
  EXPECT_TRUE(model.proceduresKnown);
  EXPECT_EQ(model.title, "src");
  EXPECT_EQ(model.procedures[1].name, "CALC");
  EXPECT_EQ(model.procedures[1].parent, 0U);
}

// A file's row holds the calls that stand in it, a member's included: the
// fetch of the member DEFS.inc is in DEFS.inc's row, outside every procedure.
TEST(ViewModel, FillsEachFilesCellsWithEveryCallSite) {
  const view::CallModel model = ModelOfGraph(WriterTestGraph(), "src", nullptr);
  ASSERT_EQ(model.files.size(), 3U);
  EXPECT_EQ(model.files[0].path, "src/PAY MAIN.pli");
  const auto& main = model.files[0].cells;
  ASSERT_EQ(main.size(), 3U);
  EXPECT_EQ(main[0].column, 0U);  // PAYSUB2
  EXPECT_EQ(main[0].count, 1);
  EXPECT_EQ(main[0].sites[0].line, 10U);
  EXPECT_EQ(main[0].sites[0].column, 12U);
  EXPECT_EQ(main[0].sites[0].procedure, 0U);
  EXPECT_EQ(main[0].sites[0].text, std::nullopt);
  EXPECT_EQ(main[1].column, 2U);  // PRTLINE, from CALC
  EXPECT_EQ(main[1].sites[0].procedure, 1U);
  EXPECT_EQ(main[2].column, 5U);  // CALC
  const auto& member = model.files[1].cells;
  ASSERT_EQ(member.size(), 1U);
  EXPECT_EQ(member[0].sites[0].file, 1U);
  EXPECT_EQ(member[0].sites[0].procedure, std::nullopt);
  EXPECT_FALSE(member[0].atLeast);
}

// Edges join callers (a procedure, or a file's code outside every one) to
// the procedure called or to the name that reaches none.
TEST(ViewModel, CountsAnEdgePerCallerAndCallee) {
  const view::CallModel model = ModelOfGraph(WriterTestGraph(), "src", nullptr);
  const struct {
    std::optional<std::uint32_t> caller;
    std::uint32_t callerFile;
    std::optional<std::uint32_t> callee;
    std::uint32_t column;
  } edges[] = {
      {0, 0, 1, 5},    // PAYMAIN calls CALC
      {0, 0, 2, 0},    // PAYMAIN calls PAYSUB through PAYSUB2
      {1, 0, {}, 2},   // CALC calls PRTLINE
      {{}, 1, {}, 3},  // DEFS.inc's code fetches ÄX
      {2, 2, {}, 1},   // PAYSUB links to ACCT01
      {2, 2, {}, 4},   // PAYSUB calls PGM.V
  };
  ASSERT_EQ(model.edges.size(), std::size(edges));
  for (std::size_t e = 0; e < model.edges.size(); ++e) {
    EXPECT_EQ(model.edges[e].caller, edges[e].caller) << e;
    EXPECT_EQ(model.edges[e].callerFile, edges[e].callerFile) << e;
    EXPECT_EQ(model.edges[e].callee, edges[e].callee) << e;
    EXPECT_EQ(model.edges[e].column, edges[e].column) << e;
    EXPECT_EQ(model.edges[e].count, 1) << e;
  }
}

TEST(ViewModel, MarksTheProceduresOfACycleAndTakesTheLinesTexts) {
  Graph graph = WriterTestGraph();
  // PAYSUB calls PAYMAIN back: PAYMAIN calls PAYSUB through PAYSUB2.
  graph.calls.push_back(Named(graph,
                              {2,
                               0,
                               Location{0, 2, 2},
                               {2, 7, 9},
                               CallKind::kCall,
                               Resolution::kSet,
                               ExternalBasis::kNotExternal,
                               {}},
                              "PAYMAIN"));
  CallLines lines;
  lines.texts = {"a", "b"};
  lines.ofCall.assign(graph.calls.size(), std::nullopt);
  lines.ofCall[6] = 1;
  const view::CallModel model = ModelOfGraph(graph, "src", &lines);
  EXPECT_EQ(model.procedures[0].cycle, 0U);
  EXPECT_EQ(model.procedures[1].cycle, std::nullopt);
  EXPECT_EQ(model.procedures[2].cycle, 0U);
  EXPECT_EQ(model.lineTexts, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(model.files[2].cells.front().sites[0].text, 1U);  // PAYMAIN
}

TEST(ViewModel, TitlesAScanByItsPaths) {
  EXPECT_EQ(ScanTitle({"src"}), "src");
  EXPECT_EQ(ScanTitle({"src", "lib"}), "src and 1 more path");
  EXPECT_EQ(ScanTitle({"a", "b", "c"}), "a and 2 more paths");
}

}  // namespace
}  // namespace karvo::scan
