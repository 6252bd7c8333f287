#include "view/view_options.h"

#include <getopt.h>

#include <vector>

#include "view/formats.h"

namespace karvo::view {
namespace {

enum OptionKey : int {
  kFormatKey = 'f',
  kOutputKey = 'o',
  kDiffKey = 'd',
  kHelpKey = 'h',
  kVersionKey = 'V',
};

constexpr option kLongOptions[] = {
    {"format", required_argument, nullptr, kFormatKey},
    {"output", required_argument, nullptr, kOutputKey},
    {"diff", no_argument, nullptr, kDiffKey},
    {"help", no_argument, nullptr, kHelpKey},
    {"version", no_argument, nullptr, kVersionKey},
    {nullptr, 0, nullptr, 0},
};

// ':' first: a missing argument is told apart from an unknown option, and
// getopt itself prints nothing.
constexpr const char* kShortOptions = ":o:";

Problem Usage(std::string message) { return Problem{std::move(message)}; }

// The long option the word names, maybe abbreviated, when it was given an
// argument although it takes none. getopt tells that case apart from others
// in ways that differ between C libraries (glibc sets only optopt; mingw-w64
// takes it for a missing argument), so the word itself is read: the option
// of that exact name, else the one option the name abbreviates.
const option* LongOptionGivenArgument(const std::string& word) {
  const std::size_t equals = word.find('=');
  if (word.compare(0, 2, "--") != 0 || equals == std::string::npos) return nullptr;
  const std::string_view name = std::string_view(word).substr(2, equals - 2);
  const option* exact = nullptr;
  const option* abbreviated = nullptr;
  int abbreviations = 0;
  for (const option& known : kLongOptions) {
    if (known.name == nullptr) continue;
    const std::string_view full(known.name);
    if (full == name) {
      exact = &known;
    } else if (full.substr(0, name.size()) == name) {
      abbreviated = &known;
      ++abbreviations;
    }
  }
  const option* named = exact != nullptr ? exact : abbreviations == 1 ? abbreviated : nullptr;
  return named != nullptr && named->has_arg == no_argument ? named : nullptr;
}

Problem NoArgumentTaken(const option& given) {
  return Usage("--" + std::string(given.name) + " takes no argument");
}

// getopt names an unknown short option by its letter (it may stand inside a
// group such as -xo); a long one is the word it stopped at.
Problem BadOption(char** argv) {
  const std::string word = argv[optind - 1];
  if (const option* given = LongOptionGivenArgument(word)) return NoArgumentTaken(*given);
  if (optopt != 0) return Usage(std::string("unknown option -") + static_cast<char>(optopt));
  return Usage("unknown option " + word);
}

// The one report to render, in the format asked for or the default one.
std::optional<Problem> ChooseRendering(std::optional<std::string_view> format,
                                       const std::vector<std::string>& reports,
                                       ViewOptions& options) {
  options.writer = FindFormat(format.value_or(kDefaultFormat));
  if (options.writer == nullptr) return Usage("unknown format '" + std::string(*format) + "'");
  if (reports.empty()) return Usage("no report named");
  if (reports.size() > 1) return Usage("one report at a time");
  options.reportPath = reports.front();
  return std::nullopt;
}

// The two reports to compare, older first, and how to write what differs.
std::optional<Problem> ChooseDiff(std::optional<std::string_view> format,
                                  const std::vector<std::string>& reports, ViewOptions& options) {
  options.action = ViewAction::kDiff;
  if (format && *format != "json") return Usage("--diff writes lines, or JSON with --format=json");
  if (reports.size() != 2) return Usage("--diff compares two reports, the older first");
  options.diffForm = format ? DiffForm::kJson : DiffForm::kLines;
  options.olderReportPath = reports[0];
  options.reportPath = reports[1];
  return std::nullopt;
}

}  // namespace

OptionsResult ParseViewOptions(int argc, char** argv) {
  OptionsResult result;
  ViewOptions& options = result.options;
  std::optional<std::string_view> format;
  bool diff = false;
  bool help = false;
  bool version = false;
  optind = 0;  // GNU getopt starts afresh, so that a process can parse twice
  for (int key; (key = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
    switch (key) {
      case kFormatKey:
        format = optarg;
        break;
      case kOutputKey:
        options.outputPath = optarg;
        if (options.outputPath.empty()) result.problem = Usage("-o needs a file name");
        break;
      case kDiffKey:
        diff = true;
        break;
      case kHelpKey:
        help = true;
        break;
      case kVersionKey:
        version = true;
        break;
      case ':':
        if (const option* given = LongOptionGivenArgument(argv[optind - 1])) {
          result.problem = NoArgumentTaken(*given);
        } else {
          result.problem = Usage(std::string(argv[optind - 1]) + " needs an argument");
        }
        break;
      default:
        result.problem = BadOption(argv);
        break;
    }
    if (result.problem) return result;
  }
  if (help || version) {
    options.action = help ? ViewAction::kShowHelp : ViewAction::kShowVersion;
    return result;
  }
  const std::vector<std::string> reports(argv + optind, argv + argc);
  result.problem =
      diff ? ChooseDiff(format, reports, options) : ChooseRendering(format, reports, options);
  return result;
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Shows an .XRF report of karvo as a web page (html, the default), a Graphviz\n"
         "graph (dot), one JSON object (json) or an editor's jump list (quickfix, for a\n"
         "report written with /T). With --diff, compares two reports cell by cell and\n"
         "writes what differs, one line each, or as JSON.\n"
         "\n"
         "  --format=FORMAT    html, dot, json or quickfix; with --diff only json\n"
         "  --diff             compare OLD.XRF with NEW.XRF\n"
         "  -o, --output=FILE  write to FILE, replacing it only when complete, instead\n"
         "                     of standard output\n"
         "  --help             show this help\n"
         "  --version          show the version\n"
         "\n"
         "Exit status: 0 when the report was shown or the reports show the same calls,\n"
         "1 when they differ, 2 for every failure.\n";
}

std::string VersionText() { return std::string("karvo-view ") + KARVO_VERSION + "\n"; }

}  // namespace karvo::view
