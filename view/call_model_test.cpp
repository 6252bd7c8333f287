/*
 * Checks how MarkCycles numbers the cycles of a call model, and the labels and counts shown to a
 * reader. The cycle tests go through CyclesOf, which builds a model of nothing but procedures and
 * edges, runs MarkCycles and returns each procedure's cycle in index order, so position in the
 * expected list is the procedure's index. The last test reads the shared ProcedureModel instead.
 */
#include "view/call_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "view/test_support.h"

namespace karvo::view {
namespace {

using Cycles = std::vector<std::optional<std::uint32_t>>;

// A model of procedures whose calls are the edges (caller, callee).
Cycles CyclesOf(std::size_t procedures, const std::vector<std::pair<int, int>>& calls) {
  CallModel model;
  model.procedures.resize(procedures);
  for (const auto& [caller, callee] : calls) {
    Edge edge;
    // A negative index leaves that end of the edge unset: {-1, 0} is a call from outside every
    // procedure, {0, -1} one that reaches no procedure.
    if (caller >= 0) edge.caller = caller;
    if (callee >= 0) edge.callee = callee;
    model.edges.push_back(edge);
  }
  MarkCycles(model);
  Cycles cycles;
  for (const ModelProcedure& procedure : model.procedures) cycles.push_back(procedure.cycle);
  return cycles;
}

TEST(CallModel, MarksTheProceduresOfEachCycleOfTwoOrMore) {
  const std::optional<std::uint32_t> none;
  const struct {
    const char* what;
    std::size_t procedures;
    std::vector<std::pair<int, int>> calls;
    Cycles cycles;
  } cases[] = {
      {"no calls", 2, {}, {none, none}},
      {"a procedure calling itself", 2, {{0, 0}, {0, 1}}, {none, none}},
      {"two calling each other", 3, {{1, 2}, {2, 1}}, {none, 0, 0}},
      {"a chain is no cycle", 3, {{0, 1}, {1, 2}}, {none, none, none}},
      {"a cycle through three, one calling into it",
       4,
       {{0, 1}, {1, 2}, {2, 3}, {3, 1}},
       {none, 0, 0, 0}},
      {"two cycles, numbered by their first procedure",
       5,
       {{3, 4}, {4, 3}, {0, 2}, {2, 0}},
       {0, none, 0, 1, 1}},
      {"code outside every procedure and names are no procedures",
       2,
       {{-1, 0}, {0, -1}, {1, 0}},
       {none, none}},
  };
  for (const auto& c : cases) {
    // The case's text is printed on failure, since the loop alone would not tell which row failed.
    EXPECT_EQ(CyclesOf(c.procedures, c.calls), c.cycles) << c.what;
  }
}

// A chain of 200,000 calls closed into one cycle: the search keeps its own
// stack instead of the program's.
TEST(CallModel, MarksALongCycleWithoutRecursion) {
  constexpr int kLength = 200000;
  std::vector<std::pair<int, int>> calls;
  calls.reserve(kLength);
  // The remainder closes the chain: the last procedure, 199999, calls 200000 % 200000 = 0.
  for (int p = 0; p < kLength; ++p) calls.emplace_back(p, (p + 1) % kLength);
  const Cycles cycles = CyclesOf(kLength, calls);
  EXPECT_EQ(cycles.front(), 0U);
  EXPECT_EQ(cycles.back(), 0U);
}

TEST(CallModel, LabelsAndCountsForAReader) {
  const CallModel model = ProcedureModel();
  // One count per column, in column order; the third name is called from two files.
  EXPECT_EQ(CallerCounts(model), (std::vector<std::size_t>{1, 1, 2, 1, 1, 1}));
  EXPECT_EQ(CountText(12, false), "12");
  EXPECT_EQ(CountText(10, true), "10+");
  EXPECT_EQ(FileLabel(ModelFile{"PAYMAIN", "", Shown::kMissing, {}}), "PAYMAIN");
  EXPECT_EQ(FileLabel(model.files[1]), "src/SUB.pli");
  EXPECT_EQ(model.procedures[0].cycle, 0U);
  EXPECT_EQ(model.procedures[1].cycle, std::nullopt);
}

}  // namespace
}  // namespace karvo::view
