/*
 * Checks the DOT text of DotWriter and the node count that goes with it. Two tests search the
 * output of a report for single lines of the file graph; a third compares the whole procedure
 * graph, so it also fixes the order of nodes, edges and attributes. The last compares DotNodeCount
 * with the nodes of the sample models. A change to a shared sample therefore changes the expected
 * text here.
 */
#include "view/dot_writer.h"

#include <gtest/gtest.h>

#include "view/report_model.h"
#include "view/test_support.h"

namespace karvo::view {
namespace {

std::string Written(const Report& report) { return Rendered(DotWriter(), report); }

TEST(DotWriter, QuotesEveryNameSoThatNoneEndsItsString) {
  const std::string dot = Written(CutReport());
  // Behind the two layers of escaping, the name is A"B\N<&>. Its quote and its backslash each gain
  // a backslash in the DOT text, while the angle brackets and the ampersand stay as they are.
  EXPECT_NE(dot.find("\"n1\" [label=\"A\\\"B\\\\N<&>\"];"), std::string::npos) << dot;
  // A name that is cut and a name that is missing are both dashed; neither is filled, as neither
  // has several callers.
  EXPECT_NE(dot.find("\"n2\" [label=\"PRT...\", style=\"dashed\"];"), std::string::npos);
  EXPECT_NE(dot.find("\"n3\" [label=\"(column 3)\", style=\"dashed\"];"), std::string::npos);
  EXPECT_NE(dot.find("\"s1\" [label=\"X'<Y.PL1\"];"), std::string::npos);
}

TEST(DotWriter, DrawsAnEdgePerCallWeightedByItsCount) {
  const std::string dot = Written(PayrollReport());
  // Filled because more than one source calls it, and not dashed because its name is held whole.
  EXPECT_NE(dot.find("\"n2\" [label=\"PRTLINE\", style=\"filled\", fillcolor=\"#ffd966\", "
                     "penwidth=2];"),
            std::string::npos)
      << dot;
  // The width is 1 + 0.3 * 10 = 4. The plus sign appears in the label alone, as the weight has to
  // be a plain number.
  EXPECT_NE(dot.find("\"s2\" -> \"n2\" [label=\"10+\", weight=10, penwidth=4, "
                     "tooltip=\"PAYSUB.PL1 line 8\"];"),
            std::string::npos);
  // A source that does not call a name has no cell for it, and so no edge, rather than one with a
  // count of 0.
  EXPECT_EQ(dot.find("\"s2\" -> \"n1\""), std::string::npos);
}

}  // namespace
}  // namespace karvo::view

namespace karvo::view {
namespace {

// Of the cycle MAIN, SUB, SUBB only the calls between its procedures are red:
// MAIN's call of LOOP, on none, is not.
TEST(DotWriter, DrawsProceduresByFileWithTheirCyclesInRed) {
  // The cluster of names begins at n3 because a name keeps the number of its column, and columns
  // whose calls reach procedures are not drawn as names.
  EXPECT_EQ(Rendered(DotWriter(), ProcedureModel()),
            "digraph calls {\n"
            "  graph [rankdir=LR, labelloc=t, fontname=\"Helvetica\", label=\"src & more: "
            "procedures by file, each call counted; red ones call each other round a cycle\"];\n"
            "  node [fontname=\"Helvetica\"];\n"
            "  edge [fontname=\"Helvetica\", fontsize=10];\n"
            "  node [shape=box];\n"
            "  subgraph \"cluster_f1\" {\n"
            "    label=\"src/MAIN.pli\";\n"
            "    \"p1\" [label=\"MAIN\", color=\"#c00000\", penwidth=2];\n"
            "    \"p2\" [label=\"LOOP\"];\n"
            "    \"f1\" [label=\"(outside every procedure)\", style=dashed];\n"
            "  }\n"
            "  subgraph \"cluster_f2\" {\n"
            "    label=\"src/SUB.pli\";\n"
            "    \"p3\" [label=\"SUB\", color=\"#c00000\", penwidth=2];\n"
            "    \"p4\" [label=\"SUBB\", color=\"#c00000\", penwidth=2];\n"
            "  }\n"
            "  subgraph \"cluster_names\" {\n"
            "    label=\"external and dynamic\";\n"
            "    node [shape=ellipse];\n"
            "    \"n3\" [label=\"PRTLINE\"];\n"
            "    \"n4\" [label=\"PGM.V\", style=dashed];\n"
            "  }\n"
            "  \"f1\" -> \"n3\" [label=\"1\", weight=1, penwidth=1.3];\n"
            "  \"p1\" -> \"p3\" [label=\"1\", weight=1, penwidth=1.3, color=\"#c00000\", "
            "fontcolor=\"#c00000\"];\n"
            "  \"p1\" -> \"p2\" [label=\"1\", weight=1, penwidth=1.3];\n"
            "  \"p2\" -> \"n3\" [label=\"1\", weight=1, penwidth=1.3];\n"
            "  \"p3\" -> \"p4\" [label=\"1\", weight=1, penwidth=1.3, color=\"#c00000\", "
            "fontcolor=\"#c00000\"];\n"
            "  \"p3\" -> \"n3\" [label=\"1\", weight=1, penwidth=1.3];\n"
            "  \"p3\" -> \"n4\" [label=\"1\", weight=1, penwidth=1.3];\n"
            "  \"p4\" -> \"p1\" [label=\"1\", weight=1, penwidth=1.3, color=\"#c00000\", "
            "fontcolor=\"#c00000\"];\n"
            "}\n");
}

// The count that --max-nodes is held against: every node the digraph draws.
TEST(DotWriter, CountsTheNodesItDraws) {
  EXPECT_EQ(DotNodeCount(ProcedureModel()), 7U);  // 4 procedures, 1 outside, 2 names
  // Without edges nothing calls from outside and no name is left to draw, so the outside box and
  // the two names go: 7 - 3 = 4 procedures.
  CallModel noCalls = ProcedureModel();
  noCalls.edges.clear();
  EXPECT_EQ(DotNodeCount(noCalls), 4U);
  EXPECT_EQ(DotNodeCount(ModelOfReport(PayrollReport())), 4U);  // 2 sources, 2 names
}

}  // namespace
}  // namespace karvo::view
