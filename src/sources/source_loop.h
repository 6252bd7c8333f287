#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "analysis/run_tables.h"
#include "analysis/statement_scanner.h"
#include "platform/system.h"
#include "platform/text.h"
#include "sources/get_fname.h"

namespace karvo {

constexpr std::uint16_t kSourcesPerRun = 10;
static_assert(kSourcesPerRun <= kSourceSlots, "every source of a run can be open at once");

/// The working storage of the analysis, one for each source of a run.
using SourceAnalyses = std::array<SourceAnalysis, kSourcesPerRun>;

/// State of the walk over the files of the target group.
struct SourceSet {
  Text<32> currentName;     ///< bare name of the file being processed
  Text<33> sourceFileName;  ///< that name and one blank, as shown
  bool moreSources = true;
  bool searchStarted = false;
  bool nameTaken = false;  ///< the search has given a name that is not the report
  SearchPattern searchPattern{};
  SearchMode searchMode{};
  FoundName foundName{};
  char searchStatus = ' ';
  bool errorSeen = false;  ///< an error line was shown for a source
};

enum class NextSourceStep {
  kNameFound,
  /// A file whose name currentName cannot hold exactly: it is not to be opened.
  kNameDoesNotFit,
  kListEnded,
  kNoFileMatches,
  kEnumerationError,
};

/// Asks the enumeration for the first or next file of the group, passing over
/// the file at reportPath, the run's own report (none when it is empty). A
/// found name goes into currentName; the end of the list clears moreSources.
/// A group whose only match is the report matches no file.
NextSourceStep NextSource(SourceSet& sources, const Text<50>& targetGroup,
                          std::string_view reportPath, System& system);

enum class SourcesOutcome { kLoopFinished, kNoFileMatches, kEnumerationError };

/// Opens, announces, enters in SourceTable, analyses and closes every file of
/// the group, up to ten, but the report at reportPath; a file that cannot be
/// opened, or whose name does not fit, is reported and skipped.
/// The loop ends early when ExternalCallTable is full. Where the system reads
/// sources concurrently, the files are found and opened ahead and their first
/// passes run on threads of their own, while the console shows everything in
/// the order of the files, exactly as a walk over one file after the other.
/// A search step or an open that fails ahead of its turn, as in a process
/// short of descriptors or memory, is taken again at its turn, and the walk
/// goes on one file after the other from there, as it does without the
/// memory for the workers or when a worker's thread cannot be started.
SourcesOutcome RunSources(SourceSet& sources, const Text<50>& targetGroup,
                          std::string_view reportPath, RunTables& tables, SourceAnalyses& analyses,
                          System& system);

}  // namespace karvo
