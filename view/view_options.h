#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "view/format_writer.h"
#include "view/problem.h"

namespace karvo::view {

constexpr std::string_view kUsage =
    "usage: karvo-view [--format=html|dot|json|quickfix] [-o FILE] REPORT.XRF";

enum class ViewAction { kRender, kShowHelp, kShowVersion };

struct ViewOptions {
  ViewAction action = ViewAction::kRender;
  const FormatWriter* writer = nullptr;
  /// Where the rendering goes; empty for standard output.
  std::string outputPath;
  std::string reportPath;
};

struct OptionsResult {
  ViewOptions options;
  /// A usage error.
  std::optional<Problem> problem;
};

/// Reads the command line, GNU style: options and the one report in any
/// order, `--` ending the options. --help and --version win over the rest.
OptionsResult ParseViewOptions(int argc, char** argv);

/// What --help shows.
std::string HelpText();

/// What --version shows.
std::string VersionText();

}  // namespace karvo::view
