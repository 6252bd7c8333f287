#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/file_scanner.h"
#include "scan/graph.h"
#include "scan/graph_query.h"

namespace karvo::scan {

constexpr std::string_view kUsage = "usage: karvo-scan [OPTIONS] PATH...  (karvo-scan --help)";

/// kHtml and kDot are karvo-view's page and digraph of the graph.
enum class OutputFormat { kCalls, kJson, kWarnings, kSarif, kQuickfix, kHtml, kDot };

/// The most nodes a dot graph is written with, unless --max-nodes says otherwise.
constexpr std::size_t kDefaultMaxNodes = 500;

/// kDiff compares the two saved graphs that the paths name, old then new;
/// kExplain tells what karvo's report of the paths says otherwise than the
/// graph.
enum class ScanAction { kScan, kDiff, kExplain, kShowHelp, kShowVersion };

struct ScanOptions {
  ScanAction action = ScanAction::kScan;
  OutputFormat format = OutputFormat::kCalls;
  /// Where the output goes; empty for standard output.
  std::string outputPath;
  /// How each file is read: margins, -I and --inc-ext.
  ScanSettings settings;
  /// The extensions, without the dot, of the files a directory gives (--ext).
  std::vector<std::string> extensions = {"pli", "pl1", "plx", "pls"};
  /// Threads that scan files (-j); 0 for the number of processors.
  unsigned threads = 0;
  /// The level from which a finding makes the exit status 1 (--fail-on).
  std::optional<Level> failOn;
  /// The rules whose findings no output shows (--disable).
  std::vector<std::string> disabledRules;
  /// A dot graph of more nodes is not written (--max-nodes).
  std::size_t maxNodes = kDefaultMaxNodes;
  /// What --callers, --callees and --depth ask; the whole graph when nothing.
  Questions questions;
  /// The report of karvo that --explain compares with the graph.
  std::string explainedReport;
  std::vector<std::string> paths;
};

struct OptionsResult {
  ScanOptions options;
  /// A usage error, the one line that tells it.
  std::optional<std::string> problem;
};

/// Reads the command line, GNU style: options and paths in any order, `--`
/// ending the options; a repeated option other than -I, --disable,
/// --callers and --callees keeps its last value. --help and --version win
/// over the rest, usage errors included; otherwise the first usage error is
/// the one told. --diff takes exactly two paths, the old graph and the new,
/// and the format calls or json; the questions and --fail-on belong to a
/// scan, not to --diff. --explain takes a report and the PATHs of its
/// sources, and writes notes: no format, question or --fail-on with it.
OptionsResult ParseScanOptions(int argc, char** argv);

/// Sets the margins of the settings from a text as --margins takes it:
/// auto, free, or L,R with 1 <= L <= R; the usage error for any other.
std::optional<std::string> SetMargins(std::string_view text, ScanSettings& settings);

/// What --help shows.
std::string HelpText();

/// What --version shows.
std::string VersionText();

}  // namespace karvo::scan
