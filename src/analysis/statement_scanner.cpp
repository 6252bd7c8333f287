/*
 * Analyses one source in two passes. RecordStatements takes candidate lines from the reader and
 * stores declarations and calls in the lists; EnterExternalCalls then inserts the calls of
 * undeclared names into the run tables. The second pass must wait for the first to end, because a
 * declaration may stand behind the calls of its name.
 */
#include "analysis/statement_scanner.h"

#include <string_view>

#include "analysis/console_texts.h"
#include "analysis/word_cutter.h"

namespace karvo {
namespace {

constexpr std::string_view kProcKeyword = "PROC";
constexpr std::string_view kCallKeyword = "CALL";

bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

bool ShownEvents::Tell(PassEvent event) {
  switch (event) {
    case PassEvent::kFoundProc:
      system_.ShowLine(console::kFoundProc);
      break;
    case PassEvent::kFoundCall:
      system_.ShowLine(console::kFoundCall);
      break;
    case PassEvent::kListOverflow:
      system_.ShowLine(console::kInternalTableOverflow);
      errorShown_ = true;
      break;
    case PassEvent::kReadError:
      system_.ShowLine(console::kReadError);
      errorShown_ = true;
      break;
  }
  return true;
}

// A full list drops the excess and says so once, right after the first line
// that did not fit.
void RecordStatements(SourceAnalysis& analysis, std::size_t slot, System& system,
                      PassEvents& events) {
  ClearSourceLists(analysis.lists);
  LineReader& reader = analysis.reader;
  reader.Start(slot);
  bool overflowTold = false;
  // Most lines hold neither keyword: they need no cut.
  while (reader.ReadCandidateLine(system)) {
    const FirstWords words = CutFirstWords(reader.Line());
    bool recorded = true;
    bool wanted = true;
    // PROC is tested first, so " CALL PROC;" is recorded as a declaration of the name CALL and not
    // as a call.
    if (words.w2 == kProcKeyword) {
      wanted = events.Tell(PassEvent::kFoundProc);
      recorded = AddProcedure(analysis.lists, DeclaredName(Text<32>(words.w1)));
    } else if (words.w1 == kCallKeyword) {
      wanted = events.Tell(PassEvent::kFoundCall);
      recorded = AddCall(analysis.lists, words.w2, reader.LineNumber());
    }
    if (!recorded && !overflowTold) {
      wanted = events.Tell(PassEvent::kListOverflow);
      overflowTold = true;
    }
    if (!wanted) return;
  }
  if (reader.ReadFailed()) events.Tell(PassEvent::kReadError);
}

// Enters the external calls, until the table is full.
AnalysisResult EnterExternalCalls(SourceAnalysis& analysis, RunTables& tables, std::uint16_t source,
                                  System& system) {
  AnalysisResult result;
  system.ShowLine(console::kAnalizeStep2);
  SourceLists& lists = analysis.lists;
  for (std::uint16_t i = 0; i < lists.callListCount && !lists.tableOverflow; ++i) {
    const CallEntry& call = lists.callList[i];
    // The local test sees the name with its quotes, so 'SUB1' counts as external even where SUB1
    // is declared.
    if (call.calleeName.IsBlank() || IsLocalProcedure(lists, call.calleeName)) continue;
    const Text<32> name = RemoveQuotes(call.calleeName);
    if (name.IsBlank()) continue;
    // Counted before the insertion, so the call that finds the table full is included.
    ++lists.fileCallsPassed;
    if (InsertExternalCall(tables, source, name, call.callLine) == InsertResult::kTableFull) {
      system.ShowLine(console::kInternalTableOverflow);
      lists.tableOverflow = true;
      result.stopSources = true;
      result.errorSeen = true;
    }
  }
  // Also needed after an overflow, so that lastCall covers the entries made before it.
  CloseSourceRun(tables, source);
  return result;
}

Text<32> RemoveQuotes(const Text<32>& calleeName) {
  const std::string_view name = calleeName.View();
  // The closing quote need not match the opening one: 'A"B' gives A.
  if (!IsQuote(name[0])) return calleeName;
  const std::string_view inside = name.substr(1);
  std::size_t end = 0;
  while (end < inside.size() && inside[end] != ' ' && !IsQuote(inside[end])) ++end;
  return Text<32>(inside.substr(0, end));
}

Text<32> DeclaredName(const Text<32>& word) {
  const std::string_view name = word.Trimmed();
  // One colon is dropped, no more: SUB1:: becomes SUB1: and a lone colon becomes an empty name.
  if (!name.empty() && name.back() == ':') return Text<32>(name.substr(0, name.size() - 1));
  return word;
}

}  // namespace karvo
