#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "view/format_writer.h"
#include "view/problem.h"

namespace karvo::view {

constexpr std::string_view kUsage =
    "usage: karvo-view [--format=html|dot|json|quickfix] [-o FILE] REPORT.XRF\n"
    "       karvo-view --diff [--format=json] [-o FILE] OLD.XRF NEW.XRF";

enum class ViewAction { kRender, kDiff, kShowHelp, kShowVersion };

/// How --diff writes the differences.
enum class DiffForm { kLines, kJson };

struct ViewOptions {
  ViewAction action = ViewAction::kRender;
  /// The format of the rendering; nullptr with --diff.
  const FormatWriter* writer = nullptr;
  DiffForm diffForm = DiffForm::kLines;
  /// Where the rendering goes; empty for standard output.
  std::string outputPath;
  /// The report to render, or with --diff the newer one.
  std::string reportPath;
  /// With --diff: the older report, the one compared with.
  std::string olderReportPath;
};

struct OptionsResult {
  ViewOptions options;
  /// A usage error.
  std::optional<Problem> problem;
};

/// Reads the command line, GNU style: options and the one report (two with
/// --diff) in any order, `--` ending the options. --help and --version win
/// over the rest.
OptionsResult ParseViewOptions(int argc, char** argv);

/// What --help shows.
std::string HelpText();

/// What --version shows.
std::string VersionText();

}  // namespace karvo::view
