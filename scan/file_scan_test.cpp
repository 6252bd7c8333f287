#include "scan/file_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace karvo::scan {
namespace {

/// An outer procedure (block 0) with one inner one (block 1) in it; the
/// outer declares the variable V, the entry E and the inner procedure Q, the
/// inner declares its own E as a variable.
FileScan NestedScan() {
  FileScan scan;
  scan.blocks.resize(2);
  scan.declared.resize(2);
  scan.blocks[1].parent = 0;
  scan.declared[0].TryAdd("V", {Declared::kVariable, 0, {}});
  scan.declared[0].TryAdd("E", {Declared::kEntry, 0, {}});
  scan.declared[0].TryAdd("Q", {Declared::kProcedure, 1, {0, 5, 3}});
  scan.declared[1].TryAdd("E", {Declared::kVariable, 0, {}});
  return scan;
}

void AddCall(FileScan& scan, std::uint32_t block, const std::string& name, CallKind kind) {
  const std::uint32_t index = scan.callNames.Add(name);
  scan.calls.Growing().push_back(RawCall{block, Location{0, 9, 1}, index, kind, false, {}});
}

TEST(DecideCalls, NotesTheDeclarationOfTheNearestBlockThatDeclaresTheName) {
  // The inner E hides the outer one, so that the outer E decides no call;
  // V is called nowhere; W is declared nowhere; a CICS program name is no
  // name of the text. Both calls of Q are decided by one declaration.
  FileScan scan = NestedScan();
  AddCall(scan, 1, "E", CallKind::kCall);
  AddCall(scan, 1, "Q", CallKind::kFunction);
  AddCall(scan, 0, "Q", CallKind::kCall);
  AddCall(scan, 1, "W", CallKind::kCall);
  AddCall(scan, 1, "Q", CallKind::kCicsLink);
  DecideCalls(scan);
  const std::vector<RawCall> calls(scan.calls.begin(), scan.calls.end());
  ASSERT_EQ(calls.size(), 5U);
  ASSERT_EQ(scan.deciding.size(), 2U);
  const Declaration* e = InnermostDeclaration(scan, calls[0]);
  const Declaration* q = InnermostDeclaration(scan, calls[1]);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(e->what, Declared::kVariable);
  EXPECT_EQ(q->what, Declared::kProcedure);
  EXPECT_EQ(q->block, 1U);
  EXPECT_EQ(q->at, (Location{0, 5, 3}));
  EXPECT_EQ(InnermostDeclaration(scan, calls[2]), q);
  EXPECT_EQ(InnermostDeclaration(scan, calls[3]), nullptr);
  EXPECT_EQ(InnermostDeclaration(scan, calls[4]), nullptr);
  EXPECT_TRUE(scan.declared.empty());
}

TEST(DeclaredNames, KeepsTheFirstDeclarationOfANameAndOnlyTheNamesKept) {
  DeclaredNames declared;
  EXPECT_EQ(declared.Find("V"), nullptr) << "an empty table finds nothing";
  EXPECT_TRUE(declared.TryAdd("V", {Declared::kVariable, 0, {}}).second);
  EXPECT_TRUE(declared.TryAdd("E", {Declared::kEntry, 0, {}}).second);
  const auto [again, added] = declared.TryAdd("V", {Declared::kBuiltin, 0, {}});
  EXPECT_FALSE(added);
  EXPECT_EQ(again->what, Declared::kVariable) << "a name declared before keeps its declaration";
  declared.KeepOnly([](std::string_view) { return true; });
  ASSERT_EQ(declared.size(), 2U) << "a small table is made anew at its size, all kept";
  ASSERT_NE(declared.Find("V"), nullptr);
  EXPECT_EQ(declared.Find("V")->what, Declared::kVariable);
  declared.KeepOnly([](std::string_view name) { return name == "E"; });
  EXPECT_EQ(declared.size(), 1U);
  EXPECT_EQ(declared.Find("V"), nullptr);
  ASSERT_NE(declared.Find("E"), nullptr);
  EXPECT_EQ(declared.Find("E")->what, Declared::kEntry);
  declared.KeepOnly([](std::string_view) { return false; });
  EXPECT_TRUE(declared.empty());
  EXPECT_EQ(declared.Find("E"), nullptr);
  EXPECT_TRUE(declared.TryAdd("E", {Declared::kBuiltin, 0, {}}).second)
      << "emptied, it takes names";
}

TEST(FilesAStretch, LeavesEachThreadEightStretchesAndTakesAtMost64Files) {
  EXPECT_EQ(FilesAStretch(10, 15), 1U) << "ten large files are scanned side by side";
  EXPECT_EQ(FilesAStretch(0, 15), 1U);
  EXPECT_EQ(FilesAStretch(1200, 15), 10U);
  EXPECT_EQ(FilesAStretch(100000, 15), 64U);
  EXPECT_EQ(FilesAStretch(100000, 0), 64U);
}

}  // namespace
}  // namespace karvo::scan
