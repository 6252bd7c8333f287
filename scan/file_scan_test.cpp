#include "scan/file_scan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace karvo::scan {
namespace {

/// An outer procedure (block 0) with one inner one (block 1) in it; the
/// outer declares the variable V, the entry E and the inner procedure Q, the
/// inner declares its own E as a variable.
FileScan NestedScan() {
  FileScan scan;
  scan.blocks.resize(2);
  scan.blocks[1].parent = 0;
  scan.blocks[0].declared = {{"V", {Declared::kVariable, 0, {}}},
                             {"E", {Declared::kEntry, 0, {}}},
                             {"Q", {Declared::kProcedure, 1, {0, 5, 3}}}};
  scan.blocks[1].declared = {{"E", {Declared::kVariable, 0, {}}}};
  return scan;
}

void AddCall(FileScan& scan, std::uint32_t block, const std::string& name, CallKind kind) {
  scan.callNames.push_back(name);
  const auto index = static_cast<std::uint32_t>(scan.callNames.size() - 1);
  scan.calls.push_back(RawCall{block, Location{0, 9, 1}, index, kind, false, {}});
}

std::map<std::string, Declared> Names(const Block& block) {
  std::map<std::string, Declared> names;
  for (const auto& [name, declaration] : block.declared) names[name] = declaration.what;
  return names;
}

TEST(InnermostDeclaration, IsThatOfTheNearestBlockThatDeclaresTheName) {
  FileScan scan = NestedScan();
  AddCall(scan, 1, "E", CallKind::kCall);
  AddCall(scan, 1, "Q", CallKind::kCall);
  AddCall(scan, 1, "W", CallKind::kCall);
  AddCall(scan, 1, "Q", CallKind::kCicsLink);
  EXPECT_EQ(InnermostDeclaration(scan, scan.calls[0]), &scan.blocks[1].declared.at("E"));
  EXPECT_EQ(InnermostDeclaration(scan, scan.calls[1]), &scan.blocks[0].declared.at("Q"));
  EXPECT_EQ(InnermostDeclaration(scan, scan.calls[2]), nullptr);
  EXPECT_EQ(InnermostDeclaration(scan, scan.calls[3]), nullptr);
}

TEST(KeepDecidingDeclarations, LeavesThoseThatDecideACall) {
  // The inner E hides the outer one, so that the outer E decides no call;
  // V is called nowhere.
  FileScan scan = NestedScan();
  AddCall(scan, 1, "E", CallKind::kCall);
  AddCall(scan, 1, "Q", CallKind::kFunction);
  AddCall(scan, 0, "Q", CallKind::kCall);
  KeepDecidingDeclarations(scan);
  EXPECT_EQ(Names(scan.blocks[0]), (std::map<std::string, Declared>{{"Q", Declared::kProcedure}}));
  EXPECT_EQ(Names(scan.blocks[1]), (std::map<std::string, Declared>{{"E", Declared::kVariable}}));
  EXPECT_EQ(scan.blocks[0].declared.at("Q").block, 1U);
  EXPECT_EQ(scan.blocks[0].declared.at("Q").at, (Location{0, 5, 3}));
}

}  // namespace
}  // namespace karvo::scan
