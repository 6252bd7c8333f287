/*
 * Checks ScanText on short literal texts, one followed through ResolveGraph to the target of its
 * call, the other holding a NUL and so giving a failure without blocks or calls.
 */
#include "scan/text_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/resolver.h"

namespace karvo::scan {
namespace {

TEST(TextScanTest, ReadsATextAsItsFileWouldBeRead) {
  const std::string text =
      "*PROCESS MARGINS(2,72);\n"
      " MAIN: PROC OPTIONS(MAIN);\n"
      "   CALL SUB;\n"
      "   %INCLUDE PART;\n"
      " SUB: PROC;\n"
      " ALT: ENTRY;\n"
      " END SUB;\n"
      " END MAIN;\n";
  const FileScan scan = ScanText("mem/MAIN.pli", text, ScanSettings{});
  ASSERT_EQ(scan.files.size(), 1u);
  EXPECT_EQ(scan.files[0].path, "mem/MAIN.pli");
  EXPECT_EQ(scan.files[0].lines, 8u);
  EXPECT_EQ(scan.files[0].margins.left, 2u);
  ASSERT_EQ(scan.includes.size(), 1u);
  EXPECT_EQ(scan.includes[0].member, "PART");
  EXPECT_FALSE(scan.includes[0].file);
  EXPECT_FALSE(scan.failure);

  std::vector<FileScan> scans;
  scans.push_back(scan);
  const Graph graph = ResolveGraph(std::move(scans));
  // ALT is another entry into SUB and adds no procedure of its own.
  ASSERT_EQ(graph.procedures.size(), 2u);
  EXPECT_EQ(graph.procedures[1].name, "SUB");
  EXPECT_EQ(graph.procedures[1].endLine, 7u);
  ASSERT_EQ(graph.calls.size(), 1u);
  EXPECT_EQ(graph.calls[0].resolution, Resolution::kInternal);
  EXPECT_EQ(graph.calls[0].target, 1u);
  // The place is that of the name, not of CALL: three blanks, CALL in 4 to 7, a blank, then SUB at
  // 9.
  EXPECT_EQ(graph.calls[0].at, (Location{0, 3, 9}));
}

TEST(TextScanTest, ReadsNothingOfATextThatHoldsANul) {
  // The length is given because a bare literal would end at the NUL: 9 bytes before it, itself,
  // and 8 after make 18.
  const FileScan scan = ScanText("x.pli", std::string(" A: PROC;\0 END A;\n", 18), ScanSettings{});
  EXPECT_EQ(scan.failure, "not text");
  EXPECT_TRUE(scan.blocks.empty());
  EXPECT_TRUE(scan.calls.empty());
}

}  // namespace
}  // namespace karvo::scan
