/*
 * Pins the warnings output byte for byte for the hand-built graph: its three findings in their
 * stored order, two notes before the warning, each closed by a line feed of its own.
 */
#include "scan/warnings_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "scan/writer_test_graph.h"

namespace karvo::scan {
namespace {

TEST(WarningsWriter, WritesEachFindingAsACompilerLineWithItsLevelAndRule) {
  std::ostringstream out;
  WriteWarnings(WriterTestGraph(), out);
  EXPECT_EQ(out.str(),
            "src/PAY MAIN.pli:7:14: note: PRTLINE is defined by no scanned file [external-call]\n"
            "src/sub/PAYSUB.pli:2:10: note: member MISSING not found [include-not-found]\n"
            "src/sub/PAYSUB.pli:6:3: warning: comment left open at the end of the file "
            "[unterminated]\n");
}

}  // namespace
}  // namespace karvo::scan
