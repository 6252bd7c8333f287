#include "scan/graph_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/rules.h"

namespace karvo::scan {
namespace {

CallSite Call(Graph& graph, std::optional<std::uint32_t> caller, const char* name,
              std::optional<std::uint32_t> target, Location at) {
  CallSite call;
  call.caller = caller;
  call.name = graph.callNames.Add(name);
  call.resolution = target ? Resolution::kSet : Resolution::kExternal;
  call.target = target;
  call.at = at;
  return call;
}

Procedure Named(const char* name, Location at, std::optional<std::uint32_t> parent) {
  Procedure procedure;
  procedure.name = name;
  procedure.at = at;
  procedure.parent = parent;
  procedure.external = !parent;
  return procedure;
}

// MAIN calls its internal LOOP (entry LOOP2, which calls itself) and SUB;
// SUB calls its internal LEAF, which calls MAIN again: a cycle. IDLE and
// code outside every procedure call PRINT, which no file defines.
Graph QuestionGraph() {
  Graph graph;
  graph.files = {{"a.pli", 10, Margins{}}, {"b.pli", 20, Margins{}}};
  graph.procedures = {
      Named("MAIN", {0, 1, 1}, std::nullopt),  Named("LOOP", {0, 5, 1}, 0),
      Named("SUB", {1, 1, 1}, std::nullopt),   Named("LEAF", {1, 8, 1}, 2),
      Named("IDLE", {1, 12, 1}, std::nullopt),
  };
  graph.procedures[1].entries = {{"LOOP2", {0, 6, 1}}};
  graph.calls = {
      Call(graph, 0, "LOOP", 1, {0, 3, 9}),
      Call(graph, 0, "SUB", 2, {0, 4, 9}),
      Call(graph, 1, "LOOP2", 1, {0, 7, 9}),
      Call(graph, 1, "SUB", 2, {0, 8, 9}),
      Call(graph, 2, "LEAF", 3, {1, 3, 9}),
      Call(graph, 2, "PRINT", std::nullopt, {1, 4, 9}),
      Call(graph, 3, "MAIN", 0, {1, 9, 9}),
      Call(graph, 4, "PRINT", std::nullopt, {1, 13, 9}),
      Call(graph, std::nullopt, "PRINT", std::nullopt, {1, 14, 9}),
  };
  return graph;
}

// Each call the cut holds as CALLER>NAME@LINE:DISTANCE.
std::vector<std::string> Reached(const CutGraph& cut) {
  std::vector<std::string> reached;
  for (std::size_t c = 0; c < cut.graph.calls.size(); ++c) {
    const CallSite& call = cut.graph.calls[c];
    const std::string caller = call.caller ? cut.graph.procedures[*call.caller].name : "-";
    reached.push_back(caller + ">" + std::string(cut.graph.NameOf(call)) + "@" +
                      std::to_string(call.at.line) + ":" + std::to_string(cut.distances[c]));
  }
  return reached;
}

TEST(GraphQuery, FollowsTheCallsEachWayAsFarAsAskedEachCallAtItsShortestDistance) {
  const struct {
    Questions questions;
    std::vector<std::string> reached;
  } cases[] = {
      // The cycle through LEAF ends where it comes round to MAIN.
      {{{}, {"MAIN"}, std::nullopt},
       {"MAIN>LOOP@3:1", "MAIN>SUB@4:1", "LOOP>LOOP2@7:2", "LOOP>SUB@8:2", "SUB>LEAF@3:2",
        "SUB>PRINT@4:2", "LEAF>MAIN@9:3"}},
      {{{}, {"main"}, 1}, {"MAIN>LOOP@3:1", "MAIN>SUB@4:1"}},
      // An entry stands for its procedure; a call of SUB is reached when
      // the procedure it stands in is, whatever the distance of SUB.
      {{{}, {"Loop2"}, std::nullopt},
       {"MAIN>LOOP@3:4", "MAIN>SUB@4:4", "LOOP>LOOP2@7:1", "LOOP>SUB@8:1", "SUB>LEAF@3:2",
        "SUB>PRINT@4:2", "LEAF>MAIN@9:3"}},
      // A name that only calls have, and calls outside every procedure.
      {{{"PRINT"}, {}, std::nullopt},
       {"MAIN>LOOP@3:3", "MAIN>SUB@4:2", "LOOP>LOOP2@7:3", "LOOP>SUB@8:2", "SUB>LEAF@3:4",
        "SUB>PRINT@4:1", "LEAF>MAIN@9:3", "IDLE>PRINT@13:1", "->PRINT@14:1"}},
      {{{"LEAF"}, {}, 2}, {"MAIN>SUB@4:2", "LOOP>SUB@8:2", "SUB>LEAF@3:1"}},
      // A call of LOOP2 calls LOOP: the callers of LOOP include it.
      {{{"LOOP"}, {}, 1}, {"MAIN>LOOP@3:1", "LOOP>LOOP2@7:1"}},
      // Both ways at once: SUB>LEAF is a caller of LEAF at 1 and a callee
      // of LOOP at 2; MAIN>SUB a caller at 2 and a callee at 4.
      {{{"LEAF"}, {"LOOP"}, std::nullopt},
       {"MAIN>LOOP@3:3", "MAIN>SUB@4:2", "LOOP>LOOP2@7:1", "LOOP>SUB@8:1", "SUB>LEAF@3:1",
        "SUB>PRINT@4:2", "LEAF>MAIN@9:3"}},
      {{{}, {"PRINT", "IDLE"}, std::nullopt}, {"IDLE>PRINT@13:1"}},
  };
  const Graph graph = QuestionGraph();
  for (const auto& c : cases) {
    const CutGraph cut = CutToQuestions(graph, c.questions);
    EXPECT_EQ(Reached(cut), c.reached);
    EXPECT_TRUE(cut.unknownNames.empty());
  }
}

TEST(GraphQuery, TellsEachNameThatNoProcedureEntryOrCallHasOnce) {
  const CutGraph cut =
      CutToQuestions(QuestionGraph(), {{"nope", "LEAF"}, {"NOPE", "PRINTS", "print"}, {}});
  EXPECT_EQ(cut.unknownNames, (std::vector<std::string>{"nope", "PRINTS"}));
  EXPECT_EQ(Reached(cut),
            (std::vector<std::string>{"MAIN>LOOP@3:3", "MAIN>SUB@4:2", "LOOP>LOOP2@7:3",
                                      "LOOP>SUB@8:2", "SUB>LEAF@3:1", "LEAF>MAIN@9:3"}));
}

TEST(GraphQuery, KeepsTheProceduresReachedRenumberedWithTheFindingsAtWhatIsKept) {
  Graph graph = QuestionGraph();
  graph.findings = {
      {RuleId::kCallCycle, Level::kNote, {0, 5, 1}, "LOOP ...", "LOOP"},
      {RuleId::kIncludeNotFound, Level::kNote, {0, 2, 10}, "member X not found", "X"},
      {RuleId::kExternalCall, Level::kNote, {1, 4, 9}, "PRINT ...", "PRINT"},
      {RuleId::kUnusedProcedure, Level::kNote, {1, 12, 1}, "IDLE ...", "IDLE"},
  };
  const CutGraph cut = CutToQuestions(graph, {{}, {"LOOP"}, 2});
  ASSERT_EQ(cut.graph.procedures.size(), 3U);
  // MAIN, around LOOP, is not reached; SUB, around LEAF, is.
  EXPECT_EQ(cut.graph.procedures[0].name, "LOOP");
  EXPECT_EQ(cut.graph.procedures[0].parent, std::nullopt);
  EXPECT_EQ(cut.graph.procedures[0].entries.size(), 1U);
  EXPECT_EQ(cut.graph.procedures[1].name, "SUB");
  EXPECT_EQ(cut.graph.procedures[2].name, "LEAF");
  EXPECT_EQ(cut.graph.procedures[2].parent, 1U);
  // LEAF is reached, as SUB calls it at the depth; its own call is not.
  ASSERT_EQ(cut.graph.calls.size(), 4U);
  EXPECT_EQ(cut.graph.calls[0].caller, 0U);
  EXPECT_EQ(cut.graph.calls[0].target, 0U);
  EXPECT_EQ(cut.graph.calls[1].target, 1U);
  EXPECT_EQ(cut.graph.calls[2].caller, 1U);
  EXPECT_EQ(cut.graph.calls[2].target, 2U);
  EXPECT_EQ(cut.graph.calls[3].target, std::nullopt);
  EXPECT_EQ(cut.graph.files.size(), 2U);
  ASSERT_EQ(cut.graph.findings.size(), 3U);
  EXPECT_EQ(cut.graph.findings[0].rule, RuleId::kCallCycle);
  EXPECT_EQ(cut.graph.findings[1].rule, RuleId::kIncludeNotFound);
  EXPECT_EQ(cut.graph.findings[2].rule, RuleId::kExternalCall);
}

TEST(GraphQuery, APartsParentIsTheNearestProcedureAroundItThatIsReached) {
  // OUTER holds MIDDLE, which holds INNER; OUTER and INNER call X.
  Graph graph;
  graph.files = {{"n.pli", 9, Margins{}}};
  graph.procedures = {Named("OUTER", {0, 1, 1}, std::nullopt), Named("MIDDLE", {0, 3, 1}, 0),
                      Named("INNER", {0, 4, 1}, 1)};
  graph.calls = {Call(graph, 0, "X", std::nullopt, {0, 2, 9}),
                 Call(graph, 2, "X", std::nullopt, {0, 5, 9})};
  const CutGraph cut = CutToQuestions(graph, {{"X"}, {}, std::nullopt});
  ASSERT_EQ(cut.graph.procedures.size(), 2U);
  EXPECT_EQ(cut.graph.procedures[1].name, "INNER");
  EXPECT_EQ(cut.graph.procedures[1].parent, 0U);
  EXPECT_EQ(cut.graph.calls[1].caller, 1U);
}

}  // namespace
}  // namespace karvo::scan
