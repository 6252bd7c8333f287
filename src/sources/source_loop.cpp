#include "sources/source_loop.h"

#include <algorithm>
#include <string_view>

#include "platform/search_path.h"

namespace karvo {
namespace {

constexpr std::string_view kTirgetFileNotFound = ">>>>> Tirget File not Found";
constexpr std::string_view kErrorAtGetFName = ">>>>> error at c_getfname";
constexpr std::string_view kProcessing = ">> ";
constexpr std::string_view kIsProcessing = " is processing.";
constexpr std::string_view kComplete = " << complete.";
constexpr std::string_view kTergetFile = " >>> Terget File(";
constexpr std::string_view kIsNotOpen = ") is not OPEN (";
constexpr std::string_view kNotOpenEnd = ")-";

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
  system.Show(kTergetFile);
  system.Show(sources.sourceFileName.View());
  system.Show(kIsNotOpen);
  system.Show(status.View());
  system.ShowLine(kNotOpenEnd);
}

// The file is opened where the search found it: in the group's directory.
FileStatus OpenCurrentSource(const SourceSet& sources, const Text<50>& targetGroup,
                             System& system) {
  const std::string_view directory = SearchDirectory(targetGroup.UpToBlank());
  const std::string_view name = sources.currentName.Trimmed();
  Text<50 + 32> path;
  std::copy(directory.begin(), directory.end(), path.Data());
  std::copy(name.begin(), name.end(), path.Data() + directory.size());
  return system.OpenSource(path.View().substr(0, directory.size() + name.size()));
}

}  // namespace

NextSourceStep NextSource(SourceSet& sources, const Text<50>& targetGroup, System& system) {
  BuildSearchPattern(sources, targetGroup);
  sources.searchMode = {sources.searchStarted ? '1' : '0', '\0'};
  sources.searchStarted = true;
  c_GETFNAME(system, sources.searchPattern, sources.searchMode, sources.foundName,
             sources.searchStatus);
  switch (sources.searchStatus) {
    case kFileFound:
      TakeFoundName(sources);
      return NextSourceStep::kNameFound;
    case kNoFurtherFile:
      sources.moreSources = false;
      return NextSourceStep::kListEnded;
    case kNoFileMatches:
      system.ShowLine(kTirgetFileNotFound);
      return NextSourceStep::kNoFileMatches;
    default:
      system.ShowLine(kErrorAtGetFName);
      return NextSourceStep::kEnumerationError;
  }
}

SourcesOutcome RunSources(SourceSet& sources, const Text<50>& targetGroup, RunTables& tables,
                          SourceAnalysis& analysis, System& system) {
  tables.sourceCount = 0;
  tables.externalEntryCount = 0;
  while (sources.moreSources && tables.sourceCount < kSourcesPerRun) {
    switch (NextSource(sources, targetGroup, system)) {
      case NextSourceStep::kNameFound:
        break;
      case NextSourceStep::kListEnded:
        continue;
      case NextSourceStep::kNoFileMatches:
        return SourcesOutcome::kNoFileMatches;
      case NextSourceStep::kEnumerationError:
        return SourcesOutcome::kEnumerationError;
    }
    sources.sourceFileName.Assign(sources.currentName.View());
    const FileStatus status = OpenCurrentSource(sources, targetGroup, system);
    if (status != "00") {
      ShowOpenFailure(sources, status, system);
      sources.errorSeen = true;
      continue;
    }
    system.Show(kProcessing);
    system.Show(sources.sourceFileName.View());
    system.Show(kIsProcessing);
    EnterSource(tables, sources.currentName);
    const AnalysisResult analysed = AnalyseSource(analysis, tables, tables.sourceCount, system);
    if (analysed.stopSources) sources.moreSources = false;
    if (analysed.errorSeen) sources.errorSeen = true;
    system.CloseSource();
    system.ShowLine(kComplete);
  }
  return SourcesOutcome::kLoopFinished;
}

}  // namespace karvo
