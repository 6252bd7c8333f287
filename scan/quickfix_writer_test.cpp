/*
 * Compares the whole quickfix output of the shared test graph as one string, so that order,
 * spacing and line ends are checked too.
 */
#include "scan/quickfix_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "scan/writer_test_graph.h"

namespace karvo::scan {
namespace {

TEST(QuickfixWriter, WritesEachCallSiteAsAJumpWithItsKindAndResolution) {
  std::ostringstream out;
  WriteQuickfix(WriterTestGraph(), out);
  // The escape \xC4 ends before X, which is no hexadecimal digit; that byte must come out
  // unchanged.
  EXPECT_EQ(out.str(),
            "src/PAY MAIN.pli:3:10: CALC (call, internal)\n"
            "src/PAY MAIN.pli:7:14: PRTLINE (call, external)\n"
            "src/PAY MAIN.pli:10:12: PAYSUB2 (function, set)\n"
            "src/DEFS.inc:2:7: \xC4X (fetch, external)\n"
            "src/sub/PAYSUB.pli:3:8: PGM.V (call, dynamic)\n"
            "src/sub/PAYSUB.pli:4:30: ACCT01 (cics-link, external)\n");
}

}  // namespace
}  // namespace karvo::scan
