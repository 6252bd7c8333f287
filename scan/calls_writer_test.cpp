/*
 * Checks the exact text WriteCalls makes of a shared sample graph, and that a graph without calls
 * gives no output.
 */
#include "scan/calls_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "scan/writer_test_graph.h"

namespace karvo::scan {
namespace {

TEST(CallsWriter, WritesEachCallSiteWithItsCallerResolutionAndTarget) {
  std::ostringstream out;
  WriteCalls(WriterTestGraph(), out);
  // The sample covers calls with and without a target place, a call outside every procedure,
  // written with - as its caller, and a name with a byte above 0x7F, which is written unchanged.
  EXPECT_EQ(out.str(),
            "src/PAY MAIN.pli:3:10: PAYMAIN calls CALC (call, internal, src/PAY MAIN.pli:4)\n"
            "src/PAY MAIN.pli:7:14: CALC calls PRTLINE (call, external)\n"
            "src/PAY MAIN.pli:10:12: PAYMAIN calls PAYSUB2 (function, set, src/sub/PAYSUB.pli:5)\n"
            "src/DEFS.inc:2:7: - calls \xC4X (fetch, external)\n"
            "src/sub/PAYSUB.pli:3:8: PAYSUB calls PGM.V (call, dynamic)\n"
            "src/sub/PAYSUB.pli:4:30: PAYSUB calls ACCT01 (cics-link, external)\n");
}

TEST(CallsWriter, WritesNothingForAGraphWithoutCalls) {
  Graph graph = WriterTestGraph();
  graph.calls.clear();
  std::ostringstream out;
  WriteCalls(graph, out);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace karvo::scan
