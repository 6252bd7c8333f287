#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "analysis/line_reader.h"
#include "analysis/run_tables.h"
#include "analysis/source_lists.h"
#include "platform/system.h"
#include "platform/text.h"

namespace karvo {

/// The working storage of the analysis of one source.
struct SourceAnalysis {
  LineReader reader;
  SourceLists lists;
};

/// What the first pass over a source has to say on the console, in order.
enum class PassEvent : std::uint8_t { kFoundProc, kFoundCall, kListOverflow, kReadError };

/// Where the first pass sends its events as they happen.
class PassEvents {
 public:
  virtual ~PassEvents() = default;
  /// False once no further event is wanted: the pass then stops reading.
  virtual bool Tell(PassEvent event) = 0;
};

/// Shows each event's console line as it is told.
class ShownEvents final : public PassEvents {
 public:
  explicit ShownEvents(System& system) : system_(system) {}
  bool Tell(PassEvent event) override;
  /// An error line was shown.
  bool ErrorShown() const { return errorShown_; }

 private:
  System& system_;
  bool errorShown_ = false;
};

/// The first pass over the source open in slot: reads it to its end and
/// records lines whose second word is PROC as declarations and lines whose
/// first word is CALL as calls. Uses nothing of the system but the reads
/// through slot, so sources can be recorded on threads of their own.
void RecordStatements(SourceAnalysis& analysis, std::size_t slot, System& system,
                      PassEvents& events);

struct AnalysisResult {
  /// ExternalCallTable is full: no further source is to be read.
  bool stopSources = false;
  /// An error line was shown.
  bool errorSeen = false;
};

/// The second pass, after RecordStatements, announced by " ANALIZE STEP.2":
/// enters every call of a name the source does not declare into
/// ExternalCallTable for entry `source` of SourceTable.
AnalysisResult EnterExternalCalls(SourceAnalysis& analysis, RunTables& tables, std::uint16_t source,
                                  System& system);

/// The called name without its enclosing quotes: behind an opening " or ',
/// up to the next blank, " or '.
Text<32> RemoveQuotes(const Text<32>& calleeName);

/// The name a declaration line declares: W1 without one trailing ":".
Text<32> DeclaredName(const Text<32>& word);

}  // namespace karvo
