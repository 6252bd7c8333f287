#include "scan/graph_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo::scan {
namespace {

// Each change as SIGN FILE PROCEDURE[>NAME] OLD NEW, with - for no procedure.
std::vector<std::string> Summary(const std::vector<GraphChange>& changes) {
  std::vector<std::string> summary;
  for (const GraphChange& change : changes) {
    const char sign = change.change == Change::kAdded     ? '+'
                      : change.change == Change::kRemoved ? '-'
                                                          : '~';
    std::string line =
        std::string(1, sign) + " " + change.file + " " + change.procedure.value_or("-");
    if (change.name) line += ">" + *change.name;
    summary.push_back(line + " " + std::to_string(change.oldCount) + " " +
                      std::to_string(change.newCount));
  }
  return summary;
}

// MAIN and its internal INIT in a.pli, INIT's calls in a member; SUB, GONE
// and code outside every procedure in b.pli; DUP twice in a.pli.
SavedGraph OldGraph() {
  return {{{"MAIN", "a.pli", std::nullopt},
           {"INIT", "a.pli", 0},
           {"SUB", "b.pli", std::nullopt},
           {"GONE", "b.pli", std::nullopt},
           {"DUP", "a.pli", std::nullopt},
           {"DUP", "a.pli", std::nullopt}},
          {{0, "INIT", "a.pli"},
           {0, "SUB", "a.pli"},
           {0, "SUB", "a.pli"},
           {0, "SUB", "a.pli"},
           {1, "PRINT", "m.inc"},
           {3, "X", "b.pli"},
           {std::nullopt, "Y", "b.pli"}}};
}

// The calls come in another order and at other lines; MAIN now calls SUB
// five times, GONE gave way to NEW, SUB has an INIT of its own, and code
// outside every procedure calls Y twice.
SavedGraph NewGraph() {
  return {{{"DUP", "a.pli", std::nullopt},
           {"MAIN", "a.pli", std::nullopt},
           {"INIT", "a.pli", 1},
           {"SUB", "b.pli", std::nullopt},
           {"INIT", "b.pli", 3},
           {"NEW", "b.pli", std::nullopt}},
          {{std::nullopt, "Y", "b.pli"},
           {1, "SUB", "a.pli"},
           {1, "SUB", "a.pli"},
           {2, "PRINT", "m.inc"},
           {1, "SUB", "a.pli"},
           {1, "SUB", "a.pli"},
           {1, "SUB", "a.pli"},
           {1, "INIT", "a.pli"},
           {4, "PRINT", "b.pli"},
           {5, "X", "b.pli"},
           {std::nullopt, "Y", "b.pli"}}};
}

TEST(GraphDiff, ComparesProceduresByPathAndEdgesByTheirCountsInSortedOrder) {
  EXPECT_EQ(Summary(DiffGraphs(OldGraph(), NewGraph())), (std::vector<std::string>{
                                                             "~ a.pli MAIN>SUB 3 5",
                                                             "~ b.pli ->Y 1 2",
                                                             "- b.pli GONE 1 0",
                                                             "- b.pli GONE>X 1 0",
                                                             "+ b.pli NEW 0 1",
                                                             "+ b.pli NEW>X 0 1",
                                                             "+ b.pli SUB/INIT 0 1",
                                                             "+ b.pli SUB/INIT>PRINT 0 1",
                                                         }));
  EXPECT_EQ(Summary(DiffGraphs(NewGraph(), OldGraph())), (std::vector<std::string>{
                                                             "~ a.pli MAIN>SUB 5 3",
                                                             "~ b.pli ->Y 2 1",
                                                             "+ b.pli GONE 0 1",
                                                             "+ b.pli GONE>X 0 1",
                                                             "- b.pli NEW 1 0",
                                                             "- b.pli NEW>X 1 0",
                                                             "- b.pli SUB/INIT 1 0",
                                                             "- b.pli SUB/INIT>PRINT 1 0",
                                                         }));
}

TEST(GraphDiff, FindsNothingBetweenAGraphAndItselfOrTwoEmptyOnes) {
  EXPECT_TRUE(DiffGraphs(OldGraph(), OldGraph()).empty());
  EXPECT_TRUE(DiffGraphs(SavedGraph(), SavedGraph()).empty());
  // Five procedures (DUP once) and five edges.
  EXPECT_EQ(DiffGraphs(SavedGraph(), OldGraph()).size(), 10U);
}

}  // namespace
}  // namespace karvo::scan
