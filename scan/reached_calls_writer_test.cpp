/*
 * Checks the lines written for the first calls of the shared test graph, with distances set by
 * hand.
 */
#include "scan/reached_calls_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "scan/writer_test_graph.h"

namespace karvo::scan {
namespace {

TEST(ReachedCallsWriter, WritesEachCallWithItsCallerAndDistance) {
  CutGraph cut;
  cut.graph = WriterTestGraph();
  // Four calls are left to match the four distances; the last has no caller, which gives the dash.
  cut.graph.calls.erase(cut.graph.calls.begin() + 4, cut.graph.calls.end());
  cut.distances = {1, 2, 1, 12};
  std::ostringstream out;
  WriteReachedCalls(cut, out);
  EXPECT_EQ(out.str(),
            "src/PAY MAIN.pli:3:10: PAYMAIN calls CALC (distance 1)\n"
            "src/PAY MAIN.pli:7:14: CALC calls PRTLINE (distance 2)\n"
            "src/PAY MAIN.pli:10:12: PAYMAIN calls PAYSUB2 (distance 1)\n"
            "src/DEFS.inc:2:7: - calls \xC4X (distance 12)\n");
}

}  // namespace
}  // namespace karvo::scan
