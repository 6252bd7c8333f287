#include "sources/source_loop.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

#include "platform/search_path.h"
#include "sources/console_texts.h"
#include "sources/source_workers.h"

namespace karvo {
namespace {

void BuildSearchPattern(SourceSet& sources, const Text<50>& targetGroup) {
  const std::string_view group = targetGroup.UpToBlank();
  std::copy(group.begin(), group.end(), sources.searchPattern.begin());
  sources.searchPattern[group.size()] = '\0';
}

// The found name up to its terminating NUL, blanks inside it included.
void TakeFoundName(SourceSet& sources) {
  const FoundName& found = sources.foundName;
  const auto end = std::find(found.begin(), found.end(), '\0');
  sources.currentName.Assign({found.data(), static_cast<std::size_t>(end - found.begin())});
}

void EnterSource(RunTables& tables, const Text<32>& currentName) {
  ++tables.sourceCount;
  SourceEntry& entry = tables.Source(tables.sourceCount);
  const std::string_view name = currentName.View();
  entry.stemName.Assign(name.substr(0, name.find_first_of(". ")));
  entry.fullName.Assign(name);
}

void ShowOpenFailure(const SourceSet& sources, const FileStatus& status, System& system) {
  system.Show(console::kTergetFile);
  system.Show(sources.sourceFileName.View());
  system.Show(console::kIsNotOpen);
  system.Show(status.View());
  system.ShowLine(console::kNotOpenEnd);
}

/// A found file's path: the group's directory, then the name.
struct FoundPath {
  Text<50 + 32> text;
  std::size_t length = 0;

  FoundPath(const Text<50>& targetGroup, const Text<32>& foundName) {
    const std::string_view directory = SearchDirectory(targetGroup.UpToBlank());
    const std::string_view name = foundName.Trimmed();
    std::copy(directory.begin(), directory.end(), text.Data());
    std::copy(name.begin(), name.end(), text.Data() + directory.size());
    length = directory.size() + name.size();
  }

  std::string_view View() const { return text.View().substr(0, length); }
};

// The file is opened where the search found it: in the group's directory.
FileStatus OpenFoundSource(const Text<32>& foundName, const Text<50>& targetGroup, std::size_t slot,
                           System& system) {
  return system.OpenSource(slot, FoundPath(targetGroup, foundName).View());
}

// A name the field cannot hold exactly would open another file, or none; the
// file exists, so it is reported as a file that could not be opened.
const FileStatus kNameDoesNotFitStatus("30");

/// One answer of the walk over the group, taken ahead of its turn.
struct SourceStep {
  NextSourceStep found = NextSourceStep::kListEnded;
  Text<32> name;
  FileStatus openStatus;
  std::size_t slot = 0;  ///< where the file is open, when openStatus is "00"
  /// The open failed ahead of its turn: it is tried again at its turn.
  bool openAtTurn = false;
};

// Walking ahead also passes over files that fail to open, whose lines must
// wait for their turn: room for a few of them besides the ten sources.
constexpr std::size_t kStepsAheadCapacity = kSourcesPerRun + 6;

/// The steps taken ahead, first in, first out.
class StepsAhead {
 public:
  explicit StepsAhead(std::size_t depth) : depth_(depth) {}
  bool HasRoom() const { return count_ < depth_; }
  bool Empty() const { return count_ == 0; }
  /// No further step is taken before the steps taken are done.
  void OneAtATime() { depth_ = 1; }
  void Push(const SourceStep& step) { steps_[(first_ + count_++) % steps_.size()] = step; }
  SourceStep Pop() {
    const SourceStep step = steps_[first_];
    first_ = (first_ + 1) % steps_.size();
    --count_;
    return step;
  }

 private:
  std::array<SourceStep, kStepsAheadCapacity> steps_{};
  std::size_t depth_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

/// A run's walk over its sources.
struct Walk {
  SourceSet& sources;
  const Text<50>& targetGroup;
  std::string_view reportPath;
  RunTables& tables;
  SourceAnalyses& analyses;
  System& system;
  SourceWorkers* workers;  ///< none when the sources are read one after the other
  StepsAhead ahead;
  /// Files are found and opened ahead of their turn and read by workers.
  bool readingAhead;
  std::size_t sourcesOpened = 0;
  bool searchEnded = false;
};

// Reading ahead is an optimisation, never a new way to fail. The files open
// ahead hold descriptors and the workers memory, which a process under tight
// limits may lack for the next step: once a step ahead fails, every later
// step is taken at its turn, as a run that reads its sources one after the
// other takes it, with the same answers.
void ReadOneAfterTheOther(Walk& walk) {
  walk.readingAhead = false;
  walk.ahead.OneAtATime();
}

// Opens the step's file in the next slot; while reading ahead, a worker
// starts its first pass.
void OpenStepSource(Walk& walk, SourceStep& step) {
  step.slot = walk.sourcesOpened;
  step.openStatus = OpenFoundSource(step.name, walk.targetGroup, step.slot, walk.system);
  if (step.openStatus != "00") return;
  ++walk.sourcesOpened;
  if (walk.readingAhead && !walk.workers->Start(step.slot, walk.analyses[step.slot], walk.system)) {
    ReadOneAfterTheOther(walk);  // this source is read on the run's thread
  }
}

// Finds and opens files ahead of their turn, as far as there is room. A step
// that fails ahead of its turn is taken again at its turn.
void TakeStepsAhead(Walk& walk) {
  while (walk.ahead.HasRoom() && !walk.searchEnded && walk.sourcesOpened < kSourcesPerRun) {
    const bool aheadOfTurn = !walk.ahead.Empty();
    SourceStep step;
    step.found = NextSource(walk.sources, walk.targetGroup, walk.reportPath, walk.system);
    if (step.found == NextSourceStep::kEnumerationError && aheadOfTurn) {
      ReadOneAfterTheOther(walk);
      return;
    }
    walk.searchEnded =
        step.found != NextSourceStep::kNameFound && step.found != NextSourceStep::kNameDoesNotFit;
    if (!walk.searchEnded) {
      step.name = walk.sources.currentName;
      if (step.found == NextSourceStep::kNameFound) {
        OpenStepSource(walk, step);
        step.openAtTurn = step.openStatus != "00" && aheadOfTurn;
        if (step.openAtTurn) ReadOneAfterTheOther(walk);
      } else {
        step.openStatus = kNameDoesNotFitStatus;
      }
    }
    walk.ahead.Push(step);
  }
}

// Announces, enters, analyses and closes the source open in slot; true when
// no further source is to be read.
bool ProcessSource(Walk& walk, std::size_t slot) {
  System& system = walk.system;
  SourceSet& sources = walk.sources;
  system.Show(console::kProcessing);
  system.Show(sources.sourceFileName.View());
  system.Show(console::kIsProcessing);
  EnterSource(walk.tables, sources.currentName);
  SourceAnalysis& analysis = walk.analyses[slot];
  ShownEvents shown(system);
  if (walk.workers != nullptr && walk.workers->Started(slot)) {
    walk.workers->ShowEvents(slot, shown);
  } else {
    RecordStatements(analysis, slot, system, shown);
  }
  const AnalysisResult analysed =
      EnterExternalCalls(analysis, walk.tables, walk.tables.sourceCount, system);
  if (shown.ErrorShown() || analysed.errorSeen) sources.errorSeen = true;
  system.CloseSource(slot);
  system.ShowLine(console::kComplete);
  return analysed.stopSources;
}

// The sources opened ahead that will not be processed are stopped and closed.
void DropStepsAhead(Walk& walk) {
  while (!walk.ahead.Empty()) {
    const SourceStep step = walk.ahead.Pop();
    if (step.found != NextSourceStep::kNameFound || step.openStatus != "00") continue;
    if (walk.workers != nullptr) walk.workers->Abandon(step.slot);
    walk.system.CloseSource(step.slot);
  }
}

}  // namespace

NextSourceStep NextSource(SourceSet& sources, const Text<50>& targetGroup,
                          std::string_view reportPath, System& system) {
  BuildSearchPattern(sources, targetGroup);
  for (;;) {
    sources.searchMode = {sources.searchStarted ? '1' : '0', '\0'};
    sources.searchStarted = true;
    c_GETFNAME(system, sources.searchPattern, sources.searchMode, sources.foundName,
               sources.searchStatus);
    switch (sources.searchStatus) {
      case kFileFound:
        TakeFoundName(sources);
        // The report of an earlier run is no source of this one, which replaces it.
        if (!reportPath.empty() &&
            SamePath(FoundPath(targetGroup, sources.currentName).View(), reportPath)) {
          continue;
        }
        sources.nameTaken = true;
        return NextSourceStep::kNameFound;
      case kNameDoesNotFit:
        TakeFoundName(sources);
        sources.nameTaken = true;
        return NextSourceStep::kNameDoesNotFit;
      case kNoFurtherFile:
        if (!sources.nameTaken) return NextSourceStep::kNoFileMatches;
        sources.moreSources = false;
        return NextSourceStep::kListEnded;
      case kNoFileMatches:
        return NextSourceStep::kNoFileMatches;
      default:
        return NextSourceStep::kEnumerationError;
    }
  }
}

SourcesOutcome RunSources(SourceSet& sources, const Text<50>& targetGroup,
                          std::string_view reportPath, RunTables& tables, SourceAnalyses& analyses,
                          System& system) {
  tables.sourceCount = 0;
  tables.externalEntryCount = 0;
  // Allocated once for the run: the workers' queues are too large for the
  // stack. Without the memory for them, the sources are read one after the other.
  const std::unique_ptr<SourceWorkers> workers(
      system.ConcurrentSources() > 1 ? new (std::nothrow) SourceWorkers : nullptr);
  const bool concurrent = workers != nullptr;
  Walk walk{sources,   targetGroup, reportPath,    tables,
            analyses,  system,      workers.get(), StepsAhead(concurrent ? kStepsAheadCapacity : 1),
            concurrent};
  for (;;) {
    TakeStepsAhead(walk);
    if (walk.ahead.Empty()) return SourcesOutcome::kLoopFinished;
    SourceStep step = walk.ahead.Pop();
    switch (step.found) {
      case NextSourceStep::kNameFound:
      case NextSourceStep::kNameDoesNotFit:
        break;
      case NextSourceStep::kListEnded:
        continue;
      case NextSourceStep::kNoFileMatches:
        system.ShowLine(console::kTirgetFileNotFound);
        return SourcesOutcome::kNoFileMatches;
      case NextSourceStep::kEnumerationError:
        system.ShowLine(console::kErrorAtGetFName);
        return SourcesOutcome::kEnumerationError;
    }
    sources.currentName = step.name;
    sources.sourceFileName.Assign(step.name.View());
    if (step.openAtTurn) OpenStepSource(walk, step);
    if (step.openStatus != "00") {
      ShowOpenFailure(sources, step.openStatus, system);
      sources.errorSeen = true;
      continue;
    }
    if (ProcessSource(walk, step.slot)) {
      sources.moreSources = false;
      DropStepsAhead(walk);
      return SourcesOutcome::kLoopFinished;
    }
  }
}

}  // namespace karvo
