#include "scan/file_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace karvo::scan {
namespace {

/// An outer procedure (block 0) with one inner one (block 1) in it.
FileScan NestedScan() {
  FileScan scan;
  scan.blocks.Growing().resize(2);
  scan.blocks.Growing()[1].parent = 0;
  return scan;
}

/// What the blocks of NestedScan declare: the outer the variable V, the
/// entry E and the inner procedure Q; the inner its own E, as a variable.
std::vector<DeclaredNames> NestedDeclarations() {
  std::vector<DeclaredNames> declared(2);
  declared[0].TryAdd("V", {Declared::kVariable, 0, {}});
  declared[0].TryAdd("E", {Declared::kEntry, 0, {}});
  declared[0].TryAdd("Q", {Declared::kProcedure, 1, {0, 5, 3}});
  declared[1].TryAdd("E", {Declared::kVariable, 0, {}});
  return declared;
}

void AddCall(FileScan& scan, std::uint32_t block, const std::string& name, CallKind kind) {
  const std::uint32_t index = scan.callNames.Growing().Add(name);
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
  DecideCalls(scan, NestedDeclarations());
  const std::vector<RawCall> calls(scan.calls.begin(), scan.calls.end());
  ASSERT_EQ(calls.size(), 5U);
  ASSERT_EQ(scan.deciding.size(), 2U);
  const std::vector<Declaration> deciding(scan.deciding.begin(), scan.deciding.end());
  const Declaration* e = InnermostDeclaration(deciding, calls[0]);
  const Declaration* q = InnermostDeclaration(deciding, calls[1]);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(e->what, Declared::kVariable);
  EXPECT_EQ(q->what, Declared::kProcedure);
  EXPECT_EQ(q->block, 1U);
  EXPECT_EQ(q->at, (Location{0, 5, 3}));
  EXPECT_EQ(InnermostDeclaration(deciding, calls[2]), q);
  EXPECT_EQ(InnermostDeclaration(deciding, calls[3]), nullptr);
  EXPECT_EQ(InnermostDeclaration(deciding, calls[4]), nullptr);
}

std::string Described(const Location& at) {
  return std::to_string(at.file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

std::string Described(const Block& block) {
  std::string text = std::to_string(static_cast<int>(block.kind)) + (block.main ? " main" : "") +
                     " parent " + (block.parent ? std::to_string(*block.parent) : "-") + " at " +
                     Described(block.at) + " end " + std::to_string(block.endLine) + " form " +
                     std::to_string(block.form.bits) + " " + Described(block.form.keyword);
  for (const Entry& name : block.names) text += " " + name.name + "@" + Described(name.at);
  return text;
}

Block MadeBlock(BlockKind kind, bool main, std::optional<std::uint32_t> parent, Location at,
                std::uint32_t endLine, ProcedureForm form, std::vector<Entry> names) {
  Block block;
  block.kind = kind;
  block.main = main;
  block.parent = parent;
  block.at = at;
  block.endLine = endLine;
  block.form = form;
  block.names = std::move(names);
  return block;
}

// Blocks as a file's reading gives them, packed with the calls and their
// names and read back: each kind, names in a member and on lines before the
// label, a keyword on the label's line or another, a block never closed,
// the largest numbers a field holds.
TEST(FinishScan, PackedBlocksCallsAndNamesReadBackAsTheyWereAdded) {
  constexpr std::uint32_t kMost = 0xFFFFFFFE;
  const std::vector<Block> table = {
      MadeBlock(BlockKind::kPackage, false, std::nullopt, {0, 1, 1}, 90, {}, {{"PK", {0, 1, 1}}}),
      MadeBlock(BlockKind::kProcedure, true, 0U, {0, 2, 3}, 40,
                {ProcedureForm::kProcedureWord, {0, 2, 9}},
                {{"MAIN", {0, 2, 3}}, {"ALSO", {0, 1, 3}}, {"E1", {1, 7, 2}}}),
      MadeBlock(BlockKind::kBegin, false, 1U, {0, 5, 7}, 6, {}, {}),
      MadeBlock(BlockKind::kProcedure, false, 2U, {1, 3, 2}, 0,
                {ProcedureForm::kSeveralLabels | ProcedureForm::kAfterOtherCode, {1, 4, 1}},
                {{std::string(300, 'N'), {1, 3, 2}}}),
      MadeBlock(BlockKind::kProcedure, false, 3U, {0x7FFF, kMost, kMost}, 1, {0, {}}, {}),
  };
  FileScan scan;
  std::vector<std::string> expected;
  for (const Block& block : table) {
    scan.blocks.Growing().push_back(block);
    expected.push_back(Described(block));
  }
  scan.calls.Growing().push_back(RawCall(4U, {0x7FFF, kMost, 2}, 0, CallKind::kCall, false, {}));
  scan.callNames.Growing().Add("X");
  scan.callNames.Growing().Add(std::string(300, 'L'));
  FinishScan(scan, std::vector<DeclaredNames>(table.size()));
  EXPECT_TRUE(scan.blocks.Growing().empty());
  EXPECT_TRUE(scan.calls.Growing().empty());
  EXPECT_TRUE(scan.callNames.Growing().empty());
  EXPECT_EQ(std::vector<std::string_view>(scan.callNames.begin(), scan.callNames.end()),
            (std::vector<std::string_view>{"X", std::string(300, 'L')}));
  std::vector<std::string> read;
  for (const Block& block : scan.blocks) read.push_back(Described(block));
  EXPECT_EQ(read, expected);
  ASSERT_EQ(scan.calls.size(), 1U);
  EXPECT_EQ(scan.calls.begin()->block, 4U);
}

// A procedure's declaration keeps its block and place, the largest each
// holds among them; the others what they declare.
TEST(FinishScan, PackedDecidingDeclarationsReadBackAsTheyWereAdded) {
  constexpr std::uint32_t kMost = 0xFFFFFFFE;
  const std::vector<Declaration> table = {
      {Declared::kProcedure, 7, {2, 40, 3}},
      {Declared::kEntry, 0, {}},
      {Declared::kProcedure, kMost, {0x7FFF, kMost, kMost}},
      {Declared::kEntryVariable, 0, {}},
      {Declared::kBuiltin, 0, {}},
      {Declared::kVariable, 0, {}},
  };
  Decidings deciding;
  deciding.Growing() = table;
  PackedStore store;
  deciding.Pack(store);
  const std::vector<Declaration> read(deciding.begin(), deciding.end());
  ASSERT_EQ(read.size(), table.size());
  for (std::size_t d = 0; d < table.size(); ++d) {
    EXPECT_EQ(read[d].what, table[d].what) << d;
    EXPECT_EQ(read[d].block, table[d].block) << d;
    EXPECT_EQ(read[d].at, table[d].at) << d;
  }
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
