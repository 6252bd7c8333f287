/*
 * Runs both passes of the source analysis over small texts served by a fake system, then compares
 * the console output, the table entries and the run bounds. The fixture's Analyse stores the
 * bytes, opens them in slot 0, records the statements and enters the external calls, in that
 * order. Further tests check the two name helpers directly, and the last one feeds random text to
 * both record modes of the line reader and requires equal results.
 */
#include "analysis/statement_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_system.h"

namespace karvo {
namespace {

// The console lines are written out here, so a changed text in the program shows up as a failing
// test.
const std::string kProc = "--FOUND PROC\n";
const std::string kCall = "--FOUND CALL\n";
const std::string kStep2 = " ANALIZE STEP.2\n";
const std::string kOverflow = ">>>>> Internal Table Overflow\n";

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

struct Entry {
  std::string name;
  std::uint32_t firstLine;
  std::uint32_t callCount;
};

// Each entered call raises one count by one, so while the table has room this sum equals
// fileCallsPassed.
std::uint32_t TotalCalls(const std::vector<Entry>& entries) {
  std::uint32_t total = 0;
  for (const Entry& entry : entries) total += entry.callCount;
  return total;
}

// Lines " CALL Nn;" and " Nn: PROC;" for n = first..last.
std::string CallLines(int first, int last) {
  std::string lines;
  for (int n = first; n <= last; ++n) lines += " CALL N" + std::to_string(n) + ";\n";
  return lines;
}

std::string ProcLines(int first, int last) {
  std::string lines;
  for (int n = first; n <= last; ++n) lines += " N" + std::to_string(n) + ": PROC;\n";
  return lines;
}

class AnalyseSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  // The analysis member is left as it is: RecordStatements clears the lists itself, and tests that
  // analyse several sources depend on that.
  void Reset() {
    ClearRunTables(tables);
    tables.sourceCount = 1;
    system.console.clear();
  }

  // Both passes over bytes, as the source loop runs them on one thread.
  AnalysisResult Analyse(const std::string& bytes, std::uint16_t source = 1) {
    system.files["S.PLI"] = bytes;
    EXPECT_EQ(system.OpenSource(0, "S.PLI"), "00");
    ShownEvents shown(system);
    RecordStatements(analysis, 0, system, shown);
    AnalysisResult result = EnterExternalCalls(analysis, tables, source, system);
    // An error can come from either pass: the first reports it through ShownEvents, the second in
    // its result.
    result.errorSeen = result.errorSeen || shown.ErrorShown();
    return result;
  }

  // ExternalCallTable from entry `from` on holds entries and nothing behind them.
  void ExpectEntries(std::uint16_t from, const std::vector<Entry>& entries,
                     const std::string& context) {
    EXPECT_EQ(tables.externalEntryCount, from - 1 + entries.size()) << context;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto number = static_cast<std::uint16_t>(from + i);
      // A table shorter than expected has already failed the count check above; stopping here
      // keeps entries not in use, or numbers past the end of the array, from being read.
      if (number > tables.externalEntryCount) break;
      const ExternalCall& call = tables.Call(number);
      EXPECT_EQ(call.extName.View(), Text<8>(entries[i].name).View()) << context << ", " << i;
      EXPECT_EQ(call.firstLine, entries[i].firstLine) << context << ", " << i;
      EXPECT_EQ(call.callCount, entries[i].callCount) << context << ", " << i;
    }
  }

  FakeSystem system;
  RunTables tables;
  SourceAnalysis analysis;
};

struct ScanCase {
  const char* source;
  std::string console;  // before " ANALIZE STEP.2"
  std::vector<Entry> entries;
};

// " SUB1 : PROC;" declares nothing because the lone colon takes the place of the second word. "
// CALL PROC;" declares CALL, which makes the following " CALL CALL;" a local call that leaves no
// entry.
const ScanCase kScanCases[] = {
    // Declarations: W2 exactly PROC; the name is W1 without one trailing ":".
    {" SUB1: PROC(A, B);\n CALL SUB1;\n", kProc + kCall, {}},
    {" SUB1: PROCEDURE;\n CALL SUB1;\n", kCall, {{"SUB1", 2, 1}}},
    {" SUB1 : PROC;\n CALL SUB1;\n", kCall, {{"SUB1", 2, 1}}},
    {" SUB1:PROC;\n CALL SUB1;\n", kCall, {{"SUB1", 2, 1}}},
    {" CALL PROC;\n CALL CALL;\n", kProc + kCall, {}},
    {" CALL SUB1;\n SUB1: PROC;\n", kCall + kProc, {}},
    {" SUB1: PROC;\n CALL SUB12;\n", kProc + kCall, {{"SUB12", 2, 1}}},
    // Calls: W1 exactly CALL, the name is W2.
    {" CALL SUB2;\n", kCall, {{"SUB2", 1, 1}}},
    {" CALL SUB2(X);\n", kCall, {{"SUB2", 1, 1}}},
    {" CALL SUB2; CALL SUB3;\n", kCall, {{"SUB2", 1, 1}}},
    {" IF A THEN CALL SUB2;\n", "", {}},
    {" LAB: CALL SUB2;\n", "", {}},
    {" call sub2;\n", "", {}},
    {"*CALL SUB2;\n \\COMMENT CALL SUB2;\n", "", {}},
    {"*\n CALL B;\n CALL A;\n\n CALL B;\n", Repeat(kCall, 3), {{"B", 2, 2}, {"A", 3, 1}}},
    // Quoted names are entered without their quotes; the local test sees the quotes.
    {" CALL 'SUB2';\n", kCall, {{"SUB2", 1, 1}}},
    {" SUB1: PROC;\n CALL 'SUB1';\n", kProc + kCall, {{"SUB1", 2, 1}}},
    // Nameless calls are passed over.
    {" CALL\n CALL SUB2;\n", kCall + kCall, {{"SUB2", 2, 1}}},
    {" CALL '';\n CALL ' X';\n CALL SUB2;\n", Repeat(kCall, 3), {{"SUB2", 3, 1}}},
};

TEST_F(AnalyseSourceTest, RecordsDeclarationsAndEntersExternalCalls) {
  for (const ScanCase& c : kScanCases) {
    Reset();
    const AnalysisResult result = Analyse(c.source);
    EXPECT_EQ(system.console, c.console + kStep2) << c.source;
    ExpectEntries(1, c.entries, c.source);
    EXPECT_EQ(analysis.lists.fileCallsPassed, TotalCalls(c.entries)) << c.source;
    // A source without external calls keeps both bounds at 0; otherwise its run starts at entry 1,
    // since the tables are reset for each case.
    EXPECT_EQ(tables.Source(1).firstCall, c.entries.empty() ? 0 : 1) << c.source;
    EXPECT_EQ(tables.Source(1).lastCall, c.entries.size()) << c.source;
    EXPECT_FALSE(result.errorSeen) << c.source;
    EXPECT_FALSE(result.stopSources) << c.source;
  }
}

TEST_F(AnalyseSourceTest, CallsPast200AreDroppedWithOneOverflowLine) {
  const AnalysisResult result = Analyse(CallLines(1, 205));
  // The 201st call is announced before the list refuses it, so the overflow line follows 201 found
  // lines. Calls 202 to 205 are still announced but bring no second overflow line.
  EXPECT_EQ(system.console, Repeat(kCall, 201) + kOverflow + Repeat(kCall, 4) + kStep2);
  EXPECT_TRUE(result.errorSeen);
  // A full list marks an error but lets further sources run; stopSources is set by a full
  // ExternalCallTable.
  EXPECT_FALSE(result.stopSources);
  EXPECT_EQ(tables.externalEntryCount, 200);
  EXPECT_EQ(tables.Call(1).extName, "N1");
  EXPECT_EQ(tables.Call(200).extName, "N200");
  EXPECT_EQ(tables.Call(200).firstLine, 200u);
  EXPECT_EQ(tables.Source(1).lastCall, 200);
}

TEST_F(AnalyseSourceTest, OverflowLineIsShownOncePerSource) {
  // 201 declarations, then 201 calls: N201 was dropped, so it is not local.
  const std::string source =
      ProcLines(1, 201) + " CALL N201;\n CALL N200;\n" + Repeat(" CALL X;\n", 199);
  const AnalysisResult result = Analyse(source);
  EXPECT_EQ(system.console, Repeat(kProc, 201) + kOverflow + Repeat(kCall, 201) + kStep2);
  EXPECT_TRUE(result.errorSeen);
  ExpectEntries(1, {{"N201", 202, 1}, {"X", 204, 198}}, "after both lists overflowed");

  // The next source starts with empty lists and may overflow again.
  Reset();
  Analyse(CallLines(1, 201));
  EXPECT_EQ(system.console, Repeat(kCall, 201) + kOverflow + kStep2);
}

TEST_F(AnalyseSourceTest, FullExternalCallTableStopsTheSources) {
  tables.sourceCount = 2;
  tables.Source(1).firstCall = 1;
  tables.Source(1).lastCall = kExternalCallCapacity - 2;
  // Marks entries 1 to 3998 as source 1's without filling them; that is enough here, because the
  // search for source 2 starts at its own first entry.
  tables.externalEntryCount = kExternalCallCapacity - 2;

  const AnalysisResult result = Analyse(" CALL A;\n CALL B;\n CALL C;\n CALL A;\n CALL D;\n", 2);
  EXPECT_EQ(system.console, Repeat(kCall, 5) + kStep2 + kOverflow);
  EXPECT_TRUE(result.stopSources);
  EXPECT_TRUE(result.errorSeen);
  // A and B take entries 3999 and 4000, and C finds the table full. That ends the pass, so the
  // second call of A is never reached and its count stays 1.
  ExpectEntries(kExternalCallCapacity - 1, {{"A", 1, 1}, {"B", 2, 1}}, "full table");
  EXPECT_EQ(tables.Source(2).firstCall, kExternalCallCapacity - 1);
  EXPECT_EQ(tables.Source(2).lastCall, kExternalCallCapacity);
}

TEST_F(AnalyseSourceTest, ReadFailureIsShownAfterTheLinesRead) {
  // The read after " CALL B" fails: the cut line is not analysed.
  const std::string source = " CALL A;\n SUB1: PROC;\n CALL BETA;\n";
  // The two complete lines take 9 and 13 bytes, and " CALL B" adds 7, which makes 29.
  system.readFailsAfter = 29;
  const AnalysisResult result = Analyse(source);

  // Of the error line only the beginning is compared; the rest is skipped up to its line end.
  const std::string before = kCall + kProc + " >>> ";
  ASSERT_EQ(system.console.compare(0, before.size(), before), 0) << system.console;
  const std::size_t lineEnd = system.console.find('\n', before.size());
  ASSERT_NE(lineEnd, std::string::npos);
  // A read error does not cancel the second pass: the calls recorded before it are still entered.
  EXPECT_EQ(system.console.substr(lineEnd + 1), kStep2);
  EXPECT_TRUE(result.errorSeen);
  EXPECT_FALSE(result.stopSources);
  ExpectEntries(1, {{"A", 1, 1}}, "calls read before the failure");
}

TEST_F(AnalyseSourceTest, EachSourceStartsWithEmptyLists) {
  tables.sourceCount = 2;
  Analyse(" SUB1: PROC;\n CALL X;\n", 1);
  Analyse(" CALL SUB1;\n", 2);
  // SUB1 is declared in source 1 alone, so the call from source 2 is external and opens that
  // source's run at entry 2.
  ExpectEntries(1, {{"X", 2, 1}, {"SUB1", 1, 1}}, "two sources");
  EXPECT_EQ(tables.Source(1).lastCall, 1);
  EXPECT_EQ(tables.Source(2).firstCall, 2);
  EXPECT_EQ(tables.Source(2).lastCall, 2);
  // One call per source was handed on; a count carried over from source 1 would give 2 here.
  EXPECT_EQ(analysis.lists.fileCallsPassed, 1);
}

TEST(RemoveQuotes, TakesTheNameBehindAnOpeningQuote) {
  // An opening quote plus 31 characters fills the word completely, so the name ends with the word
  // and not at a blank or a quote.
  const std::string long31(31, 'Q');
  const struct {
    std::string word;
    std::string name;
  } cases[] = {
      {"'SUB2'", "SUB2"},
      {"\"SUB2\"", "SUB2"},
      {"SUB2", "SUB2"},
      {"'SUB2", "SUB2"},
      {"'AB'CD'", "AB"},
      {"'A\"B'", "A"},
      {"''", ""},
      {"'", ""},
      {"' X'", ""},
      {"A'B'", "A'B'"},
      {"'" + long31, long31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoveQuotes(Text<32>(c.word)).View(), Text<32>(c.name).View()) << c.word;
  }
}

TEST(DeclaredName, DropsOneTrailingColon) {
  // With 31 letters the colon stands in the 32nd and last place, where it must still be found and
  // dropped.
  const std::string long31(31, 'D');
  const struct {
    std::string word;
    std::string name;
  } cases[] = {
      {"SUB1:", "SUB1"}, {"SUB1", "SUB1"}, {"SUB1::", "SUB1:"},    {"A:B", "A:B"},
      {":", ""},         {"", ""},         {long31 + ":", long31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeclaredName(Text<32>(c.word)).View(), Text<32>(c.name).View()) << c.word;
  }
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// What the first pass records of bytes, its reader looking at plain records
// in place or putting every record together.
struct Recorded {
  std::string console;
  std::vector<std::string> procedures;
  std::vector<std::pair<std::string, std::uint32_t>> calls;
};

Recorded RecordWith(LineReader::Records records, const std::string& bytes) {
  FakeSystem system;
  system.files["S.PLI"] = bytes;
  EXPECT_EQ(system.OpenSource(0, "S.PLI"), "00");
  const auto analysis = std::make_unique<SourceAnalysis>();
  // The reader is replaced before the pass starts; clearing the lists does not touch it, so the
  // chosen record mode stays in force.
  analysis->reader = LineReader(records);
  ShownEvents shown(system);
  RecordStatements(*analysis, 0, system, shown);
  Recorded recorded{system.console, {}, {}};
  const SourceLists& lists = analysis->lists;
  for (std::uint16_t i = 0; i < lists.procedureCount; ++i) {
    recorded.procedures.emplace_back(lists.procedureList[i].View());
  }
  for (std::uint16_t i = 0; i < lists.callListCount; ++i) {
    recorded.calls.emplace_back(lists.callList[i].calleeName.View(), lists.callList[i].callLine);
  }
  return recorded;
}

// Random lines built of the words and delimiters that matter, with TABs,
// CR LF, comment lines and long lines among them.
TEST(RecordStatements, RecordsTheSameWhetherRecordsAreLookedAtInPlaceOrPutTogether) {
  // Four of the twenty pieces end a line, so a line averages about five pieces. CA and PR are
  // beginnings of the keywords that must not be taken for them.
  const char* const pieces[] = {
      " ",       "  ", "\t",        "CALL", "PROC",
      "CALL'X'", "X:", "SUB1",      ";",    ".",
      "(",       "*",  "\\COMMENT", "CA",   "PR",
      "\r\n",    "\n", "\n",        "\n",   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"};
  // The fixed start value yields the same texts on each run, so a failing round can be repeated.
  std::uint32_t state = 5;
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    // Round 0 tests an empty source, and the last round joins 1197 pieces.
    for (int i = 0; i < round * 3; ++i) {
      state = state * 1103515245U + 12345U;
      // The choice uses the upper 16 bits, because the low bits of such a generator repeat after
      // short periods.
      bytes += pieces[(state >> 16) % std::size(pieces)];
    }
    const Recorded inPlace = RecordWith(LineReader::Records::kInPlaceWherePlain, bytes);
    const Recorded assembled = RecordWith(LineReader::Records::kAlwaysAssembled, bytes);
    // Neither mode is compared with a known result; the test requires that both agree on console
    // output, declarations and calls with their lines.
    ASSERT_EQ(inPlace.console, assembled.console) << "round " << round;
    ASSERT_EQ(inPlace.procedures, assembled.procedures) << "round " << round;
    ASSERT_EQ(inPlace.calls, assembled.calls) << "round " << round;
  }
}

}  // namespace
}  // namespace karvo
