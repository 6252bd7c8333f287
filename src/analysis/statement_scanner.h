#pragma once

#include "analysis/line_reader.h"
#include "analysis/run_tables.h"
#include "analysis/source_lists.h"
#include "analysis/word_cutter.h"
#include "platform/system.h"

namespace karvo {

/// The working storage of the analysis, reused for every source.
struct SourceAnalysis {
  LineReader reader;
  WordSlots words;
  SourceLists lists;
};

struct AnalysisResult {
  /// ExternalCallTable is full: no further source is to be read.
  bool stopSources = false;
  /// An error line was shown.
  bool errorSeen = false;
};

/// Analyses the open source, entry `source` of SourceTable. The first pass
/// records lines whose second word is PROC as declarations and lines whose
/// first word is CALL as calls; the second pass enters every call of a name
/// the source does not declare into ExternalCallTable.
AnalysisResult AnalyseSource(SourceAnalysis& analysis, RunTables& tables, std::uint16_t source,
                             System& system);

/// The called name without its enclosing quotes: behind an opening " or ',
/// up to the next blank, " or '.
Text<32> RemoveQuotes(const Text<32>& calleeName);

/// The name a declaration line declares: W1 without one trailing ":".
Text<32> DeclaredName(const Text<32>& word);

}  // namespace karvo
