#include "scan/scan_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "scan/byte_sources.h"
#include "scan/calls_writer.h"
#include "scan/diff_writer.h"
#include "scan/explain.h"
#include "scan/freed_memory.h"
#include "scan/graph_diff.h"
#include "scan/graph_query.h"
#include "scan/json_writer.h"
#include "scan/parallel.h"
#include "scan/path_walk.h"
#include "scan/quickfix_writer.h"
#include "scan/reached_calls_writer.h"
#include "scan/resolver.h"
#include "scan/rules.h"
#include "scan/sarif_writer.h"
#include "scan/saved_graph.h"
#include "scan/scan_options.h"
#include "scan/utf16_columns.h"
#include "scan/view_output.h"
#include "scan/warnings_writer.h"
#include "view/report_reader.h"
#include "view/view_files.h"

namespace karvo::scan {
namespace {

constexpr const char* kProgram = "karvo-scan: ";

void TellFailure(std::ostream& errors, const std::string& path, const std::string& reason) {
  errors << kProgram << path << ": " << reason << '\n';
}

/// Flushes what was written to standard output; a write error is told.
ScanExitStatus Flushed(std::ostream& output, std::ostream& errors) {
  output << std::flush;
  if (output) return kScanSuccess;
  TellFailure(errors, "standard output", "write error");
  return kScanFailure;
}

ScanExitStatus Show(std::ostream& output, const std::string& text, std::ostream& errors) {
  output << text;
  return Flushed(output, errors);
}

unsigned ThreadCount(unsigned asked, std::size_t files) {
  const unsigned wanted = asked != 0 ? asked : std::max(1U, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>(wanted, std::max<std::size_t>(files, 1)));
}

// The threads of work on the disk before the files are known: walking the
// directories, comparing -o with the files.
unsigned WalkThreads(const ScanOptions& options) {
  return ThreadCount(options.threads, std::numeric_limits<std::size_t>::max());
}

// The files the PATHs name, their directories walked side by side.
WalkResult WalkOptionPaths(const ScanOptions& options) {
  return WalkPaths(options.paths, options.extensions, WalkThreads(options));
}

// Whether -o names one of the files to scan, which writing would lose.
// The files are compared side by side: one after the other, the two looks
// at the disk each takes made -o cost 0.25 s over a tree of 100,000 files.
bool OutputIsScanned(const std::string& output, const std::vector<std::string>& files,
                     unsigned threads) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::exists(output, error)) return false;
  std::atomic<bool> scanned{false};
  ForEachInStretches(files.size(), threads, [&](std::size_t i) {
    std::error_code equivalenceError;
    if (fs::equivalent(output, files[i], equivalenceError)) scanned = true;
  });
  return scanned;
}

bool FindingAtLevel(const std::vector<Finding>& findings, Level failOn) {
  // Level orders warning before note: a warning is worse.
  return std::any_of(findings.begin(), findings.end(),
                     [&](const Finding& finding) { return finding.level <= failOn; });
}

void Render(const Graph& graph, OutputFormat format, unsigned threads, std::ostream& out) {
  switch (format) {
    case OutputFormat::kCalls:
      WriteCalls(graph, out, threads);
      break;
    case OutputFormat::kJson:
      WriteJson(graph, out);
      break;
    case OutputFormat::kWarnings:
      WriteWarnings(graph, out);
      break;
    case OutputFormat::kSarif:
      WriteSarif(graph, FindingColumns(graph), out);
      break;
    case OutputFormat::kQuickfix:
      WriteQuickfix(graph, out, threads);
      break;
    case OutputFormat::kHtml:
    case OutputFormat::kDot:
      break;  // rendered from karvo-view's model of the graph (RenderingOf)
  }
}

/// An output stream's buffer that hands its text on in pieces of 64 KB, so
/// that no copy of the whole output is held, for standard output or -o: an
/// ostringstream and the copy of its text took 33 MB at the peak of a run
/// over a 70 MB file, whose calls take 16 MB of text; gathered for -o, the
/// 255 MB of calls of ten such files took 1.3 s to write instead of 0.4 s.
/// Written as it is rendered without the pieces, through the console
/// stream's many small writes, the same run took 0.77 s instead of 0.68 s.
class PieceBuffer final : public std::streambuf {
 public:
  explicit PieceBuffer(std::function<void(std::string_view)> take) : take_(std::move(take)) {
    setp(piece_.data(), piece_.data() + piece_.size());
  }

 private:
  int_type overflow(int_type c) override {
    sync();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  int sync() override {
    take_(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(piece_.data(), piece_.data() + piece_.size());
    return 0;
  }

  std::array<char, std::size_t{1} << 16> piece_{};
  std::function<void(std::string_view)> take_;
};

/// Writes an output to a stream.
using Rendering = std::function<void(std::ostream&)>;

/// Renders the output, handing the text on in pieces.
void RenderInPieces(const Rendering& render, std::function<void(std::string_view)> take) {
  PieceBuffer buffer(std::move(take));
  std::ostream out(&buffer);
  render(out);
  out.flush();
}

// Whether the output reached standard output or the file of -o.
bool WriteOutput(const ScanOptions& options, const Rendering& rendering, std::ostream& output,
                 std::ostream& errors) {
  if (options.outputPath.empty()) {
    RenderInPieces(rendering, [&output](std::string_view piece) {
      output.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    return Flushed(output, errors) == kScanSuccess;
  }
  const auto render = [&](const view::PieceWriter& write) { RenderInPieces(rendering, write); };
  if (auto problem = view::ReplaceFileWith(options.outputPath, render)) {
    TellFailure(errors, options.outputPath, problem->message);
    return false;
  }
  return true;
}

// The rendering of the graph in the chosen format. The page and the digraph
// render karvo-view's model of the graph, made first; a digraph of more than
// --max-nodes nodes is told on errors instead, and nothing is rendered.
std::optional<Rendering> RenderingOf(const Graph& graph, const ScanOptions& options,
                                     std::ostream& errors) {
  const OutputFormat format = options.format;
  if (format != OutputFormat::kHtml && format != OutputFormat::kDot) {
    const unsigned threads = ThreadCount(options.threads, graph.calls.size());
    return Rendering(
        [&graph, format, threads](std::ostream& out) { Render(graph, format, threads, out); });
  }
  const bool page = format == OutputFormat::kHtml;
  ViewOutput view = PrepareView(graph, options.paths, page, options.maxNodes);
  if (!view.model) {
    errors << kProgram << view.refusal << '\n';
    return std::nullopt;
  }
  return Rendering(
      [model = std::move(view.model), page](std::ostream& out) { WriteView(*model, page, out); });
}

// Writes what the questions reach: in the calls format each call with its
// distance, in the others the graph cut to it. A name asked that the graph
// does not have is told, and the rest is still written.
ScanExitStatus Answer(const ScanOptions& options, const Graph& graph, bool failed,
                      std::ostream& output, std::ostream& errors) {
  const CutGraph cut = CutToQuestions(graph, options.questions);
  for (const std::string& name : cut.unknownNames) {
    TellFailure(errors, name, "no procedure or call of that name");
  }
  const std::optional<Rendering> rendering =
      options.format == OutputFormat::kCalls
          ? Rendering([&cut](std::ostream& out) { WriteReachedCalls(cut, out); })
          : RenderingOf(cut.graph, options, errors);
  if (!rendering || !WriteOutput(options, *rendering, output, errors) || failed) {
    return kScanFailure;
  }
  if (!cut.unknownNames.empty()) return kScanNameUnknown;
  if (options.failOn && FindingAtLevel(cut.graph.findings, *options.failOn)) return kScanFindings;
  return kScanSuccess;
}

// Tells each path of the walk that failed; whether one did.
bool TellWalkFailures(const WalkResult& walk, std::ostream& errors) {
  for (const PathFailure& failure : walk.failures) {
    TellFailure(errors, failure.path, failure.reason);
  }
  return !walk.failures.empty();
}

// Whether the run reads the graph's findings: to write them, or for
// --fail-on. The calls, the page and the digraph show none.
GraphFindings FindingsRead(const ScanOptions& options) {
  const OutputFormat format = options.format;
  const bool shown = format != OutputFormat::kCalls && format != OutputFormat::kHtml &&
                     format != OutputFormat::kDot;
  return shown || options.failOn ? GraphFindings::kMade : GraphFindings::kLeftOut;
}

// The graph of the files; each file that could not be read is told, and
// sets failed. The paths are moved into the scans, which hold them: a copy
// of each, let go once the files were read, left 4.8 MB of the heaps
// unused over the 100,000 files of a tree.
Graph ScanAndResolve(std::vector<std::string> files, const ScanOptions& options,
                     std::ostream& errors, bool& failed) {
  const unsigned threads = ThreadCount(options.threads, files.size());
  std::vector<FileScan> scans = ScanFiles(std::move(files), options.settings, threads);
  for (const FileScan& scan : scans) {
    if (!scan.failure) continue;
    TellFailure(errors, scan.files.front().path, *scan.failure);
    failed = true;
  }
  return ResolveGraph(std::move(scans), threads, FindingsRead(options));
}

ScanExitStatus Scan(const ScanOptions& options, std::ostream& output, std::ostream& errors) {
  ReturnLargeBlocksWhenFreed();
  WalkResult walk = WalkOptionPaths(options);
  bool failed = TellWalkFailures(walk, errors);
  if (!options.outputPath.empty() &&
      OutputIsScanned(options.outputPath, walk.files, WalkThreads(options))) {
    TellFailure(errors, options.outputPath, "-o names a file of the scan");
    return kScanFailure;
  }
  Graph graph = ScanAndResolve(std::move(walk.files), options, errors, failed);
  DropDisabled(options.disabledRules, graph.findings);
  if (options.questions.Asked()) return Answer(options, graph, failed, output, errors);
  const bool findingsFail = options.failOn && FindingAtLevel(graph.findings, *options.failOn);
  // The page and the digraph show no findings: made for --fail-on, they go,
  // and their memory back to the system, before the model, which holds
  // every call site again, is made beside the graph (the page of ten files
  // of 70 MB: a peak of 955 MiB with them, 800 MiB without).
  if (options.format == OutputFormat::kHtml || options.format == OutputFormat::kDot) {
    graph.findings = std::vector<Finding>();
    ReturnFreedMemory();
  }
  const std::optional<Rendering> rendering = RenderingOf(graph, options, errors);
  if (!rendering || !WriteOutput(options, *rendering, output, errors)) failed = true;
  // What the run holds goes side by side (see LetGoOfGraph): one after the
  // other, the graph of a tree of 100,000 files and the paths walked took
  // 0.04 to 0.05 s to let go, now 0.02 s; the graph's files hold the paths.
  LetGoOfGraph(graph, WalkThreads(options));
  if (failed) return kScanFailure;
  return findingsFail ? kScanFindings : kScanSuccess;
}

ScanExitStatus Diff(const ScanOptions& options, std::ostream& output, std::ostream& errors) {
  if (!options.outputPath.empty() &&
      OutputIsScanned(options.outputPath, options.paths, WalkThreads(options))) {
    TellFailure(errors, options.outputPath, "-o names a graph of the comparison");
    return kScanFailure;
  }
  std::array<SavedGraph, 2> graphs;
  bool failed = false;
  for (std::size_t g = 0; g < graphs.size(); ++g) {
    SavedGraphResult read = ReadSavedGraph(options.paths[g]);
    if (read.problem) {
      TellFailure(errors, options.paths[g], *read.problem);
      failed = true;
    }
    graphs[g] = std::move(read.graph);
  }
  if (failed) return kScanFailure;
  const std::vector<GraphChange> changes = DiffGraphs(graphs[0], graphs[1]);
  const Rendering rendering = [&](std::ostream& out) {
    (options.format == OutputFormat::kJson ? WriteDiffJson : WriteDiffLines)(changes, out);
  };
  if (!WriteOutput(options, rendering, output, errors)) return kScanFailure;
  return changes.empty() ? kScanSuccess : kScanGraphsDiffer;
}

// The report of --explain, or why it cannot be read: "PATH: reason", or
// "PATH:LINE: reason" for a line that is not as karvo writes it.
std::optional<view::Report> ReadExplainedReport(const std::string& path, std::ostream& errors) {
  const view::FileBytes file = view::ReadFileBytes(path, view::kLargestReport);
  view::ReadResult read;
  if (file.problem) {
    read.problem = file.problem;
  } else if (file.bytes.size() > view::kLargestReport) {
    read.problem = view::Problem{"larger than any report: not a karvo report"};
  } else {
    read = view::ReadReport(file.bytes);
  }
  if (!read.problem) return std::move(read.report);
  const std::string line = read.problem->line > 0 ? ":" + std::to_string(read.problem->line) : "";
  TellFailure(errors, path + line, read.problem->message);
  return std::nullopt;
}

// The notes on what the report says otherwise than the graph of its sources.
ScanExitStatus Explain(const ScanOptions& options, std::ostream& output, std::ostream& errors) {
  const std::optional<view::Report> report = ReadExplainedReport(options.explainedReport, errors);
  if (!report) return kScanFailure;
  WalkResult walk = WalkOptionPaths(options);
  bool failed = TellWalkFailures(walk, errors);
  std::vector<std::string> written = walk.files;
  written.push_back(options.explainedReport);
  if (!options.outputPath.empty() &&
      OutputIsScanned(options.outputPath, written, WalkThreads(options))) {
    TellFailure(errors, options.outputPath, "-o names the report or a file of the scan");
    return kScanFailure;
  }
  const Graph graph = ScanAndResolve(std::move(walk.files), options, errors, failed);
  const OpenBytes open = [](const std::string& path) -> std::unique_ptr<ByteSource> {
    return std::make_unique<FileBytes>(path);
  };
  const Explanation explanation = ExplainReport(*report, options.explainedReport, graph, open);
  for (const ExplainFailure& failure : explanation.failures) {
    TellFailure(errors, failure.path, failure.reason);
    failed = true;
  }
  const Rendering rendering = [&](std::ostream& out) { WriteExplainNotes(explanation.notes, out); };
  if (!WriteOutput(options, rendering, output, errors)) failed = true;
  return failed ? kScanFailure : kScanSuccess;
}

}  // namespace

void DropDisabled(const std::vector<std::string>& disabled, std::vector<Finding>& findings) {
  if (disabled.empty()) return;
  std::array<bool, kRuleCount> left{};
  for (const std::string& id : disabled) {
    if (const std::optional<RuleId> rule = FindRule(id)) {
      left.at(static_cast<std::size_t>(*rule)) = true;
    }
  }
  findings.erase(std::remove_if(findings.begin(), findings.end(),
                                [&](const Finding& finding) {
                                  return left.at(static_cast<std::size_t>(finding.rule));
                                }),
                 findings.end());
}

std::vector<FileScan> ScanFiles(std::vector<std::string> files, const ScanSettings& settings,
                                unsigned threads) {
  std::vector<FileScan> scans;
  ResizeProvided(scans, files.size(), threads);
  // Each file is read once in a run: the finder keeps the texts of the
  // members, which thousands of files may read in place.
  IncludeFinder finder(settings.includeDirectories, settings.includeExtensions, true);
  ReadInStretches(files.size(), threads,
                  [&](std::size_t file, const std::shared_ptr<PackedStore>& store) {
                    scans[file] = ScanFile(std::move(files[file]), settings, finder, store);
                  });
  return scans;
}

ScanExitStatus RunScan(int argc, char** argv, std::ostream& output, std::ostream& errors) {
  const OptionsResult parsed = ParseScanOptions(argc, argv);
  if (parsed.problem) {
    errors << kProgram << *parsed.problem << '\n' << kUsage << '\n';
    return kScanFailure;
  }
  switch (parsed.options.action) {
    case ScanAction::kShowHelp:
      return Show(output, HelpText(), errors);
    case ScanAction::kShowVersion:
      return Show(output, VersionText(), errors);
    case ScanAction::kDiff:
      return Diff(parsed.options, output, errors);
    case ScanAction::kExplain:
      return Explain(parsed.options, output, errors);
    case ScanAction::kScan:
      break;
  }
  return Scan(parsed.options, output, errors);
}

}  // namespace karvo::scan
