#include "analysis/statement_scanner.h"

#include <string_view>

namespace karvo {
namespace {

constexpr std::string_view kFoundProc = "--FOUND PROC";
constexpr std::string_view kFoundCall = "--FOUND CALL";
constexpr std::string_view kAnalizeStep2 = " ANALIZE STEP.2";
constexpr std::string_view kInternalTableOverflow = ">>>>> Internal Table Overflow";
constexpr std::string_view kReadError = " >>> Read Error: the rest of the file is not analysed";

bool IsQuote(char c) { return c == '"' || c == '\''; }

// First pass: records declarations and calls. A full list drops the excess
// and says so once, right after the first line that did not fit.
void RecordStatements(SourceAnalysis& analysis, System& system, AnalysisResult& result) {
  LineReader& reader = analysis.reader;
  WordSlots& words = analysis.words;
  bool overflowShown = false;
  while (reader.ReadSourceLine(system)) {
    CutWords(reader.Line(), words);
    bool recorded = true;
    if (words[1] == "PROC") {
      system.ShowLine(kFoundProc);
      recorded = AddProcedure(analysis.lists, DeclaredName(words[0]));
    } else if (words[0] == "CALL") {
      system.ShowLine(kFoundCall);
      recorded = AddCall(analysis.lists, words[1], reader.LineNumber());
    }
    if (!recorded && !overflowShown) {
      system.ShowLine(kInternalTableOverflow);
      overflowShown = true;
      result.errorSeen = true;
    }
  }
  if (reader.ReadFailed()) {
    system.ShowLine(kReadError);
    result.errorSeen = true;
  }
}

// Second pass: enters the external calls, until the table is full.
void EnterExternalCalls(SourceAnalysis& analysis, RunTables& tables, std::uint16_t source,
                        System& system, AnalysisResult& result) {
  SourceLists& lists = analysis.lists;
  for (std::uint16_t i = 0; i < lists.callListCount && !lists.tableOverflow; ++i) {
    const CallEntry& call = lists.callList[i];
    if (call.calleeName.IsBlank() || IsLocalProcedure(lists, call.calleeName)) continue;
    const Text<32> name = RemoveQuotes(call.calleeName);
    if (name.IsBlank()) continue;
    ++lists.fileCallsPassed;
    if (InsertExternalCall(tables, source, name, call.callLine) == InsertResult::kTableFull) {
      system.ShowLine(kInternalTableOverflow);
      lists.tableOverflow = true;
      result.stopSources = true;
      result.errorSeen = true;
    }
  }
}

}  // namespace

Text<32> RemoveQuotes(const Text<32>& calleeName) {
  const std::string_view name = calleeName.View();
  if (!IsQuote(name[0])) return calleeName;
  const std::string_view inside = name.substr(1);
  std::size_t end = 0;
  while (end < inside.size() && inside[end] != ' ' && !IsQuote(inside[end])) ++end;
  return Text<32>(inside.substr(0, end));
}

Text<32> DeclaredName(const Text<32>& word) {
  const std::string_view name = word.Trimmed();
  if (!name.empty() && name.back() == ':') return Text<32>(name.substr(0, name.size() - 1));
  return word;
}

AnalysisResult AnalyseSource(SourceAnalysis& analysis, RunTables& tables, std::uint16_t source,
                             System& system) {
  AnalysisResult result;
  ClearSourceLists(analysis.lists);
  analysis.reader.Start();
  RecordStatements(analysis, system, result);
  system.ShowLine(kAnalizeStep2);
  EnterExternalCalls(analysis, tables, source, system, result);
  CloseSourceRun(tables, source);
  return result;
}

}  // namespace karvo
